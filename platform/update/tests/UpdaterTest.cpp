// The updater end to end: a real HTTP server on 127.0.0.1, the fetch layer, the appcast reader
// and the standard dialog, as a user meets them.
#include "platform/update/StandardUpdaterController.h"
#include "platform/update/UpdaterDelegate.h"

#include "Mossbell/tests/QStringPrinter.h"
#include "platform/foundation/tests/EventLoopWait.h"
#include "testing/BuildSlowdown.h"
#include "testing/FeedServer.h"
#include "testing/HostileNotes.h"
#include "testing/UrlCatcher.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include <chrono>
#include <cstdio>
#include <fstream>

namespace update {
namespace {

using foundation::test::runEventLoopUntil;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using State = UpdateDialog::State;

QByteArray feed(const QByteArray& items)
{
    // The sparkle namespace is declared so the items' sparkle:shortVersionString elements parse as
    // XML.
    return R"(<?xml version="1.0" encoding="utf-8"?><rss version="2.0" xmlns:sparkle="urn:s"><channel>)" + items
           + "</channel></rss>";
}

QByteArray item(const QByteArray& version, const QByteArray& notes = "Better freeze.")
{
    // notes go in unescaped, so callers pass plain text or wrap markup in CDATA, as the
    // newer-release test does.
    return "<item><title>Zindle " + version + "</title><sparkle:shortVersionString>" + version
           + "</sparkle:shortVersionString><description>" + notes
           + "</description><link>https://vartlow.com/zindle/download/</link></item>";
}

class FeedDelegate final : public UpdaterDelegate {
public:
    // The fixture points this at its own server; some cases change it to an empty address or
    // another address.
    QString feed;
    int asked = 0;
    QString feedURLString(const Updater&) override
    {
        // Counts each time the updater asks for the feed, so a test can see that a second check
        // never asked.
        ++asked;
        return feed;
    }
};

// An application bundle of version 1.2.9 named Zindle.
foundation::Bundle hostBundle(const QTemporaryDir& directory)
{
    const std::filesystem::path path = directory.path().toStdString();
    // The temporary stream is flushed and closed at the end of the statement, before open reads
    // the directory.
    std::ofstream(path / "Info.json") << R"({"CFBundleName": "Zindle", "CFBundleShortVersionString": "1.2.9"})";
    return *foundation::Bundle::open(path);
}

// That application's updater and a feed server.
class UpdaterTest : public ::testing::Test {
protected:
    UpdaterTest()
    {
        // Each test starts with the delegate aimed at its own server, on a port the system picked.
        delegate.feed = server.url().toString();
        // Ten seconds in a plain build, stretched in sanitized ones, so a slow machine does not
        // fail a check that would have answered.
        controller.updater().setFeedTimeout(testing_support::scaledForBuild(std::chrono::seconds(10)));
    }

    UpdateDialog& dialog() { return *controller.userDriver().dialog(); }

    // Checks and waits for the outcome.
    State check()
    {
        // checkForUpdates returns at once; the check goes on in the event loop, which is turned
        // until the session ends.
        controller.checkForUpdates(nullptr);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
        // returning void.
        EXPECT_TRUE(runEventLoopUntil([&] { return !controller.updater().sessionInProgress(); }));
        return dialog().state();
    }

