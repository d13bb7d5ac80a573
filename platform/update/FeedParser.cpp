#include "platform/update/FeedParser.h"

#include <QBuffer>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstring>
#include <string_view>

namespace update {

void FeedParserDelegate::parserDidStartElement(const QString&, const QString&, const QXmlStreamAttributes&) {}
void FeedParserDelegate::parserFoundCharacters(QStringView) {}
void FeedParserDelegate::parserFoundCDATA(QStringView) {}
void FeedParserDelegate::parserDidEndElement(const QString&, const QString&) {}

QString FeedParseError::description() const
{
    return QStringLiteral("%1 (line %2, column %3)").arg(message).arg(line).arg(column);
}

namespace {

// One pass over the bytes before Qt's reader sees them, for what it would spend much on before
// it reports anything: a declaration (the document type, with its entities) and an element with
// very many attributes (one "=" each, outside quoted values). Comments, CDATA sections and
// processing instructions are passed over whole, as the reader takes them.
std::optional<FeedParseError> refusedShape(QByteArrayView data)
{
    const char* const begin = data.data();
    const char* const end = begin + data.size();
    const auto refuse = [&](const char* at, const QString& message) {
        const qint64 line = 1 + std::count(begin, at, '\n');
        const char* lineStart = at;
        while (lineStart > begin && lineStart[-1] != '\n')
            --lineStart;
        return FeedParseError{message, line, at - lineStart + 1, true};
    };
    const auto startsWith = [&](const char* at, std::string_view text) {
        return std::size_t(end - at) >= text.size() && std::equal(text.begin(), text.end(), at);
    };
    const auto past = [&](const char* at, std::string_view text) {
        const char* found = std::search(at, end, text.begin(), text.end());
        return found == end ? end : found + text.size();
    };
    const char* at = begin;
    while ((at = static_cast<const char*>(std::memchr(at, '<', std::size_t(end - at))))) {
        if (startsWith(at, "<!--")) {
            at = past(at + 4, "-->");
        } else if (startsWith(at, "<![CDATA[")) {
            at = past(at + 9, "]]>");
        } else if (startsWith(at, "<?")) {
            at = past(at + 2, "?>");
        } else if (startsWith(at, "<!")) {
            return refuse(at, QStringLiteral("declares a document type, which no update feed needs"));
        } else {
            const char* const tag = at;
            int attributes = 0;
            for (++at; at < end && *at != '>'; ++at) {
                if (*at == '"' || *at == '\'') {
                    const char* close = static_cast<const char*>(std::memchr(at + 1, *at, std::size_t(end - at - 1)));
                    at = close ? close : end - 1;
                } else if (*at == '=' && ++attributes > maximumFeedAttributes) {
                    return refuse(tag, QStringLiteral("has an element with more than %1 attributes").arg(maximumFeedAttributes));
                }
            }
        }
        if (at >= end)
            break;
    }
    return std::nullopt;
}

} // namespace

std::optional<FeedParseError> parseFeed(const QByteArray& data, FeedParserDelegate& delegate)
{
    if (auto refused = refusedShape(data))
        return refused;
    // The reader reads the document from a device, a few KiB at a time as it goes, so it holds
    // decoded only the token it is on; given the bytes with addData, it decodes all it is given
    // at once and reads a token cut by the end of what it was given again from its start.
    QBuffer device;
    device.setData(data);
    device.open(QIODevice::ReadOnly);
    QXmlStreamReader reader(&device);
    reader.setNamespaceProcessing(false);
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++depth > maximumFeedDepth)
                return FeedParseError{QStringLiteral("nests its elements deeper than %1 levels").arg(maximumFeedDepth),
                                      reader.lineNumber(), reader.columnNumber(), true};
            delegate.parserDidStartElement(reader.name().toString(), reader.qualifiedName().toString(),
                                           reader.attributes());
            break;
        case QXmlStreamReader::Characters:
            if (reader.isCDATA())
                delegate.parserFoundCDATA(reader.text());
            else
                delegate.parserFoundCharacters(reader.text());
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            delegate.parserDidEndElement(reader.name().toString(), reader.qualifiedName().toString());
            break;
        default:
            break;
        }
    }
    if (!reader.hasError())
        return std::nullopt;
    return FeedParseError{reader.errorString(), reader.lineNumber(), reader.columnNumber()};
}

} // namespace update
