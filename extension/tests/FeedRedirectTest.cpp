// The effect's own update check, in the host tool's "show" (which loads the installed effect
// as a host does), in a private network namespace where 198.51.100.7 stands for another
// machine: a feed that redirects there over plain http sends nothing there, and the check ends
// saying so once on standard error.
#include "platform/foundation/tests/EventLoopWait.h"
#include "testing/FeedServer.h"
#include "testing/NetworkNamespace.h"
#include "testing/StandardError.h"

#include <gtest/gtest.h>

#include <QProcess>

namespace zindle {
namespace {

using foundation::test::runEventLoopFor;
using foundation::test::runEventLoopUntil;
using testing_support::FeedServer;

TEST(EffectFeedRedirects, AHopOffTheFeedsRuleEndsTheCheckWithOneWarning)
{
    if (const QString why = testing_support::whyNoNetworkNamespace(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    FeedServer far(QHostAddress(QString::fromLatin1(testing_support::addressElsewhere)), 80);
    ASSERT_TRUE(far.isListening()) << "the namespace carries the other machine's address";
    far.serve(R"(<rss><channel><item><sparkle:shortVersionString>99.0</sparkle:shortVersionString></item></channel></rss>)");
    FeedServer feed;
    feed.redirect("http://198.51.100.7/zindle/zindle.xml");

    QProcess host;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("ZINDLE_UPDATE_FEED_URL", feed.url().toString());
    host.setProcessEnvironment(environment);
    host.start(ZINDLE_HOST_PROGRAM, {"show"});
    ASSERT_TRUE(host.waitForStarted(5000));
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

} // namespace
} // namespace zindle
