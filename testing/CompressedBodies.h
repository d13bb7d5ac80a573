#pragma once

// Bodies as a server sends them with a Content-Encoding: sound ones, ones that decompress to far
// more than they are (bombs), and ones that cannot be decompressed. Tests link zlib (ZLIB::ZLIB).

#include <QByteArray>

#include <algorithm>

#include <zlib.h>

namespace testing_support {

enum class ContentCoding { gzip, deflate };

/// The Content-Encoding header's value for coding.
inline QByteArray contentCodingName(ContentCoding coding)
{
    return coding == ContentCoding::gzip ? QByteArrayLiteral("gzip") : QByteArrayLiteral("deflate");
}

/// part repeated until it makes size bytes, compressed in coding (deflate is the zlib format,
/// as HTTP means it). The whole is never held: a gigabyte of zeros costs its compressed size.
inline QByteArray compressed(ContentCoding coding, const QByteArray& part, qint64 size)
{
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, coding == ContentCoding::gzip ? 15 + 16 : 15, 9,
                 Z_DEFAULT_STRATEGY);
    QByteArray chunk;
    while (chunk.size() < 1024 * 1024 && chunk.size() < size)
        chunk += part;
    QByteArray out;
    char buffer[64 * 1024];
    for (qint64 left = size; left >= 0;) {
        const qint64 take = std::min<qint64>(left, chunk.size());
        stream.next_in = reinterpret_cast<Bytef*>(chunk.data());
        stream.avail_in = uInt(take);
        left -= take;
        const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        do {
            stream.next_out = reinterpret_cast<Bytef*>(buffer);
            stream.avail_out = sizeof buffer;
            deflate(&stream, flush);
            out.append(buffer, qsizetype(sizeof buffer - stream.avail_out));
        } while (stream.avail_out == 0);
        if (flush == Z_FINISH)
            break;
    }
    deflateEnd(&stream);
    return out;
}

/// size bytes of zeros, compressed: past 4 MiB, what the fetch takes for a decompression bomb.
inline QByteArray compressedZeros(ContentCoding coding, qint64 size)
{
    return compressed(coding, QByteArray(64 * 1024, '\0'), size);
}

/// A body that says it is in coding and is not: its stream breaks after its first bytes.
inline QByteArray corrupt(ContentCoding coding)
{
    QByteArray body = compressed(coding, "<rss><channel></channel></rss>", 30);
    for (qsizetype i = body.size() / 2; i < body.size(); ++i)
        body[i] = char(0xA5 ^ i);
    return body;
}

} // namespace testing_support
