#pragma once

#include <QString>

#include <optional>

#include <sys/un.h>

namespace zindleapp {

/// The address of the local stream socket at path, or none when the path (in the file system's
/// encoding, with its closing zero) does not fit a socket address: about 107 bytes. Any thread.
std::optional<sockaddr_un> socketAddress(const QString& path);

/// Why path cannot be a socket's, in words ("… is too long for a socket address (130 bytes; at
/// most 107)"); none when it can. Any thread.
std::optional<QString> socketPathProblem(const QString& path);

} // namespace zindleapp
