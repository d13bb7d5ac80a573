#include "platform/update/Appcast.h"

#include "platform/update/FeedParser.h"
#include "platform/update/VersionWeight.h"

#include <algorithm>
#include <iterator>
#include <optional>

namespace update {

namespace {

const QString versionName = QStringLiteral("sparkle:version");
const QString shortVersionName = QStringLiteral("sparkle:shortVersionString");
const QString titleName = QStringLiteral("title");
const QString descriptionName = QStringLiteral("description");
const QString releaseNotesLinkName = QStringLiteral("sparkle:releaseNotesLink");
const QString linkName = QStringLiteral("link");
const QString urlName = QStringLiteral("url");
// The children of an item whose text it reads.
const QString* const readChildren[] = {&titleName, &versionName, &shortVersionName, &descriptionName,
                                       &releaseNotesLinkName, &linkName};

// Collects the items: the text of each direct child of an "item", and the enclosure's
// attributes. Elements nested deeper (delta updates and the like) are not the item's own. Only
// the first items and the newest are kept, and only text an item reads is collected.
class ItemReader final : public FeedParserDelegate {
public:
    std::vector<AppcastItem> items;
    std::size_t itemCount = 0;
    std::optional<std::size_t> newestIndex;
    std::optional<AppcastItem> newestBeyond;
    QString rootElement;

    void parserDidStartElement(const QString&, const QString& qualifiedName,
                               const QXmlStreamAttributes& attributes) override
    {
        ++depth_;
        if (rootElement.isEmpty())
            rootElement = qualifiedName;
        if (!item_ && qualifiedName == QLatin1String("item")) {
            item_.emplace();
            itemDepth_ = depth_;
            return;
        }
        if (!item_ || depth_ != itemDepth_ + 1)
            return;
        child_ = qualifiedName;
        text_.clear();
        collecting_ = std::any_of(std::begin(readChildren), std::end(readChildren),
                                  [&](const QString* name) { return *name == qualifiedName; });
        if (qualifiedName == QLatin1String("enclosure")) {
            enclosureURL_ = QUrl(kept(attributes.value(urlName)));
            enclosureVersion_ = kept(attributes.value(versionName));
            enclosureShortVersion_ = kept(attributes.value(shortVersionName));
        }
    }

    void parserFoundCharacters(QStringView characters) override { collect(characters); }
    void parserFoundCDATA(QStringView block) override { collect(block); }

    void parserDidEndElement(const QString&, const QString&) override
    {
        if (item_ && depth_ == itemDepth_ + 1)
            takeChild();
        else if (item_ && depth_ == itemDepth_)
            finishItem();
        --depth_;
    }

private:
    // An attribute's value, trimmed; like a title, version or address of an item's own, one
    // past maximumItemTextLength is left out.
    static QString kept(QStringView value)
    {
        value = value.trimmed();
        return value.size() > maximumItemTextLength ? QString() : value.toString();
    }

    // Text within a child of an item, whatever its depth there, is the child's; only the
    // children an item reads collect it. The notes are kept whole, for what the dialog shows of
    // them may come from anywhere in them; a title, version or address past
    // maximumItemTextLength is none, and is left out.
    void collect(QStringView text)
    {
        if (!item_ || !collecting_)
            return;
        if (child_ != descriptionName && text_.size() + text.size() > maximumItemTextLength) {
            collecting_ = false;
            text_.clear();
            return;
        }
        text_ += text;
    }

    void takeChild()
    {
        AppcastItem& item = *item_;
        const QString text = std::move(text_).trimmed(); // in place: the notes may be megabytes
        if (child_ == titleName)
            item.title = text;
        else if (child_ == versionName)
            item.version = text;
        else if (child_ == shortVersionName)
            item.shortVersionString = text;
        else if (child_ == descriptionName)
            item.itemDescription = text;
        else if (child_ == releaseNotesLinkName)
            item.releaseNotesLink = QUrl(text);
        else if (child_ == linkName)
            item.link = QUrl(text);
        child_.clear();
        text_.clear();
        collecting_ = false;
    }

    void finishItem()
    {
        AppcastItem& item = *item_;
        // Versions given as elements win over the enclosure's attributes.
        if (item.version.isEmpty())
            item.version = enclosureVersion_;
        if (item.shortVersionString.isEmpty())
            item.shortVersionString = enclosureShortVersion_;
        item.enclosureURL = enclosureURL_;
        keep(std::move(item));
        item_.reset();
        enclosureURL_.clear();
        enclosureVersion_.clear();
        enclosureShortVersion_.clear();
    }

    void keep(AppcastItem&& item)
    {
        ++itemCount;
        const bool kept = items.size() < maximumAppcastItems;
        bool newest = false;
        if (!item.displayVersionString().isEmpty()) {
            const std::int64_t weight = convertVersionToWeight(item.displayVersionString().toStdString());
            newest = (!newestIndex && !newestBeyond) || weight > newestWeight_;
            if (newest)
                newestWeight_ = weight;
        }
        if (kept) {
            if (newest) {
                newestIndex = items.size();
                newestBeyond.reset();
            }
            items.push_back(std::move(item));
        } else if (newest) {
            newestIndex.reset();
            newestBeyond = std::move(item);
        }
    }

    std::int64_t newestWeight_ = 0;
    int depth_ = 0;
    int itemDepth_ = 0;
    std::optional<AppcastItem> item_;
    QString child_;
    bool collecting_ = false;
    QString text_;
    QUrl enclosureURL_;
    QString enclosureVersion_;
    QString enclosureShortVersion_;
};

} // namespace

bool isWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme();
    return url.isValid() && !url.host().isEmpty()
           && (scheme == QLatin1String("https") || scheme == QLatin1String("http"));
}

const QString& AppcastItem::displayVersionString() const
{
    return shortVersionString.isEmpty() ? version : shortVersionString;
}

QUrl AppcastItem::downloadPage() const
{
    if (isWebAddress(link))
        return link;
    if (isWebAddress(enclosureURL))
        return enclosureURL;
    return {};
}

Appcast Appcast::parse(const QByteArray& data)
{
    ItemReader reader;
    if (const auto error = parseFeed(data, reader))
        throw AppcastError((error->refused ? "it " : "it is not well-formed XML: ") + error->description().toStdString());
    if (reader.rootElement != QLatin1String("rss"))
        throw AppcastError("it is not an RSS document (its root element is <" + reader.rootElement.toStdString() + ">)");
    Appcast appcast;
    appcast.items_ = std::move(reader.items);
    appcast.itemCount_ = reader.itemCount;
    appcast.newestIndex_ = reader.newestIndex;
    appcast.newestBeyond_ = std::move(reader.newestBeyond);
    return appcast;
}

const AppcastItem* Appcast::newestItem() const
{
    if (newestBeyond_)
        return &*newestBeyond_;
    return newestIndex_ ? &items_[*newestIndex_] : nullptr;
}

} // namespace update
