// bin/zindle behind the HTTP proxy its environment names, in a private network namespace where
// the feed's host name resolves nowhere, so that only the proxy reaches the feed: through a
// tunnel, its certificate verified end to end against the authorities the launch reads (a test
// authority of its own). A feed on this machine is asked directly, whatever proxy is named.
#include "Zindle/tests/Launches.h"

#include "testing/HostileNotes.h"
#include "testing/HttpProxy.h"
#include "testing/NetworkNamespace.h"
#include "testing/StandardError.h"
#include "testing/TestCertificates.h"

#include <gtest/gtest.h>

#include <QSslSocket>

#include <array>
#include <string>
#include <utility>

namespace zindleapp {
namespace {

using testing_support::FeedServer;

const QByteArray feedFound = "A new version of Zindle is available\"";
const QByteArray notFetched = "The update check failed\": The update feed could not be fetched: ";

struct Proxied {
    const char* name;
    /// The variables set, "{proxy}" standing for the proxy's address. no_proxy names a host of
    /// no server here unless they set it.
    QList<std::pair<QString, QString>> variables;
    /// The feed is on this machine, not at https://feed.invalid behind the proxy.
    bool onThisMachine;
    /// The server behind the proxy shows a certificate that signed itself.
    bool selfSigned;
    /// It redirects to feed.invalid:8443, behind the proxy too, which serves the feed.
    bool redirects;
    /// What the dialog shows (its start).
    QByteArray shows;
    QList<QByteArray> proxySees;
    /// The requests each server is sent: the one behind the proxy, the one it redirects to, and
    /// the one on this machine.
    std::array<int, 3> asked;
};

void PrintTo(const Proxied& proxied, std::ostream* out) { *out << proxied.name; }

class FeedProxy : public test::Launches, public ::testing::WithParamInterface<Proxied> {
protected:
    void SetUp() override
    {
        if (const QString why = testing_support::whyNoNetworkNamespace(); !why.isEmpty())
            GTEST_SKIP() << why.toStdString();
        ASSERT_TRUE(QSslSocket::supportsSsl()) << "Qt has no TLS backend here";
        ASSERT_TRUE(certificates.problem().isEmpty()) << certificates.problem().toStdString();
    }

    testing_support::TestCertificates certificates{QStringLiteral("feed.invalid")};
};

TEST_P(FeedProxy, TheCheckGoesWhereTheEnvironmentSays)
{
    const Proxied& param = GetParam();
    FeedServer behind; // feed.invalid's, which only the proxy knows
    FeedServer further;
    for (FeedServer* server : {&behind, &further}) {
        server->encrypt(certificates.server(!param.selfSigned));
        server->serve(testing_support::feedWithNotes("Faster."));
    }
    if (param.redirects)
        behind.redirect("https://feed.invalid:8443/zindle/zindle.xml");
    feed.serve(testing_support::feedWithNotes("Faster."));
    testing_support::HttpProxy proxy;
    proxy.route("feed.invalid:443", behind.serverPort());
    proxy.route("feed.invalid:8443", further.serverPort());

    Options options = defaults();
    if (!param.onThisMachine)
        options.feedAddress = QStringLiteral("https://feed.invalid/zindle/zindle.xml");
    options.certificateAuthorities = certificates.authorityFile();
    options.environment = {{"no_proxy", "intranet.example"}};
    for (const auto& [name, value] : param.variables)
        options.environment.append({name, QString(value).replace("{proxy}", proxy.url())});
    QProcess& first = launchFirst({"zindle://openAndUpdate"}, options, socket());
    testing_support::StandardError errors(first);
    EXPECT_TRUE(errors.waitFor("zindle.update: shows \"" + param.shows)) << errors.text().toStdString();

    EXPECT_EQ(proxy.requestLines(), param.proxySees);
    EXPECT_EQ((std::array{behind.requests(), further.requests(), feed.requests()}), param.asked);
    EXPECT_EQ(first.state(), QProcess::Running);
}

const QList<QByteArray> tunnel{"CONNECT feed.invalid:443 HTTP/1.1"};

INSTANTIATE_TEST_SUITE_P(
    Variables, FeedProxy,
    ::testing::Values(
        Proxied{"HttpsProxy", {{"https_proxy", "{proxy}"}}, false, false, false, feedFound, tunnel, {1, 0, 0}},
        Proxied{"HttpsProxyInUpperCase", {{"HTTPS_PROXY", "{proxy}"}}, false, false, false, feedFound, tunnel,
                {1, 0, 0}},
        Proxied{"AllProxy", {{"all_proxy", "{proxy}"}}, false, false, false, feedFound, tunnel, {1, 0, 0}},
        Proxied{"ARedirectBehindTheProxy", {{"https_proxy", "{proxy}"}}, false, false, true, feedFound,
                tunnel + QList<QByteArray>{"CONNECT feed.invalid:8443 HTTP/1.1"}, {1, 1, 0}},
        Proxied{"ASelfSignedServerBehindTheProxy", {{"https_proxy", "{proxy}"}}, false, true, false,
                notFetched + "SSL certificate problem: ", tunnel, {0, 0, 0}},
        Proxied{"NoProxyNamesTheFeed", {{"https_proxy", "{proxy}"}, {"no_proxy", "feed.invalid"}}, false, false, false,
                notFetched + "Could not resolve host: feed.invalid", {}, {0, 0, 0}},
        Proxied{"AFeedOnThisMachine", {{"http_proxy", "{proxy}"}, {"all_proxy", "{proxy}"}}, true, false, false,
                feedFound, {}, {0, 0, 1}}),
    [](const ::testing::TestParamInfo<Proxied>& param) { return std::string(param.param.name); });

} // namespace
} // namespace zindleapp
