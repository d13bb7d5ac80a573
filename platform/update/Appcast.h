#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <vector>

namespace update {

/// One release of an appcast: an "item" of the RSS channel, read from its own child elements
/// (the enclosure's attributes stand in for versions the item does not give as elements).
struct AppcastItem {
    QString title;
    /// "sparkle:version": the release's build version.
    QString version;
    /// "sparkle:shortVersionString": the version users see.
    QString shortVersionString;
    /// "description": the release notes, plain text or HTML.
    QString itemDescription;
    /// "sparkle:releaseNotesLink": a page with the release notes.
    QUrl releaseNotesLink;
    /// "link": the release's page.
    QUrl link;
    /// The "url" attribute of "enclosure": the download itself.
    QUrl enclosureURL;

    /// shortVersionString, else version.
    const QString& displayVersionString() const;
    /// Where the user goes to get the release: link, else the enclosure's address; only web
    /// addresses (http, https) count, so a feed cannot send the user anywhere else. Empty
    /// when there is none.
    QUrl downloadPage() const;
};

/// Whether url is a web address (http or https, with a host): the only kind of address a feed
/// may send the user to. Any thread.
bool isWebAddress(const QUrl& url);

/// A feed that cannot be read as an appcast: not well-formed, refused by the feed reader, or
/// not an RSS document.
class AppcastError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The most items an appcast keeps (Appcast::items): a feed of a few MB can list hundreds of
/// thousands, each costing far more held than written.
inline constexpr std::size_t maximumAppcastItems = 64;

/// The longest title, version or address, in characters, that an item keeps: one past it is
/// none, and is left out, so that such a text costs no more than the reader's pass over it. The
/// notes are kept whole.
inline constexpr qsizetype maximumItemTextLength = 64 * 1024;

/// An appcast: the releases an update feed lists. It keeps the first maximumAppcastItems in
/// document order and the newest of all, so that what it holds does not grow with the feed.
/// Immutable; any thread.
class Appcast {
public:
    /// Reads data with the update layer's feed reader. Throws AppcastError saying why (with
    /// the line) when the document is not well-formed XML, the reader refused it, or its root
    /// is not "rss".
    static Appcast parse(const QByteArray& data);

    /// The first items of the feed (at most maximumAppcastItems), in document order.
    const std::vector<AppcastItem>& items() const { return items_; }
    /// How many items the feed lists, kept or not.
    std::size_t itemCount() const { return itemCount_; }

    /// Of every item of the feed, the release whose displayVersionString weighs most
    /// (convertVersionToWeight), the first of several such; items without a version are
    /// skipped. Null when none has one. One of items() when it is among them.
    const AppcastItem* newestItem() const;

private:
    std::vector<AppcastItem> items_;
    std::size_t itemCount_ = 0;
    // Where the newest item is: among items_, or past them, kept on its own.
    std::optional<std::size_t> newestIndex_;
    std::optional<AppcastItem> newestBeyond_;
};

} // namespace update
