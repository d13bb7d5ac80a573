/*
 * Tests the update feed parser SimpleSparklerChecker and the update check run by Settings against
 * a local FeedServer. The parser tests either hand parse a document built by feed() or drive its
 * element callbacks directly, then read the collected versions and the latest one. The UpdateCheck
 * fixture gives each test its own server and a VersionedSettings pointed at it. check() sets the
 * plug-in version, starts checkForUpdates and spins until the completion callback runs, and
 * announced() reads back the notice the model holds. Warnings from the redirect test are gathered
 * in a file-level vector by an installed Qt message handler.
 */
#include "ModelTestSupport.h"

#include "Mossbell/tests/QStringPrinter.h"
#include "testing/CompressedBodies.h"
#include "testing/FeedServer.h"

#include "extension/SimpleSparklerChecker.h"

#include "platform/update/FeedAddress.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace zindle {
namespace {

// Builds an RSS 2.0 document with one item per version, each text inserted as given inside a
// sparkle:shortVersionString element and kept in list order; an empty list gives a channel with no
// items.
QByteArray feed(const std::vector<std::string>& versions)
{
    QByteArray document = R"(<?xml version="1.0" encoding="utf-8"?>
<rss version="2.0" xmlns:sparkle="urn:zindle:test-feed">
<channel><title>Zindle</title>)";
    for (const auto& version : versions)
        document += "<item><sparkle:shortVersionString>" + QByteArray::fromStdString(version) +
                    "</sparkle:shortVersionString><title>Version</title></item>\n";
    document += "</channel></rss>";
    return document;
}

TEST(SimpleSparklerChecker, CollectsTrimmedVersionTextsInDocumentOrder)
{
    SimpleSparklerChecker checker;
    // The middle text is wrapped in spaces, newlines and a tab, so equality with "1.3.0" shows
    // that each value is trimmed before it is stored.
    checker.parse(feed({"1.2", "  \n 1.3.0\t\n", "0.9"}));
    EXPECT_EQ(checker.versions(), (std::vector<QString>{"1.2", "1.3.0", "0.9"}));
    EXPECT_EQ(checker.latestVersion(), QString("1.3.0"));
}

TEST(SimpleSparklerChecker, WhatIsAndIsNotRead)
{
    struct Case {
        const char* label;
        QByteArray document;
        std::vector<QString> versions;
    };
    // Only an element whose qualified name is literally sparkle:shortVersionString counts;
    // attributes, other prefixes and bare names give nothing. Entities are decoded, CDATA text is
    // not collected, and parsing stops at broken markup while keeping what came before it. In the
    // last case each of the three end tags (version, i, r) stores the text again.
    const std::vector<Case> cases{
        {"attribute only",
         R"(<rss xmlns:sparkle="s"><item><enclosure sparkle:shortVersionString="9.0" url="x"/></item></rss>)", {}},
        {"another prefix", R"(<rss xmlns:sp="s"><sp:shortVersionString>2.0</sp:shortVersionString></rss>)", {}},
        {"no prefix", R"(<rss><shortVersionString>2.0</shortVersionString></rss>)", {}},
        {"not XML", "this is not a feed", {}},
        {"empty", "", {}},
        {"entities", R"(<r><sparkle:shortVersionString>1&#46;4</sparkle:shortVersionString><x/></r>)", {"1.4"}},
        {"CDATA is not character data",
         R"(<r><sparkle:shortVersionString><![CDATA[7.0]]>1.1</sparkle:shortVersionString><x/></r>)", {"1.1"}},
        {"broken after the first",
         R"(<r><sparkle:shortVersionString>1.1</sparkle:shortVersionString><oops></r><sparkle:shortVersionString>5.0</sparkle:shortVersionString>)",
         {"1.1"}},
        // The enclosing element ends right after the version element: the text comes again.
        {"enclosing end repeats", R"(<r><i><sparkle:shortVersionString>1.6</sparkle:shortVersionString></i></r>)",
         {"1.6", "1.6", "1.6"}},
    };
    for (const Case& c : cases) {
        SimpleSparklerChecker checker;
        checker.parse(c.document);
        EXPECT_EQ(checker.versions(), c.versions) << c.label;
        // latestVersion has a value exactly when at least one version was collected.
        EXPECT_EQ(checker.latestVersion().has_value(), !c.versions.empty()) << c.label;
    }
}

