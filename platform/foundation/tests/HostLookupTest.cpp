// Whether a request's host-name lookup may still be running, as a program that ends asks it. The
// program runs in a private network namespace (testing/NetworkNamespace.h) whose name servers
// the test plays, so that a lookup can fail at once or hang.
#include "platform/foundation/Fetch.h"

#include "platform/foundation/tests/EventLoopWait.h"
#include "testing/BuildSlowdown.h"
#include "testing/FeedServer.h"
#include "testing/NameServers.h"
#include "testing/NetworkNamespace.h"

#include <gtest/gtest.h>

#include <QTcpServer>

#include <chrono>
#include <optional>

namespace foundation {
namespace {

using namespace std::chrono_literals;

// Fetches url and waits for its end: its error.
QString errorOfFetching(const QUrl& url, std::chrono::milliseconds timeout = defaultFetchTimeout)
{
    std::optional<QString> error;
    fetch(url, [&](FetchResult result) { error = result.error; }, timeout);
    EXPECT_TRUE(test::runEventLoopUntil([&] { return error.has_value(); }, timeout + testing_support::scaledForBuild(20s)));
    return error.value_or(QStringLiteral("(never ended)"));
}

// None runs while every request got past its own lookup, whether it was answered, refused or
// told its name does not exist. One may from the first request whose lookup hangs, and still
// once that request timed out: nothing stops the lookup, nor tells when it ends.
TEST(HostLookup, MayBeRunningFromTheFirstThatHangs)
{
    if (const QString why = testing_support::whyNoNetworkNamespace(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    {
        testing_support::NameServers nameServers(testing_support::NameServers::Answer::noSuchName);
        const QString why = nameServers.start();
        ASSERT_TRUE(why.isEmpty()) << why.toStdString();
        testing_support::FeedServer answering;
        answering.serve("<rss/>");
        quint16 closedPort = 0;
        {
            QTcpServer closed; // a port that was free a moment ago and has nobody listening now
            ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
            closedPort = closed.serverPort();
        }
        const struct {
            const char* name;
            QUrl url;
            QString error; // its start
        } ended[] = {
            {"answered", answering.url(), {}},
            {"refused", QUrl(QStringLiteral("http://127.0.0.1:%1/feed.xml").arg(closedPort)), "Failed to connect"},
            {"no such name", QUrl("http://nowhere.zindle.test/feed.xml"), "Could not resolve host"},
        };
        for (const auto& request : ended) {
            SCOPED_TRACE(request.name);
            const QString error = errorOfFetching(request.url);
            EXPECT_TRUE(request.error.isEmpty() ? error.isEmpty() : error.startsWith(request.error)) << error.toStdString();
            EXPECT_FALSE(hostLookupMayBeRunning());
        }
    }

    testing_support::NameServers hanging;
    const QString why = hanging.start();
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    std::optional<QString> error;
    fetch(QUrl("http://updates.zindle.test/feed.xml"), [&](FetchResult result) { error = result.error; },
          testing_support::scaledForBuild(1s));
    ASSERT_TRUE(test::runEventLoopUntil([&] { return hanging.queries() > 0; })) << "the name was never looked up";
    EXPECT_TRUE(hostLookupMayBeRunning()) << "while its request is under way";
    ASSERT_TRUE(test::runEventLoopUntil([&] { return error.has_value(); }));
    EXPECT_EQ(error, "the request timed out");
    EXPECT_TRUE(hostLookupMayBeRunning()) << "once its request timed out";
}

} // namespace
} // namespace foundation
