/*
 * Frames each link as a four-byte big-endian length followed by its UTF-8 bytes, one after another
 * with nothing between, and reads that framing back; an empty list is an empty message and decodes
 * to an empty list.
 */
#include "Zindle/LinkMessage.h"

#include <QtEndian>

namespace zindleapp::linkMessage {

namespace {

constexpr qsizetype lengthSize = 4;

} // namespace

QByteArray encode(const QStringList& links)
{
    QByteArray message;
    for (const QString& link : links) {
        const QByteArray text = link.toUtf8();
        char length[lengthSize];
        qToBigEndian(quint32(text.size()), length);
        message.append(length, lengthSize).append(text);
    }
    return message;
}

std::optional<QStringList> decode(const QByteArray& message)
{
    if (message.size() > maximumSize)
        return std::nullopt;
    QStringList links;
    qsizetype at = 0;
    while (at < message.size()) {
        if (message.size() - at < lengthSize)
            return std::nullopt;
        const quint32 length = qFromBigEndian<quint32>(message.constData() + at);
        at += lengthSize;
        // A length past the end, say 10 with 6 bytes left, refuses the whole message.
        if (length > quint32(message.size() - at))
            return std::nullopt;
        links << QString::fromUtf8(message.constData() + at, qsizetype(length));
        at += qsizetype(length);
    }
    return links;
}

} // namespace zindleapp::linkMessage