// Characters gather across calls. Ending an element does not reset the current element, so each
// didEndElement stores the trimmed value again while it is still the version element. Starting an
// element clears the value.
TEST(SimpleSparklerChecker, CallbacksKeepTheCurrentElement)
{
    SimpleSparklerChecker checker;
    checker.didStartElement("shortVersionString", "sparkle:shortVersionString");
    checker.foundCharacters(" 1.");
    checker.foundCharacters("2 ");
    EXPECT_EQ(checker.currentValue(), " 1.2 ");
    checker.didEndElement();
    checker.didEndElement();
    EXPECT_EQ(checker.currentElement(), "sparkle:shortVersionString");
    EXPECT_EQ(checker.versions(), (std::vector<QString>{"1.2", "1.2"}));

    checker.didStartElement("title", "");
    EXPECT_EQ(checker.currentElement(), "title") << "the element name when there is no qualified name";
    EXPECT_TRUE(checker.currentValue().isEmpty());
    checker.didEndElement();
    EXPECT_EQ(checker.versions().size(), 2u);
}

// A later version replaces the latest only when its weight is strictly larger. Of equal weights
// the first stays, and "beta" keeps its place because "0.0.0" does not outweigh it.
TEST(SimpleSparklerChecker, LatestIsTheLargestWeightFirstOfEqualOnes)
{
    struct Case {
        std::vector<std::string> versions;
        std::optional<QString> latest;
    };
    const std::vector<Case> cases{
        {{}, std::nullopt},
        {{"2.0", "1.5"}, "2.0"},
        {{"1.5", "0.9"}, "1.5"},
        {{"0.9", "1.5", "1.2"}, "1.5"},
        {{"1.100", "2.0"}, "1.100"}, // equal weights: the first
        {{"2.0", "1.100"}, "2.0"},
        {{"beta", "0.0.0"}, "beta"},
    };
    for (const Case& c : cases) {
        SimpleSparklerChecker checker;
        checker.parse(feed(c.versions));
        EXPECT_EQ(checker.latestVersion(), c.latest) << (c.versions.empty() ? "" : c.versions.front());
    }
}

// A model whose plug-in version the test chooses.
class VersionedSettings : public Settings {
public:
    // Returned by the pluginVersion override; check() assigns it before each check.
    std::string version = "1.0";
    std::string pluginVersion() const override { return version; }
};

// server is declared before settings, so it is already constructed when the settings initializer
// reads server.url().
class UpdateCheck : public ::testing::Test {
protected:
    // Runs one check to its end.
    void check(const std::string& pluginVersion)
    {
        settings->version = pluginVersion;
        bool finished = false;
        // The callback runs when the check ends. The test fails if spinUntil reports that finished
        // never became true.
        settings->checkForUpdates([&] { finished = true; });
        ASSERT_TRUE(test::spinUntil([&] { return finished; }));
    }
    std::optional<std::string> announced() const
    {
        const auto& details = settings->updateDetails();
        // Gives just the announced version text, or nullopt when the model holds no notice.
        return details ? std::optional(details->newVersion) : std::nullopt;
    }

    testing_support::FeedServer server;
    std::shared_ptr<VersionedSettings> settings = [this] {
        auto s = std::make_shared<VersionedSettings>();
        s->setUpdateFeedUrl(server.url());
        return s;
    }();
};

