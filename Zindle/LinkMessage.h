#pragma once

#include <QByteArray>
#include <QStringList>

#include <optional>

/// What a later launch sends the running instance: its arguments, each one whole. An argument
/// is framed by its length (4 bytes, most significant first) before its UTF-8 bytes, so one
/// holding a line break or any other character stays one link and routes as the same argument
/// given to the first launch. The sender then closes its side; the instance answers with
/// `accepted` once it took the links. Any thread.
namespace zindleapp::linkMessage {

/// The largest delivery an instance takes: links are short, and a sender that goes on is not
/// handing links over.
inline constexpr qsizetype maximumSize = 64 * 1024;

/// The instance's one-byte answer: the links were taken.
inline constexpr char accepted = '\x06';

QByteArray encode(const QStringList& links);

/// The links of a whole message; none when it is cut short or larger than maximumSize.
std::optional<QStringList> decode(const QByteArray& message);

} // namespace zindleapp::linkMessage
