/*
 * Turns a path, in the file system's encoding, into a Unix socket address, or says why it cannot.
 * Both use longestPath, so socketPathProblem gives a message exactly when socketAddress gives
 * none.
 */
#include "Zindle/SocketAddress.h"

#include <QFile>

#include <cstring>

#include <sys/socket.h>

namespace zindleapp {

namespace {

constexpr qsizetype longestPath = qsizetype(sizeof(sockaddr_un::sun_path)) - 1;

} // namespace

std::optional<sockaddr_un> socketAddress(const QString& path)
{
    const QByteArray encoded = QFile::encodeName(path);
    if (encoded.size() > longestPath)
        return std::nullopt;
    // Zero-initialised, so the copied path stays zero-terminated.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, encoded.constData(), size_t(encoded.size()));
    return address;
}

std::optional<QString> socketPathProblem(const QString& path)
{
    const qsizetype length = QFile::encodeName(path).size();
    if (length <= longestPath)
        return std::nullopt;
    return QStringLiteral("the socket path %1 is too long for a socket address (%2 bytes; at most %3)")
        .arg(path)
        .arg(length)
        .arg(longestPath);
}

} // namespace zindleapp
