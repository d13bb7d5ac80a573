#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QXmlStreamAttributes>

#include <optional>

namespace update {

/// What a feed parse reports as it walks the document, in document order. Every callback does
/// nothing unless overridden, so a reader takes only what it needs.
class FeedParserDelegate {
public:
    virtual ~FeedParserDelegate() = default;

    /// An element starts. Namespaces are not processed: qualifiedName is the name as written,
    /// prefix included ("sparkle:version"), and elementName its local part.
    virtual void parserDidStartElement(const QString& elementName, const QString& qualifiedName,
                                       const QXmlStreamAttributes& attributes);
    /// Character data, entities resolved; CDATA sections come through parserFoundCDATA alone.
    /// Each is a view into the reader's own buffer, valid only for the call: a text as long as
    /// the feed is not copied for a delegate that does not keep it.
    virtual void parserFoundCharacters(QStringView characters);
    virtual void parserFoundCDATA(QStringView block);
    virtual void parserDidEndElement(const QString& elementName, const QString& qualifiedName);
};

/// Why a document was not read to its end, where the reader stopped.
struct FeedParseError {
    /// What is wrong: Qt's words for XML that is not well-formed; for a refused shape (see
    /// parseFeed) a phrase that reads after "it", such as "declares a document type".
    QString message;
    qint64 line = 0;
    qint64 column = 0;
    /// The document may be well-formed, but no feed is shaped so: it was refused before
    /// anything in it could cost much.
    bool refused = false;

    /// "<message> (line <n>, column <m>)".
    QString description() const;
};

/// The most attributes an element of a feed may have, and the deepest its elements may nest.
/// A feed needs a handful of each; Qt's reader spends time in the square of an element's
/// attributes.
inline constexpr int maximumFeedAttributes = 256;
inline constexpr int maximumFeedDepth = 256;

/// The one reader of update feeds: walks data with QXmlStreamReader, namespace processing
/// off, and reports each element, its text and its end to delegate. A document that is not
/// well-formed ends the walk at the fault: what was reported before stays reported, and the
/// fault is returned (an empty document counts as one).
///
/// A feed comes from the network, so what could make the walk cost more than the document's
/// own size is refused, with nothing reported: a document type declaration (no entity of one
/// is ever expanded) and an element with more than maximumFeedAttributes attributes. An
/// element nested deeper than maximumFeedDepth ends the walk there. So a feed of a few MB costs
/// a few MB and some milliseconds. Any thread; one walk at a time per delegate.
std::optional<FeedParseError> parseFeed(const QByteArray& data, FeedParserDelegate& delegate);

} // namespace update
