// Redirects of the update feed, with bin/zindle in a private network namespace where
// 198.51.100.7 stands for another machine: a plain-http hop there is not followed, nothing is
// sent there, and the check fails in words; hops on this machine, and https hops anywhere, are
// followed as before.
#include "Zindle/tests/Launches.h"

#include "testing/HostileNotes.h"
#include "testing/NetworkNamespace.h"
#include "testing/StandardError.h"

#include <gtest/gtest.h>

#include <functional>

namespace zindleapp {
namespace {

using foundation::test::runEventLoopFor;
using foundation::test::runEventLoopUntil;
using testing_support::FeedServer;

struct Hop {
    const char* name;
    /// Where the feed redirects, given the servers on this machine and on the other.
    std::function<QByteArray(const FeedServer& near)> location;
    /// What the dialog shows (its start).
    QByteArray shows;
    /// Which server the hop leads to, and how many connections it takes.
    enum Target { near, elsewhere, elsewhereOverTls } target;
    int connections;
};

void PrintTo(const Hop& hop, std::ostream* out) { *out << hop.name; }

class FeedRedirects : public test::Launches, public ::testing::WithParamInterface<Hop> {
protected:
    void SetUp() override
    {
        if (const QString why = testing_support::whyNoNetworkNamespace(); !why.isEmpty())
            GTEST_SKIP() << why.toStdString();
    }
};

TEST_P(FeedRedirects, EachHopIsHeldToTheFeedsRule)
{
    const Hop& hop = GetParam();
    const QHostAddress elsewhere(QString::fromLatin1(testing_support::addressElsewhere));
    FeedServer near;
    FeedServer far(elsewhere, 80);
    FeedServer farOverTls(elsewhere, 443); // speaks no TLS: a check that goes there fails at once
    ASSERT_TRUE(far.isListening() && farOverTls.isListening()) << "the namespace carries the other machine's address";
    for (FeedServer* server : {&near, &far})
        server->serve(testing_support::feedWithNotes("Faster."));
    farOverTls.closeAtOnce();
    feed.redirect(hop.location(near));

    QProcess& first = launchFirst({"zindle://openAndUpdate"});
    testing_support::StandardError errors(first);
    EXPECT_TRUE(errors.waitFor("zindle.update: shows \"" + hop.shows)) << errors.text().toStdString();
    runEventLoopFor(std::chrono::milliseconds(300));

    EXPECT_EQ(feed.requests(), 1);
    const FeedServer* const servers[] = {&near, &far, &farOverTls};
    for (const FeedServer* server : servers)
        EXPECT_EQ(server->connections(), server == servers[hop.target] ? hop.connections : 0);
    EXPECT_EQ(first.state(), QProcess::Running);
}

INSTANTIATE_TEST_SUITE_P(
    Hops, FeedRedirects,
    ::testing::Values(
        Hop{"PlainHttpToAnotherMachine", [](const FeedServer&) { return QByteArray("http://198.51.100.7/good.xml"); },
            "The update check failed\": The update feed redirected to an address that is not secure: "
            "\u201chttp://198.51.100.7/good.xml\u201d is not https and not on this machine.",
            Hop::elsewhere, 0},
        Hop{"PlainHttpOnThisMachine", [](const FeedServer& near) { return near.url("/good.xml").toEncoded(); },
            "A new version of Zindle is available\"", Hop::near, 1},
        Hop{"HttpsToAnotherMachine", [](const FeedServer&) { return QByteArray("https://198.51.100.7/good.xml"); },
            "The update check failed\": The update feed could not be fetched: ", Hop::elsewhereOverTls, 1}),
    [](const ::testing::TestParamInfo<Hop>& param) { return std::string(param.param.name); });

} // namespace
} // namespace zindleapp
