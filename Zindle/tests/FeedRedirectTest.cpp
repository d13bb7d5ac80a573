// Redirects of the update feed, with bin/zindle in a private network namespace where
// 198.51.100.7 stands for another machine: a plain-http hop there is not followed, nothing is
// sent there, and the check fails in words; hops on this machine, and https hops anywhere, are
// followed as before. Chains of hops on this machine need no namespace.
#include "Zindle/tests/Launches.h"

#include "testing/HostileNotes.h"
#include "testing/NetworkNamespace.h"
#include "testing/RedirectChain.h"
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
    EXPECT_FALSE(errors.text().contains("\u202e")) << "an address reads as it is, never reversed";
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
            "The update check failed\": The update feed could not be fetched: ", Hop::elsewhereOverTls, 1},
        // U+202E, shown as it is, would lay out the rest of the sentence reversed.
        Hop{"AFileWithABidiControlInItsName",
            [](const FeedServer&) { return QByteArray("file:///home/x/%E2%80%AEfdp.exe"); },
            "The update check failed\": The update feed redirected to an address that is not secure: "
            "\u201cfile:///home/x/%E2%80%AEfdp.exe\u201d is not an http or https address.",
            Hop::near, 0}),
    [](const ::testing::TestParamInfo<Hop>& param) { return std::string(param.param.name); });

// Chains of redirects on this machine: the check follows each hop itself, asks every address
// once, reads the feed behind up to 10 of them and says in words why it stops.
struct Chain {
    const char* name;
    /// How many servers redirect, each to the next, the first being the feed's address.
    int hops;
    /// The last one leads back to the first instead of on to the feed.
    bool loops;
    /// Bytes of query the last hop's address carries.
    qsizetype padding;
    /// What the dialog shows (its start).
    QByteArray shows;
    /// Qt itself now and then sends the first request again as it drops headers over 100 KiB.
    bool firstMayBeAskedAgain = false;
};

void PrintTo(const Chain& chain, std::ostream* out) { *out << chain.name; }

class FeedRedirectChains : public test::Launches, public ::testing::WithParamInterface<Chain> {};

TEST_P(FeedRedirectChains, EachAddressIsAskedOnce)
{
    const Chain& param = GetParam();
    FeedServer behind; // the feed at the end of the chain
    behind.serve(testing_support::feedWithNotes("Faster."));
    testing_support::RedirectChain chain(param.hops, behind.url("/zindle/zindle.xml?" + QString(param.padding, 'x')));
    if (param.loops)
        chain.leadTo(chain.url());

    Options options = defaults();
    options.feedAddress = chain.url().toString();
    QProcess& first = launchFirst({"zindle://openAndUpdate"}, options, socket());
    testing_support::StandardError errors(first);
    EXPECT_TRUE(errors.waitFor("zindle.update: shows \"" + param.shows)) << errors.text().toStdString();
    runEventLoopFor(std::chrono::milliseconds(300));

    for (const auto& hop : chain.hops()) {
        SCOPED_TRACE(hop->url().toString().toStdString());
        if (hop == chain.hops().front() && param.firstMayBeAskedAgain) {
            EXPECT_GE(hop->requests(), 1);
            EXPECT_LE(hop->requests(), 2);
        } else {
            EXPECT_EQ(hop->requests(), 1);
        }
    }
    const bool read = param.shows.startsWith("A new version");
    EXPECT_EQ(behind.requests(), read ? 1 : 0);
    EXPECT_EQ(feed.requests(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);
}

INSTANTIATE_TEST_SUITE_P(
    Hops, FeedRedirectChains,
    ::testing::Values(
        Chain{"ThreeHops", 3, false, 0, "A new version of Zindle is available\""},
        Chain{"TenHops", 10, false, 0, "A new version of Zindle is available\""},
        Chain{"ElevenHops", 11, false, 0, "The update check failed\": The update feed redirected too many times.\n"},
        Chain{"ALoop", 3, true, 0, "The update check failed\": The update feed redirected too many times.\n"},
        Chain{"AnAddressOver8KiB", 1, false, 8 * 1024,
              "The update check failed\": The update feed could not be fetched: the redirect's address is longer "
              "than 8192 bytes.\n"},
        // Past what Qt reads, yet short enough that Qt reads it in far less than the check's 15 s.
        Chain{"AnAddressOf256KiB", 1, false, 256 * 1024,
              "The update check failed\": The update feed could not be fetched: the redirect gives no address "
              "that can be read.\n",
              true}),
    [](const ::testing::TestParamInfo<Chain>& param) { return std::string(param.param.name); });

} // namespace
} // namespace zindleapp
