// The effect's own update check, in the host tool's "show" (which loads the installed effect
// as a host does), in a private network namespace where 198.51.100.7 stands for another
// machine: a feed that redirects there over plain http sends nothing there, and the check ends
// saying so once on standard error; a feed behind redirects on this machine is read.
#include "platform/foundation/tests/EventLoopWait.h"
#include "testing/FeedServer.h"
#include "testing/NetworkNamespace.h"
#include "testing/RedirectChain.h"
#include "testing/StandardError.h"

#include <gtest/gtest.h>

#include <QProcess>

namespace zindle {
namespace {

using foundation::test::runEventLoopFor;
using foundation::test::runEventLoopUntil;
using testing_support::FeedServer;

// A feed that lists a version newer than the effect's.
constexpr const char* newerFeed =
    R"(<rss><channel><item><sparkle:shortVersionString>99.0</sparkle:shortVersionString></item></channel></rss>)";

// Starts the host tool's "show" on the offscreen platform, with the effect's feed at feed.
void startShow(QProcess& host, const QUrl& feed)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("ZINDLE_UPDATE_FEED_URL", feed.toString());
    host.setProcessEnvironment(environment);
    host.start(ZINDLE_HOST_PROGRAM, {"show"});
    ASSERT_TRUE(host.waitForStarted(5000));
}

TEST(EffectFeedRedirects, AHopOffTheFeedsRuleEndsTheCheckWithOneWarning)
{
    if (const QString why = testing_support::whyNoNetworkNamespace(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    FeedServer far(QHostAddress(QString::fromLatin1(testing_support::addressElsewhere)), 80);
    ASSERT_TRUE(far.isListening()) << "the namespace carries the other machine's address";
    far.serve(newerFeed);
    FeedServer feed;
    feed.redirect("http://198.51.100.7/zindle/zindle.xml");

    QProcess host;
    ASSERT_NO_FATAL_FAILURE(startShow(host, feed.url()));
    testing_support::StandardError errors(host);

    const QByteArray warning = "zindle: the update feed redirected to an address that is not secure: "
                               "\u201chttp://198.51.100.7/zindle/zindle.xml\u201d is not https and not on this "
                               "machine; the effect's update check ends there\n";
    EXPECT_TRUE(errors.waitFor(warning)) << errors.text().toStdString();
    runEventLoopFor(std::chrono::milliseconds(500));
    EXPECT_EQ(feed.requests(), 1);
    EXPECT_EQ(far.connections(), 0) << "nothing is sent to the other machine";
    EXPECT_EQ(errors.count(warning), 1);
    EXPECT_EQ(host.state(), QProcess::Running) << errors.text().toStdString();
    host.kill();
    host.waitForFinished(5000);
}

// A feed behind three redirects on this machine: the effect's check follows each hop once and
// reads the feed at the end (it needs no namespace).
TEST(EffectFeedRedirects, AFeedBehindThreeHopsIsReadWithEachAddressAskedOnce)
{
    FeedServer feed;
    feed.serve(newerFeed);
    const testing_support::RedirectChain chain(3, feed.url());

    QProcess host;
    ASSERT_NO_FATAL_FAILURE(startShow(host, chain.url()));
    testing_support::StandardError errors(host);
    EXPECT_TRUE(runEventLoopUntil([&] { return feed.requests() > 0 || host.state() != QProcess::Running; }))
        << "the feed was never asked for; " << errors.text().toStdString();
    runEventLoopFor(std::chrono::milliseconds(500));
    for (const auto& hop : chain.hops())
        EXPECT_EQ(hop->requests(), 1);
    EXPECT_EQ(feed.requests(), 1);
    EXPECT_EQ(host.state(), QProcess::Running) << errors.text().toStdString();
    host.kill();
    host.waitForFinished(5000);
}

} // namespace
} // namespace zindle
