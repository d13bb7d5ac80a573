// bin/zindle against feed servers that misbehave: compressed bodies that cannot be read, interim
// answers before the feed, feeds shaped to cost memory. It runs in a private network namespace
// (testing/NetworkNamespace.h) so that it can also be the namespace's name server.
#include "Zindle/tests/Launches.h"

#include "testing/CompressedBodies.h"
#include "testing/HostileNotes.h"
#include "testing/NameServers.h"
#include "testing/NetworkNamespace.h"
#include "testing/PeakMemory.h"
#include "testing/StandardError.h"
#include "testing/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <QStandardPaths>

#include <functional>
#include <string>
#include <vector>

namespace zindleapp {
namespace {

using foundation::test::runEventLoopFor;
using testing_support::ContentCoding;

QByteArray response(const QByteArray& body, const QByteArray& extraHeaders = {})
{
    return testing_support::httpResponse(200, "OK", body, "Content-Type: application/rss+xml\r\n" + extraHeaders);
}

QByteArray encoded(ContentCoding coding, const QByteArray& body)
{
    return response(body, "Content-Encoding: " + testing_support::contentCodingName(coding) + "\r\n");
}

QByteArray earlyHints() { return "HTTP/1.1 103 Early Hints\r\nLink: </style.css>; rel=preload\r\n\r\n"; }

// The feed answered with statusLine in place of "HTTP/1.1 200 OK".
QByteArray feedAfter(const QByteArray& statusLine)
{
    return response(testing_support::feedWithNotes("Faster.")).replace("HTTP/1.1 200 OK", statusLine);
}

const QByteArray feedFound = "A new version of Zindle is available\"";
const QByteArray undecodable = "The update check failed\": The update feed's compressed body could not be read: ";
const QByteArray bomb = undecodable + "it would decompress to far more than was sent.\n";

struct Behaviour {
    const char* name;
    std::function<QByteArray(const testing_support::FeedServer& other)> response;
    /// What the dialog shows (its start).
    QByteArray shows;
    /// The requests the other server, where a redirect leads, is sent.
    int elsewhere = 0;
};

void PrintTo(const Behaviour& behaviour, std::ostream* out) { *out << behaviour.name; }

class ServerBehaviours : public test::Launches, public ::testing::WithParamInterface<Behaviour> {};

// Each ends the check in its own words, at once: none waits for the check's 15 s limit. An
// interim answer is passed over, and what follows it read.
TEST_P(ServerBehaviours, EndTheCheckInTheirOwnWords)
{
    const Behaviour& behaviour = GetParam();
    testing_support::FeedServer other;
    other.serve(testing_support::feedWithNotes("Faster."));
    feed.respond(behaviour.response(other));

    QProcess& first = launchFirst({"zindle://openAndUpdate"});
    testing_support::StandardError errors(first);
    EXPECT_TRUE(errors.waitFor("zindle.update: shows \"" + behaviour.shows,
                               testing_support::scaledForBuild(std::chrono::seconds(5))))
        << errors.text().toStdString();
    EXPECT_EQ(feed.requests(), 1);
    EXPECT_EQ(other.requests(), behaviour.elsewhere);
    EXPECT_EQ(first.state(), QProcess::Running);
}

INSTANTIATE_TEST_SUITE_P(
    Hostile, ServerBehaviours,
    ::testing::Values(
        Behaviour{"SoundGzip",
                  [](const auto&) {
                      const QByteArray feed = testing_support::feedWithNotes("Faster.");
                      return encoded(ContentCoding::gzip, testing_support::compressed(ContentCoding::gzip, feed, feed.size()));
                  },
                  feedFound},
        Behaviour{"GzipOf16MiBOfZeros",
                  [](const auto&) {
                      return encoded(ContentCoding::gzip, testing_support::compressedZeros(ContentCoding::gzip, 16 << 20));
                  },
                  bomb},
        Behaviour{"GzipOf256MiBOfZeros",
                  [](const auto&) {
                      return encoded(ContentCoding::gzip, testing_support::compressedZeros(ContentCoding::gzip, 256 << 20));
                  },
                  bomb},
        Behaviour{"DeflateOf256MiBOfZeros",
                  [](const auto&) {
                      return encoded(ContentCoding::deflate,
                                     testing_support::compressedZeros(ContentCoding::deflate, 256 << 20));
                  },
                  bomb},
        Behaviour{"CorruptGzip",
                  [](const auto&) { return encoded(ContentCoding::gzip, testing_support::corrupt(ContentCoding::gzip)); },
                  undecodable},
        Behaviour{"EarlyHintsBeforeTheFeed",
                  [](const auto&) { return earlyHints() + response(testing_support::feedWithNotes("Faster.")); },
                  feedFound},
        Behaviour{"EarlyHintsBeforeARedirect",
                  [](const testing_support::FeedServer& other) {
                      return earlyHints() + "HTTP/1.1 302 Found\r\nLocation: " + other.url().toEncoded()
                             + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
                  },
                  feedFound, 1},
        // The status is the one libcurl read, however the line is written; a 101 no upgrade
        // asked for is the answer.
        Behaviour{"TwoSpacesBeforeTheStatus", [](const auto&) { return feedAfter("HTTP/1.1  200 OK"); }, feedFound},
        Behaviour{"AStatusLineInLowerCase", [](const auto&) { return feedAfter("http/1.1 200"); }, feedFound},
        Behaviour{"SwitchingProtocolsWithABody",
                  [](const auto&) { return feedAfter("HTTP/1.1 101 Switching Protocols"); },
                  "The update check failed\": The update server answered with HTTP status 101 instead of the feed.\n"}),
    [](const ::testing::TestParamInfo<Behaviour>& param) { return std::string(param.param.name); });

class FeedShapes : public test::Launches {
protected:
    // The peak memory of an application that read document, shown what it found.
    qint64 peakAfterReading(const QByteArray& document)
    {
        feed.serve(document);
        expectANewerSocket();
        QProcess& first = launchFirst({"zindle://openAndUpdate"});
        testing_support::StandardError errors(first);
        EXPECT_TRUE(errors.waitFor("zindle.update: shows ")) << errors.text().toStdString();
        EXPECT_FALSE(errors.text().contains("The update check failed")) << errors.text().toStdString();
        runEventLoopFor(std::chrono::milliseconds(200));
        const qint64 peak = testing_support::statusBytes("VmHWM", first.processId()).value_or(-1);
        first.kill();
        first.waitForFinished(5000 * testing_support::buildSlowdown);
        return peak;
    }
};

// A feed of many items under the 4 MiB limit costs about what a feed of one item costs: the
// application keeps the first items and the newest.
TEST_F(FeedShapes, ManyItemsCostAboutAsMuchAsOne)
{
    constexpr qint64 allowed = 25 << 20;
    const QByteArray head = R"(<?xml version="1.0" encoding="utf-8"?><rss version="2.0" xmlns:sparkle="urn:s"><channel>)";
    const QByteArray tail = "</channel></rss>";
    const QByteArray item = "<item><title>Zindle 99.0</title><sparkle:shortVersionString>99.0</sparkle:shortVersionString>"
                            "<link>https://vartlow.com/zindle/download/</link><description>Faster.</description></item>";
    const qsizetype room = 4 * 1024 * 1024 - head.size() - tail.size() - item.size();
    const qint64 oneItem = peakAfterReading(head + item + tail);
    ASSERT_GT(oneItem, 0);
    struct Shape {
        const char* name;
        QByteArray document;
    };
    const std::vector<Shape> shapes{
        {"599,000 empty items", head + QByteArray("<item/>").repeated(599'000) + tail},
        {"items with versions", head + item.repeated(room / item.size()) + tail},
        {"one item whose notes fill the rest",
         head + item.chopped(21) + "<![CDATA[<p>" + QByteArray("Faster. ").repeated(room / 8 - 4) + "</p>]]></description></item>" + tail},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        ASSERT_LE(shape.document.size(), 4 * 1024 * 1024);
        const qint64 peak = peakAfterReading(shape.document); // read and shown under a sanitizer too
        if (testing_support::peakMemoryTellsWhatCodeHeld) {
            EXPECT_LT(peak - oneItem, allowed) << (peak - oneItem) / 1024 << " KiB more than a feed of one item";
        }
    }
}

class HungLookup : public test::Launches {
protected:
    void SetUp() override
    {
        if (const QString why = testing_support::whyNoNetworkNamespace(); !why.isEmpty())
            GTEST_SKIP() << why.toStdString();
        for (const char* tool : {"Xvfb", "xdotool"})
            ASSERT_FALSE(QStandardPaths::findExecutable(tool).isEmpty()) << tool << " is missing (scripts/packages.txt)";
        ASSERT_FALSE(display.display().isEmpty()) << "no display from Xvfb";
        const QString why = nameServers.start();
        ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    }

    testing_support::VirtualDisplay display;
    testing_support::NameServers nameServers;
};

// Quit while the feed's host name is being looked up, and the lookup never ends: the windows
// close, and so does the process, without waiting for the resolver to give up.
TEST_F(HungLookup, QuittingEndsTheProcess)
{
    Options options = defaults();
    options.x11Display = display.display();
    options.feedAddress = QStringLiteral("https://updates.zindle.test/zindle.xml");
    options.environment = {{"RES_OPTIONS", "timeout:30 attempts:1"}}; // a resolver that tries for long
    QProcess& first = launchFirst({"zindle://openAndUpdate"}, options, socket());
    testing_support::StandardError errors(first);
    ASSERT_TRUE(errors.waitFor("zindle.update: shows \"Checking for updates")) << errors.text().toStdString();
    ASSERT_TRUE(foundation::test::runEventLoopUntil([&] { return nameServers.queries() > 0; }))
        << "the feed's host name was never looked up";

    quit(first, errors, display.display(), testing_support::scaledForBuild(std::chrono::seconds(2)));
    EXPECT_FALSE(errors.text().contains("The update check")) << "the check had not ended";
}

} // namespace
} // namespace zindleapp