TEST_F(UpdateCheck, AnnouncesAFeedVersionOfGreaterWeight)
{
    struct Case {
        std::vector<std::string> feedVersions;
        std::string pluginVersion;
        std::optional<std::string> announced;
        int status = 200;
    };
    const std::vector<Case> cases{
        {{"1.3.0"}, "1.2.9", "1.3.0"},
        {{"1.2.9"}, "1.2.9", std::nullopt},
        {{"2.0", "1.5"}, "1.0", "2.0"},
        {{"1.5", "0.9"}, "1.0", "1.5"},
        {{"0.9", "0.8"}, "1.0", std::nullopt},
        {{" \n 1.3\n "}, "1.2", "1.3"},
        {{"0.0.1"}, "Unknown", "0.0.1"},
        {{"1.1"}, "1.0", "1.1", 404}, // the status is not looked at
        {{}, "1.0", std::nullopt},
    };
    for (const Case& c : cases) {
        // The notice is cleared first because a later check that finds nothing newer keeps an
        // earlier notice.
        settings->setUpdateDetails(std::nullopt);
        server.serve(feed(c.feedVersions), c.status);
        check(c.pluginVersion);
        EXPECT_EQ(announced(), c.announced) << c.pluginVersion;
    }
    // One request per check, and the request path comes from the fixture's feed URL.
    EXPECT_EQ(server.requests(), int(cases.size()));
    EXPECT_EQ(server.lastRequestLine(), "GET /zindle/zindle.xml HTTP/1.1");
}

TEST_F(UpdateCheck, ALaterCheckFindingNothingKeepsTheNotice)
{
    server.serve(feed({"1.4"}));
    check("1.0");
    EXPECT_EQ(announced(), "1.4");
    server.serve(feed({"0.1"}));
    check("1.0");
    EXPECT_EQ(announced(), "1.4");
    server.serve("garbage");
    check("1.0");
    EXPECT_EQ(announced(), "1.4");
}

TEST_F(UpdateCheck, NoServerChangesNothing)
{
    // The refused address gets no connection, so the fixture's server sees no request.
    settings->setUpdateFeedUrl(test::refusedFeedUrl());
    check("0.1");
    EXPECT_EQ(announced(), std::nullopt);
    EXPECT_EQ(server.requests(), 0);
}

// A feed past the limit fails the check, however good its news: the check never holds more.
TEST_F(UpdateCheck, AFeedLargerThanTheLimitFailsTheCheck)
{
    QByteArray document = feed({"9.0"});
    server.serve(document);
    check("1.0");
    EXPECT_EQ(announced(), "9.0") << "the document itself announces";

    settings->setUpdateDetails(std::nullopt);
    // Inserting update::feedSizeLimit spaces before <channel> pushes the document past the limit
    // but leaves the same feed and version. Only its size can then explain why no notice appears.
    document.insert(document.indexOf("<channel>"), QByteArray(update::feedSizeLimit, ' '));
    server.serve(document);
    check("1.0");
    EXPECT_EQ(announced(), std::nullopt);
}

TEST_F(UpdateCheck, TheCheckHoldsTheModelUntilItEnds)
{
    server.serve(feed({"3.0"}));
    // The weak pointer watches the model without keeping it alive.
    std::weak_ptr<VersionedSettings> watch = settings;
    bool finished = false;
    settings->checkForUpdates([&] { finished = true; });
    settings.reset();
    // The test's own reference is gone, so the running check is what still holds the model.
    EXPECT_FALSE(watch.expired());
    ASSERT_TRUE(test::spinUntil([&] { return finished; }));
    test::runMainQueue();
    // Once the check has finished and the main queue has run, no reference to the model remains.
    EXPECT_TRUE(watch.expired());
}

// A QtMessageHandler is a plain function pointer and cannot capture, so the messages go to this
// file-level vector. Only warning-level messages are kept.
std::vector<QString> warnings;
void collectWarning(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtWarningMsg)
        warnings.push_back(text);
}

