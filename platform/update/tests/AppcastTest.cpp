/*
 * Tests the feed reader and the appcast built on it. parseFeed walks the XML, reports each start,
 * text, CDATA and end to a FeedParserDelegate in document order, and returns a fault, with line
 * and column, at the first break. Appcast::parse turns a whole feed into items, picks the newest,
 * and keeps only a bounded number of items and bounded item texts. For a document that is not an
 * RSS feed it throws AppcastError with the reason. Each test builds its feeds inline and checks
 * fields, bounds or reasons.
 */
#include "platform/update/Appcast.h"
#include "platform/update/FeedParser.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QStringList>

#include <functional>

namespace update {
namespace {

using ::testing::HasSubstr;

// What the reader reports, as one line per event.
class Recorder final : public FeedParserDelegate {
public:
    // One line per callback, in the order they came, so a whole run of events can be compared at
    // once.
    QStringList events;
    void parserDidStartElement(const QString& name, const QString& qualified, const QXmlStreamAttributes& attributes) override
    {
        // Only the first attribute's qualified name is recorded, which is enough to show that a
        // prefixed attribute keeps its prefix.
        events << "start " + name + " " + qualified + (attributes.isEmpty() ? "" : " @" + attributes.first().qualifiedName().toString());
    }
    void parserFoundCharacters(QStringView text) override { events << "text " + text.toString(); }
    void parserFoundCDATA(QStringView text) override { events << "cdata " + text.toString(); }
    void parserDidEndElement(const QString& name, const QString& qualified) override { events << "end " + name + " " + qualified; }
};

TEST(FeedParser, ReportsElementsTextAndCdataApartAndStopsAtAFault)
{
    Recorder recorder;
    // The document breaks at </r> while <oops> is still open. Events before the fault are kept and
    // <late/> is never reported. The character reference in "1&#46;2" is resolved, as "text 1.2"
    // shows, while the CDATA arrives raw and as its own event.
    const auto fault = parseFeed(R"(<r><sparkle:v a:b="1">1&#46;2<![CDATA[<x>]]></sparkle:v><oops></r><late/>)", recorder);
    EXPECT_EQ(recorder.events, (QStringList{"start r r", "start v sparkle:v @a:b", "text 1.2", "cdata <x>",
                                            "end v sparkle:v", "start oops oops"}));
    ASSERT_TRUE(fault.has_value());
    // The fault records the line and its description carries line and column, so the error text
    // can point into the feed.
    EXPECT_EQ(fault->line, 1);
    EXPECT_THAT(fault->description().toStdString(), HasSubstr("(line 1, column "));

    Recorder empty;
    // Empty input is a fault, not a feed with no items.
    EXPECT_TRUE(parseFeed("", empty).has_value()) << "an empty document is not a feed";
    Recorder fine;
    EXPECT_FALSE(parseFeed("<r/>", fine).has_value());
}

// The first item gives its version both as an element and on the enclosure, and a delta enclosure
// carries yet another short version, so the test can show which source wins. The third item has no
// version at all.
const QByteArray realisticFeed = R"(<?xml version="1.0" encoding="utf-8"?>
<rss version="2.0" xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle">
  <channel>
    <title>Zindle</title>
    <link>https://vartlow.com/zindle/</link>
    <item>
      <title>Zindle 1.3</title>
      <sparkle:version>130</sparkle:version>
      <sparkle:shortVersionString> 1.3.0 </sparkle:shortVersionString>
      <description><![CDATA[<h2>New</h2><p>Freeze holds longer.</p>]]></description>
      <link>https://vartlow.com/zindle/download/</link>
      <enclosure url="https://updates.vartlow.com/zindle/Zindle-1.3.0.tar.xz" sparkle:version="999" length="1"/>
      <sparkle:deltas>
        <enclosure url="https://updates.vartlow.com/zindle/delta.xz" sparkle:shortVersionString="9.9"/>
      </sparkle:deltas>
    </item>
    <item>
      <title>Zindle 1.2.5</title>
      <sparkle:releaseNotesLink>https://vartlow.com/zindle/1.2.5.html</sparkle:releaseNotesLink>
      <enclosure url="https://updates.vartlow.com/zindle/Zindle-1.2.5.tar.xz"
                 sparkle:version="125" sparkle:shortVersionString="1.2.5"/>
    </item>
    <item><title>No version at all</title></item>
  </channel>
</rss>)";

TEST(Appcast, ReadsEachItemFromItsOwnChildrenAndTheEnclosure)
{
    const Appcast appcast = Appcast::parse(realisticFeed);
    // Every item is kept, even the one without a version.
    ASSERT_EQ(appcast.items().size(), 3u);
    const AppcastItem& first = appcast.items()[0];
    EXPECT_EQ(first.title, "Zindle 1.3");
    EXPECT_EQ(first.version, "130") << "the element wins over the enclosure's attribute";
    EXPECT_EQ(first.shortVersionString, "1.3.0") << "trimmed; the delta's version is not the item's";
    EXPECT_EQ(first.itemDescription, "<h2>New</h2><p>Freeze holds longer.</p>");
    EXPECT_EQ(first.link, QUrl("https://vartlow.com/zindle/download/"));
    EXPECT_EQ(first.enclosureURL, QUrl("https://updates.vartlow.com/zindle/Zindle-1.3.0.tar.xz"));
    // downloadPage prefers the item's own link when it has one.
    EXPECT_EQ(first.downloadPage(), first.link);

    const AppcastItem& second = appcast.items()[1];
    EXPECT_EQ(second.version, "125");
    EXPECT_EQ(second.displayVersionString(), "1.2.5");
    EXPECT_EQ(second.releaseNotesLink, QUrl("https://vartlow.com/zindle/1.2.5.html"));
    // Lacking an element, the second item's version and short version come from its enclosure's
    // attributes.
    EXPECT_EQ(second.downloadPage(), second.enclosureURL) << "no link: the enclosure";

    EXPECT_TRUE(appcast.items()[2].displayVersionString().isEmpty());
    // newestItem points into items(), so identity with the first item is checked.
    EXPECT_EQ(appcast.newestItem(), &first);
}

TEST(Appcast, TheNewestItemWeighsMostAndAFeedOnlySendsUsersToTheWeb)
{
    // Builds one item whose link and enclosure address default to empty, giving an empty element
    // and attribute.
    auto item = [](const char* version, const char* link = "", const char* enclosure = "") {
        return QByteArray("<item><sparkle:shortVersionString>") + version + "</sparkle:shortVersionString><link>" + link
               + "</link><enclosure url=\"" + enclosure + "\"/></item>";
    };
    auto feed = [](const QByteArray& items) { return Appcast::parse("<rss><channel>" + items + "</channel></rss>"); };

    EXPECT_EQ(feed(item("1.5") + item("2.0") + item("1.9")).newestItem()->shortVersionString, "2.0");
    // The test treats "1.100" and "2.0" as equal in weight, so the tie goes to the item listed
    // first.
    EXPECT_EQ(feed(item("1.100", "https://a/") + item("2.0", "https://b/")).newestItem()->link, QUrl("https://a/"))
        << "equal weights: the first";
    EXPECT_EQ(feed("").newestItem(), nullptr);

    // Past the items kept, the newest is still found, and kept on its own.
    const auto many = [&](std::size_t count, std::size_t newestAt) {
        QByteArray items;
        for (std::size_t i = 0; i < count; ++i)
            items += item(i == newestAt ? "9.0" : "1.0", i == newestAt ? "https://newest/" : "https://older/");
        return feed(items);
    };
    // The newest item sits last among those kept, just past them, and at the very end. itemCount
    // counts every item while items() stops at maximumAppcastItems, yet newestItem still finds the
    // one beyond.
    for (const auto& [count, newestAt] : {std::pair<std::size_t, std::size_t>{maximumAppcastItems, maximumAppcastItems - 1},
                                          {5 * maximumAppcastItems, maximumAppcastItems},
                                          {5 * maximumAppcastItems, 5 * maximumAppcastItems - 1}}) {
        SCOPED_TRACE(newestAt);
        const Appcast appcast = many(count, newestAt);
        EXPECT_EQ(appcast.itemCount(), count);
        EXPECT_EQ(appcast.items().size(), maximumAppcastItems);
        ASSERT_NE(appcast.newestItem(), nullptr);
        EXPECT_EQ(appcast.newestItem()->link, QUrl("https://newest/"));
    }

    // A javascript: link is passed over and the https enclosure is offered instead.
    EXPECT_EQ(feed(item("2", "javascript:alert(1)", "https://d/z.xz")).items()[0].downloadPage(), QUrl("https://d/z.xz"));
    // With a file: link and an ftp: enclosure, no page is offered at all.
    EXPECT_TRUE(feed(item("2", "file:///etc/passwd", "ftp://d/z")).items()[0].downloadPage().isEmpty());
}

// A title, version or address longer than any is left out, so that it costs no more than the
// reader's pass over it; the notes, which the dialog reduces, are kept whole.
TEST(Appcast, AnItemLeavesOutTextsTooLongToBeWhatTheyName)
{
    // most is exactly the bound. shorter plus "b" lands on it and one more "c" goes past, which
    // shows that text split across plain text and CDATA is summed before the check.
    const QByteArray most(maximumItemTextLength, 'a');
    const QByteArray shorter = most.chopped(1);
    struct Case {
        const char* name;
        QByteArray children;
        std::function<QString(const AppcastItem&)> field;
        QString expected;
    };
    const auto title = [](const AppcastItem& item) { return item.title; };
    const auto version = [](const AppcastItem& item) { return item.version; };
    // The enclosure version's surrounding spaces are trimmed before its length is weighed. In the
    // notes, the text inside <p> is kept without the tags, the CDATA is kept raw, and the outer
    // whitespace is dropped, however long the notes are.
    const Case cases[] = {
        {"a title at the bound, in pieces", "<title>" + shorter + "<![CDATA[b]]></title>", title, shorter + "b"},
        {"a title past it, in pieces", "<title>" + shorter + "<![CDATA[b]]>c</title>", title, ""},
        {"a version past it", "<sparkle:version>1" + most + "</sparkle:version>", version, ""},
        {"a link past it", "<link>https://x/" + most + "</link>", [](const AppcastItem& item) { return item.link.toString(); }, ""},
        {"an enclosure's address past it", "<enclosure url=\"https://x/" + most + "\"/>",
         [](const AppcastItem& item) { return item.enclosureURL.toString(); }, ""},
        {"an enclosure's version at it", "<enclosure sparkle:version=\" " + shorter + "1 \"/>", version, shorter + "1"},
        {"notes far past it", "<description> <p>" + most.repeated(8) + "</p><![CDATA[<p>more</p>]]> </description>",
         [](const AppcastItem& item) { return item.itemDescription; }, most.repeated(8) + "<p>more</p>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Appcast appcast = Appcast::parse("<rss><channel><item>" + c.children + "</item></channel></rss>");
        ASSERT_EQ(appcast.items().size(), 1u);
        const QString kept = c.field(appcast.items()[0]);
        // Compares with == and prints only the sizes, since the texts can be thousands of
        // characters long.
        EXPECT_TRUE(kept == c.expected) << kept.size() << " characters kept, not " << c.expected.size();
    }
}

TEST(Appcast, WhatIsNotAnAppcastSaysWhy)
{
    // A truncated document fails just like plain text does. Well-formed XML with another root
    // names that root in the reason.
    const std::pair<QByteArray, std::string> cases[] = {
        {"", "not well-formed XML"},
        {"this is not a feed", "not well-formed XML"},
        {"<rss><channel><item>", "not well-formed XML"},
        {"<html><body>Moved</body></html>", "not an RSS document (its root element is <html>)"},
    };
    for (const auto& [document, reason] : cases) {
        try {
            Appcast::parse(document);
            // Reached only if parse returned instead of throwing.
            ADD_FAILURE() << document.constData() << " was read";
        } catch (const AppcastError& error) {
            EXPECT_THAT(error.what(), HasSubstr(reason)) << document.constData();
        }
    }
}

} // namespace
} // namespace update