    // Members are built in declaration order: directory before hostBundle reads it, server before
    // the constructor reads its url, delegate before the controller takes its address.
    QTemporaryDir directory;
    testing_support::FeedServer server;
    FeedDelegate delegate;
    // false keeps the updater from starting at construction, so each test starts it itself.
    StandardUpdaterController controller{false, &delegate, hostBundle(directory)};
};

TEST_F(UpdaterTest, StartsOnlyWhenAsked)
{
    EXPECT_FALSE(controller.startedAtConstruction());
    EXPECT_FALSE(controller.updater().isStarted());
    controller.checkForUpdates(nullptr);
    // Without startUpdater the check fails at once, before returning, and no request reaches the
    // server.
    EXPECT_EQ(dialog().state(), State::failed);
    EXPECT_EQ(dialog().message(), "The updater has not been started.");
    EXPECT_EQ(server.requests(), 0);

    controller.startUpdater();
    EXPECT_TRUE(controller.updater().isStarted());
    EXPECT_EQ(controller.updaterDelegate(), &delegate);
}

TEST_F(UpdaterTest, ANewerReleaseShowsItsNotesAndOpensItsDownloadPage)
{
    controller.startUpdater();
    // Of the two items, 1.3.0 is newer than the bundle's 1.2.9 and is chosen. Its notes are markup
    // inside CDATA, so they are read as HTML.
    server.serve(feed(item("1.2.5") + item("1.3.0", "<![CDATA[<p>Freeze <b>holds</b> longer.</p>]]>")));
    controller.checkForUpdates(nullptr);
    // Right after the call the session still runs, with the dialog in checking and its progress
    // bar shown.
    EXPECT_TRUE(controller.updater().sessionInProgress()) << "the check runs on, the caller goes on";
    EXPECT_EQ(dialog().state(), State::checking);
    EXPECT_TRUE(dialog().isVisible());
    EXPECT_TRUE(dialog().progress()->isVisible());
    ASSERT_TRUE(runEventLoopUntil([&] { return !controller.updater().sessionInProgress(); }));

    EXPECT_EQ(dialog().state(), State::updateFound);
    EXPECT_EQ(dialog().windowTitle(), "Zindle Update");
    EXPECT_EQ(dialog().title(), "A new version of Zindle is available");
    EXPECT_THAT(dialog().message().toStdString(), StartsWith("Zindle 1.3.0 is available; you have 1.2.9."));
    EXPECT_TRUE(dialog().releaseNotes()->isVisible());
    // The bold tag does not appear in the plain text, which shows the notes were read as HTML.
    EXPECT_EQ(dialog().releaseNotes()->toPlainText(), "Freeze holds longer.");
    EXPECT_FALSE(dialog().progress()->isVisible());
    EXPECT_EQ(dialog().defaultButton()->text(), "Open Download Page");
    EXPECT_TRUE(dialog().laterButton()->isVisible());

    // The catcher takes the https URLs the dialog would open, so the click opens no real browser.
    testing_support::UrlCatcher browser("https");
    QTest::mouseClick(dialog().defaultButton(), Qt::LeftButton);
    EXPECT_EQ(browser.urls, std::vector<QUrl>{QUrl("https://vartlow.com/zindle/download/")});
    EXPECT_FALSE(dialog().isVisible());
    // The feed is asked for at the path that FeedServer's url gives by default.
    EXPECT_EQ(server.lastRequestLine(), "GET /zindle/zindle.xml HTTP/1.1");
}

TEST_F(UpdaterTest, EachOutcomeInWords)
{
    controller.startUpdater();
    struct Case {
        const char* what;
        std::function<void()> setUp;
        State state;
        std::string message; // its start
    };
    // The cases run in order against one controller, and what a setUp changes stays for the cases
    // after it. For example, the 400 ms timeout stays, and the delegate's address stays changed
    // from "no server" on.
    const Case cases[] = {
        {"the same version", [&] { server.serve(feed(item("1.2.9"))); }, State::upToDate,
         "Version 1.2.9 is the newest version available."},
        {"only older ones", [&] { server.serve(feed(item("1.2.8") + item("0.9"))); }, State::upToDate, "Version 1.2.9"},
        {"a malformed feed", [&] { server.serve("<rss><channel><item>"); }, State::failed,
         "The update feed could not be read: it is not well-formed XML: "},
        {"an error page", [&] { server.serve("<html>gone</html>", 404); }, State::failed,
         "The update server answered with HTTP status 404 instead of the feed."},
        {"a feed that redirects to itself", [&] { server.redirect(server.url().toEncoded()); }, State::failed,
         "The update feed redirected too many times."},
        {"a redirect that leads nowhere", [&] { server.redirect(""); }, State::failed,
         "The update feed could not be fetched: the redirect gives no address that can be read."},
        {"a server that never answers",
         [&] {
             server.hang();
             // A hung server with a short timeout makes the check fail soon instead of waiting the
             // fixture's ten seconds.
             controller.updater().setFeedTimeout(std::chrono::milliseconds(400));
         },
         State::failed,
         "The update feed could not be fetched: the request timed out."},
        {"no server", [&] { delegate.feed = "http://127.0.0.1:1/zindle/zindle.xml"; }, State::failed,
         "The update feed could not be fetched: "},
        {"no feed", [&] { delegate.feed = ""; }, State::failed, "No update feed is set for this application."},
        {"a feed over plain HTTP", [&] { delegate.feed = "http://updates.vartlow.com/zindle/zindle.xml"; },
         State::failed, "The update feed address \u201chttp://updates.vartlow.com/zindle/zindle.xml\u201d is not https and not on this machine."},
    };
    for (const Case& c : cases) {
        c.setUp();
        EXPECT_EQ(check(), c.state) << c.what;
        EXPECT_THAT(dialog().message().toStdString(), StartsWith(c.message)) << c.what;
        EXPECT_EQ(dialog().defaultButton()->text(), "OK") << c.what;
        EXPECT_FALSE(dialog().releaseNotes()->isVisible()) << c.what;
    }
    EXPECT_EQ(server.requests(), 7) << "refused, missing and insecure feeds are never asked for";
    // The title is the last case's, which is a failure.
    EXPECT_EQ(dialog().title(), "The update check failed");
}

TEST_F(UpdaterTest, ASecondCheckWhileOneRunsStartsNoOther)
{
    controller.startUpdater();
    // Long enough that the hung check is still running when the second check is made.
    controller.updater().setFeedTimeout(std::chrono::seconds(20));
    server.hang();
    controller.checkForUpdates(nullptr);
    // Waiting for the request rather than for a time ensures the first check has asked for the
    // feed before the dialog is hidden.
    ASSERT_TRUE(runEventLoopUntil([&] { return server.requests() == 1; }));
    dialog().hide();
    controller.checkForUpdates(nullptr);
    // A hundred milliseconds of event loop gives a second request time to arrive if one were made.
    foundation::test::runEventLoopFor(std::chrono::milliseconds(100));
    EXPECT_EQ(server.requests(), 1);
    EXPECT_EQ(delegate.asked, 1);
    EXPECT_TRUE(dialog().isVisible()) << "the running check comes to the front instead";

    // Cancelling ends it; nothing follows it, and a new check may start.
    QTest::mouseClick(dialog().defaultButton(), Qt::LeftButton);
    EXPECT_FALSE(controller.updater().sessionInProgress());
    EXPECT_FALSE(dialog().isVisible());
    server.serve(feed(item("1.2.9")));
    EXPECT_EQ(check(), State::upToDate);
    // The count reaches two, so the new check made a real fetch rather than reusing the cancelled
    // one.
    EXPECT_EQ(server.requests(), 2);
}

// The feed's rule holds for every address a redirect leads to: https anywhere, plain http only
// on this machine; what breaks it ends the check, in words, with nothing sent there.
TEST_F(UpdaterTest, EveryRedirectIsHeldToTheFeedsRule)
{
    controller.startUpdater();
    // The server the redirects lead to, serving a release newer than the bundle's.
    testing_support::FeedServer target;
    target.serve(feed(item("1.3.0")));
    testing_support::FeedServer noTls; // a check that goes there fails at once
    // Closing each connection at once makes the TLS handshake fail without any certificate being
    // needed.
    noTls.closeAtOnce();
    const QString port = QString::number(target.serverPort());
    struct Case {
        QString location;
        State state;
        std::string message; // its start
        int requests;        // what the target is sent
        // Counted apart from requests, so a hop refused before connecting can be told from one
        // that connected and failed.
        int connections;
        testing_support::FeedServer* reached = nullptr; // else the target
    };
    const Case cases[] = {
        {"http://127.0.0.1:" + port + "/good.xml", State::updateFound, "Zindle 1.3.0 is available", 1, 1},
        {"http://localhost:" + port + "/good.xml", State::updateFound, "Zindle 1.3.0 is available", 1, 1},
        // The system takes 0.0.0.0 for this machine, the rule does not: so whatever the check
        // does with it, nothing leaves this machine.
        {"http://0.0.0.0:" + port + "/good.xml", State::failed,
         "The update feed redirected to an address that is not secure: \u201chttp://0.0.0.0:" + port.toStdString()
             + "/good.xml\u201d is not https and not on this machine.",
         0, 0},
        // Followed: the server there speaks no TLS, so the check then fails.
        {"https://127.0.0.1:" + QString::number(noTls.serverPort()) + "/good.xml", State::failed,
         "The update feed could not be fetched: ", 0, 1, &noTls},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.location.toStdString());
        testing_support::FeedServer& reached = c.reached ? *c.reached : target;
        // Counts are read before each case, so the differences below are what this case alone
        // sent.
        const int requests = reached.requests();
        const int connections = reached.connections();
        // The first server redirects every request here, so each check makes exactly one hop from
        // it.
        server.redirect(c.location.toUtf8());
        EXPECT_EQ(check(), c.state);
        EXPECT_THAT(dialog().message().toStdString(), StartsWith(c.message));
        EXPECT_EQ(reached.requests() - requests, c.requests);
        EXPECT_EQ(reached.connections() - connections, c.connections);
        // Hidden so the next check shows the dialog afresh.
        dialog().hide();
    }
    EXPECT_EQ(target.connections(), 2) << "the refused hop was never asked";
}

// Release notes that crashed the application or held its main thread for seconds, and each
// costly shape at the largest size a feed may have: the dialog shows them, and the main
// thread's event loop keeps turning meanwhile, never held as long as a later launch of the
// application waits for it to take its links (5 s; longer in the sanitizers' builds). How long
// the showing took and the longest turn are printed; zindle_update_bench measures the work.
TEST_F(UpdaterTest, NoReleaseNotesHoldTheMainThread)
{
    using Clock = std::chrono::steady_clock;
    using std::chrono::milliseconds;
    controller.startUpdater();
    for (const auto& hostile : testing_support::hostileReleaseNotes()) {
        SCOPED_TRACE(hostile.name);
        // Each shape is wrapped into a whole feed whose release is newer, so the dialog shows its
        // notes.
        server.serve(testing_support::feedWithNotes(hostile.make()));
        const int requests = server.requests();
        controller.checkForUpdates(nullptr);
        // Timing starts once the server has the request, so the fetch's own wait is left out.
        ASSERT_TRUE(runEventLoopUntil([&] { return server.requests() > requests; }));
        const Clock::time_point answered = Clock::now();
        Clock::time_point last = answered;
        // The longest gap between two turns of the loop, which is the longest the main thread was
        // held.
        Clock::duration longest{};
        // Called each time runEventLoopUntil tests its predicate. Turns at 0, 3 and 40 ms, for
        // example, give a longest gap of 37 ms.
        const auto turned = [&] {
            const Clock::time_point now = Clock::now();
            longest = std::max(longest, now - last);
            last = now;
        };
        ASSERT_TRUE(runEventLoopUntil([&] {
            turned();
            return !controller.updater().sessionInProgress();
        }));
        const auto shownAfter = std::chrono::duration_cast<milliseconds>(Clock::now() - answered);
        // The predicate never holds, so the loop runs the whole 300 ms, and painting and layout
        // after the session ends are timed too; the false result is not checked.
        foundation::test::runEventLoopUntil([&] { // its first paint, and whatever follows
            turned();
            return false;
        }, milliseconds(300));

        EXPECT_EQ(dialog().state(), State::updateFound);
        EXPECT_TRUE(dialog().releaseNotes()->isVisible());
        EXPECT_TRUE(dialog().releaseNotes()->toPlainText().contains("Faster."));
        EXPECT_LT(longest, testing_support::scaledForBuild(std::chrono::seconds(5)));
        std::printf("[ measured ] %s: shown %lld ms after the feed's answer; the main thread's longest turn %lld ms\n",
                    hostile.name, static_cast<long long>(shownAfter.count()),
                    static_cast<long long>(std::chrono::duration_cast<milliseconds>(longest).count()));
        // Hidden so the next shape's check opens the dialog again.
        dialog().hide();
    }
}

} // namespace
} // namespace update