// Every redirect is held to the feed's rule: a hop on this machine is followed; one that the
// rule refuses ends the check with nothing sent there, said once for every instance that meets
// it. (The system takes 0.0.0.0 for this machine, the rule does not: so whatever the check does
// with it, nothing leaves this machine.)
TEST_F(UpdateCheck, RedirectsAreHeldToTheFeedsRuleAndARefusedOneIsSaidOnce)
{
    testing_support::FeedServer target;
    target.serve(feed({"2.0"}));
    server.redirect(target.url().toEncoded());
    check("1.0");
    EXPECT_EQ(announced(), "2.0");
    // The redirect to a server on this machine is followed and reaches the target once.
    EXPECT_EQ(target.requests(), 1);

    settings->setUpdateDetails(std::nullopt);
    const QByteArray refused = "http://0.0.0.0:" + QByteArray::number(target.serverPort()) + "/zindle/zindle.xml";
    server.redirect(refused);
    warnings.clear();
    // The handler is installed only around the two refused checks and restored afterwards.
    const QtMessageHandler previous = qInstallMessageHandler(collectWarning);
    check("1.0");
    // A second model meets the same refused redirect, yet the expected warnings below hold a
    // single message.
    auto another = std::make_shared<VersionedSettings>();
    another->setUpdateFeedUrl(server.url());
    bool finished = false;
    another->checkForUpdates([&] { finished = true; });
    EXPECT_TRUE(test::spinUntil([&] { return finished; }));
    qInstallMessageHandler(previous);

    EXPECT_EQ(announced(), std::nullopt);
    EXPECT_EQ(another->updateDetails(), std::nullopt);
    EXPECT_EQ(target.connections(), 1) << "nothing more reached the refused address";
    // Three requests: the followed redirect's check plus the two refused checks.
    EXPECT_EQ(server.requests(), 3);
    EXPECT_EQ(warnings, std::vector<QString>{"zindle: the update feed redirected to an address that is not secure: \u201c"
                                             + QString::fromLatin1(refused)
                                             + "\u201d is not https and not on this machine; the effect's update "
                                               "check ends there"});
}

// The check shares the application's fetch: a compressed bomb ends it at once, not at the
// fetch's limit of 15 s, and a feed behind interim answers is read.
TEST_F(UpdateCheck, ABombEndsTheCheckAtOnceAndInterimAnswersArePassedOver)
{
    using testing_support::ContentCoding;
    // 256 << 20 is 268435456 zero bytes before compression.
    const QByteArray bomb = testing_support::compressedZeros(ContentCoding::gzip, 256 << 20);
    const QByteArray document = feed({"9.0"});
    // A 1xx interim answer with a header, which the fetch must pass over to reach the final 200
    // response.
    const QByteArray interim = "HTTP/1.1 103 Early Hints\r\nLink: </s.css>; rel=preload\r\n\r\n";
    const QByteArray final = testing_support::httpResponse(200, "OK", document);
    struct Case {
        const char* name;
        QByteArray response;
        const char* version; // the effect's
        std::optional<std::string> announced;
    };
    const std::vector<Case> cases{
        {"a bomb", testing_support::httpResponse(200, "OK", bomb, "Content-Encoding: gzip\r\n"), "1.0", std::nullopt},
        {"103 before a newer feed", interim + final, "1.0", "9.0"},
        {"102 and 103 before a newer feed", "HTTP/1.1 102 Processing\r\n\r\n" + interim + final, "1.0", "9.0"},
        {"103 before a feed of this version", interim + final, "9.0", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without a notice, so a missing one can only come from that case.
        settings->setUpdateDetails(std::nullopt);
        server.respond(c.response);
        settings->version = c.version;
        bool finished = false;
        settings->checkForUpdates([&] { finished = true; });
        // Well within the fetch's own limit, however slow the build.
        EXPECT_TRUE(test::spinUntil([&] { return finished; }, 5000 * testing_support::buildSlowdown));
        EXPECT_EQ(announced(), c.announced);
    }
    // Each case's response was requested exactly once.
    EXPECT_EQ(server.requests(), int(cases.size()));
}

// The check reads the product's feed, override included; a refused override reads nothing.
TEST(UpdateFeed, TheCheckReadsTheProductsFeed)
{
    // With no override set, the product's own feed address is used.
    qunsetenv("ZINDLE_UPDATE_FEED_URL");
    EXPECT_EQ(Settings().updateFeedUrl(), update::feedAddress().url);
    qputenv("ZINDLE_UPDATE_FEED_URL", "http://127.0.0.1:8/feed.xml");
    // A plain http address on the loopback is accepted as an override.
    EXPECT_EQ(Settings().updateFeedUrl(), QUrl("http://127.0.0.1:8/feed.xml"));
    qputenv("ZINDLE_UPDATE_FEED_URL", "http://192.0.2.1/feed.xml");
    // A plain http address that is not on this machine is refused, which leaves the feed URL
    // empty.
    EXPECT_TRUE(Settings().updateFeedUrl().isEmpty());
    // Unset again so that no later test reads the override.
    qunsetenv("ZINDLE_UPDATE_FEED_URL");
}

} // namespace
} // namespace zindle
