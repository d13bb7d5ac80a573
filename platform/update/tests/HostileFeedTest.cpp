// Feeds made to cost: each is refused by the reader, with its words, in little time and memory,
// through both roads a feed takes (the walk the effect's check makes, and the appcast of the
// application's updater); and a large honest feed under the fetch limit still reads.
#include "platform/update/Appcast.h"
#include "platform/update/FeedAddress.h"
#include "platform/update/FeedParser.h"

#include "testing/BuildSlowdown.h"
#include "testing/PeakMemory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

namespace update {
namespace {

using ::testing::HasSubstr;
using namespace std::chrono_literals;

QByteArray attributes(int count, const QByteArray& value = "1")
{
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += " a" + QByteArray::number(i) + "=\"" + value + "\"";
    return text;
}

QByteArray nested(int depth) { return QByteArray("<a>").repeated(depth) + QByteArray("</a>").repeated(depth); }

const QByteArray version = "<sparkle:shortVersionString>9.9</sparkle:shortVersionString>";

// Counts what the walk reports.
class Counter final : public FeedParserDelegate {
public:
    int elements = 0;
    void parserDidStartElement(const QString&, const QString&, const QXmlStreamAttributes&) override { ++elements; }
};

struct Hostile {
    const char* name;
    QByteArray document;
    const char* reason;
};

std::vector<Hostile> hostileFeeds()
{
    const QByteArray entity = "<!DOCTYPE rss [<!ENTITY big \"" + QByteArray(4000, 'x') + "\">]>";
    return {
        {"an entity of 4000 characters used 50,000 times", entity + "<rss>" + QByteArray("&big;").repeated(50'000) + "</rss>",
         "it declares a document type, which no update feed needs (line 1, column 1)"},
        {"the same in a 2.7 MB feed", entity + "<rss>" + QByteArray("&big;").repeated(540'000) + "</rss>",
         "it declares a document type"},
        {"entities of entities", R"(<?xml version="1.0"?>
<!DOCTYPE rss [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;"><!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;">
<!ENTITY d "&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;"><!ENTITY e "&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;">]><rss>&e;&e;&e;&e;&e;</rss>)",
         "it declares a document type, which no update feed needs (line 2, column 1)"},
        {"an external entity", R"(<!DOCTYPE rss [<!ENTITY x SYSTEM "file:///etc/passwd">]><rss>&x;</rss>)",
         "it declares a document type"},
        {"a document type after a comment", "<!-- <!DOCTYPE x> --><?pi <!x ?>\n <!DOCTYPE rss><rss/>",
         "it declares a document type, which no update feed needs (line 2, column 2)"},
        {"150,000 attributes on one element (1.1 MB)", "<rss><channel" + attributes(150'000) + "/></rss>",
         "it has an element with more than 256 attributes (line 1, column "},
        {"257 attributes whose values hold markup", "<rss" + attributes(257, "<x> '>'") + "/>",
         "it has an element with more than 256 attributes"},
        {"1,000,000 levels of nesting (7 MB; the fetch stops at 4)", "<rss>" + nested(1'000'000) + "</rss>",
         "it nests its elements deeper than 256 levels (line 1, column "},
        {"257 levels", "<rss>" + nested(256) + "</rss>", "it nests its elements deeper than 256 levels"},
    };
}

TEST(HostileFeed, IsRefusedInWordsAtLittleCost)
{
    for (const Hostile& hostile : hostileFeeds()) {
        SCOPED_TRACE(hostile.name);
        std::string reason;
        int reported = -1;
        const auto start = std::chrono::steady_clock::now();
        const std::optional<long long> growth = testing_support::peakMemoryGrowth([&] {
            try {
                Appcast::parse(hostile.document);
            } catch (const AppcastError& error) {
                reason = error.what();
            }
            Counter counter;
            parseFeed(hostile.document, counter);
            reported = counter.elements;
        });
        const auto took = std::chrono::steady_clock::now() - start;

        EXPECT_THAT(reason, HasSubstr(hostile.reason));
        EXPECT_LE(reported, maximumFeedDepth + 1) << "what came before the fault may be reported, nothing after";
        // Loose bounds, longer in the sanitizers' builds: these feeds cost seconds and gigabytes
        // when read as they ask, and milliseconds refused.
        EXPECT_LT(took, testing_support::scaledForBuild(2s));
        if (growth) {
            EXPECT_LT(*growth, 64ll << 20) << "peak memory grew by " << (*growth >> 20) << " MB";
        }
    }
}

TEST(HostileFeed, TheLimitsLeaveEveryHonestFeedReadable)
{
    // At the limits themselves.
    Counter counter;
    EXPECT_FALSE(parseFeed("<rss" + attributes(256) + ">" + nested(maximumFeedDepth - 1) + "</rss>", counter));
    EXPECT_EQ(counter.elements, maximumFeedDepth);

    // A feed as large as a check takes, with many releases.
    const QByteArray item = "<item><title>Zindle</title>" + version
                            + "<description><![CDATA[<p>Notes &amp; more <!DOCTYPE in text></p>]]></description>"
                              "<enclosure url=\"https://d/z.xz\" sparkle:version=\"9\" length=\"1\"/></item>\n";
    const QByteArray feed = "<rss><channel>" + item.repeated(int(feedSizeLimit / item.size()) - 1) + "</channel></rss>";
    ASSERT_LE(feed.size(), feedSizeLimit);
    std::size_t items = 0;
    const std::optional<long long> growth = testing_support::peakMemoryGrowth([&] { items = Appcast::parse(feed).itemCount(); });
    EXPECT_EQ(items, std::size_t(feedSizeLimit / item.size()) - 1);
    if (growth) {
        EXPECT_LT(*growth, 256ll << 20) << "peak memory grew by " << (*growth >> 20) << " MB";
    }
}

// Whatever a feed under the limit is made of, reading it holds about what one item does: the
// appcast keeps its first items and its newest, not every one, and of an item's text no more
// than it uses; the reader holds no more than the token it is on.
TEST(HostileFeed, ReadingCostsLittleWhateverTheShape)
{
    const QByteArray head = R"(<rss xmlns:sparkle="urn:s"><channel>)";
    const QByteArray tail = "</channel></rss>";
    const QByteArray item = "<item><title>Zindle</title>" + version + "<description>Faster.</description></item>";
    // A feed of one item whose text, words between open and close, fills the limit.
    const auto oneItem = [&](const QByteArray& open, const QByteArray& close, const QByteArray& word = "Faster. ") {
        const QByteArray start = head + "<item><title>Zindle</title>" + version + open;
        const QByteArray end = close + "</item>" + tail;
        return start + word.repeated(int((feedSizeLimit - start.size() - end.size()) / word.size())) + end;
    };
    const qsizetype room = feedSizeLimit - head.size() - tail.size() - item.size();
    struct Shape {
        const char* name;
        std::function<QByteArray()> document; // made when measured, so that one at a time is held
    };
    const std::vector<Shape> shapes{
        {"599,000 empty items", [&] { return head + QByteArray("<item/>").repeated(599'000) + tail; }},
        {"items with versions and notes", [&] { return head + item.repeated(int(room / item.size())) + tail; }},
        {"an enclosure each",
         [&] { return head + QByteArray("<item><enclosure sparkle:version=\"1\" url=\"https://d/z\"/></item>").repeated(int(room / 70)) + tail; }},
        {"text of 4 MiB between items", [&] { return head + item + QByteArray(room, 'x') + tail; }},
        {"notes of 4 MiB", [&] { return oneItem("<description>", "</description>"); }},
        {"notes of 4 MiB in CDATA, as HTML", [&] { return oneItem("<description><![CDATA[<p>", "</p>]]></description>"); }},
        {"notes of 4 MiB in elements", [&] { return oneItem("<description><p>", "</p></description>", "</p><p>Faster."); }},
        {"a title of 4 MiB", [&] { return oneItem("<title>", "</title>"); }},
        {"an enclosure address of 4 MiB", [&] { return oneItem("<enclosure url=\"https://d/", "\"/>", "z"); }},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        const QByteArray document = shape.document();
        ASSERT_LE(document.size(), feedSizeLimit);
        const std::optional<long long> growth = testing_support::peakMemoryGrowth([&] {
            const Appcast appcast = Appcast::parse(document);
            EXPECT_EQ(appcast.items().size(), std::min(appcast.itemCount(), maximumAppcastItems));
        });
        if (growth) {
            EXPECT_LT(*growth, 24ll << 20) << "peak memory grew by " << (*growth >> 20) << " MB";
        }
    }
}

} // namespace
} // namespace update
