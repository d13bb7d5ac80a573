/*
 * Tests feedUrlOverride, which accepts an address only when it is https or http to this machine.
 * Also tests feedAddress, which reads ZINDLE_UPDATE_FEED_URL and otherwise gives a default https
 * feed. For a refused value feedAddress gives an empty url and a refusal. It logs a Qt warning
 * once per refused value, though every read refuses it.
 */
#include "platform/update/FeedAddress.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace update {
namespace {

// Plain http could hand any machine on the way the feed; only this machine may serve it so.
TEST(UpdateFeed, AnOverrideIsHttpsOrHttpToThisMachine)
{
    // Scheme and host case are ignored, and any 127.x.y.z counts as this machine. An IPv4-mapped
    // IPv6 address, and names that merely begin with a loopback name, are refused.
    const std::pair<const char*, bool> cases[] = {
        {"https://mirror.example/zindle/zindle.xml", true},
        {"HTTPS://Mirror.Example:8443/feed.xml", true},
        {"http://127.0.0.1:8/feed.xml", true},
        {"http://127.200.3.4/feed.xml", true},
        {"http://[::1]:8080/feed.xml", true},
        {"http://localhost:8/feed.xml", true},
        {"http://LocalHost/feed.xml", true},
        {"http://updates.vartlow.com/zindle/zindle.xml", false},
        {"http://192.168.1.5/feed.xml", false},
        {"http://[::ffff:10.0.0.1]/feed.xml", false},
        {"http://127.0.0.1.example/feed.xml", false},
        {"http://localhost.example/feed.xml", false},
        {"ftp://127.0.0.1/feed.xml", false},
        {"file:///etc/zindle.xml", false},
        {"https:///feed.xml", false},
        {"/zindle/zindle.xml", false},
        {"not an address", false},
    };
    for (const auto& [text, accepted] : cases) {
        QString rejection;
        const auto url = feedUrlOverride(QString::fromUtf8(text), &rejection);
        EXPECT_EQ(url.has_value(), accepted) << text;
        // A rejection text is set exactly when the address is refused.
        EXPECT_EQ(rejection.isEmpty(), accepted) << text;
        if (url) {
            // An accepted address comes back as given, not rewritten.
            EXPECT_EQ(*url, QUrl(QString::fromUtf8(text))) << text;
        }
    }
}

TEST(UpdateFeed, DefaultAddressAndItsOverride)
{
    // Cleared first so that the default is read whatever the environment holds.
    qunsetenv("ZINDLE_UPDATE_FEED_URL");
    const FeedAddress standard = feedAddress();
    EXPECT_EQ(standard.url.scheme(), "https");
    EXPECT_EQ(standard.url.path(), "/zindle/zindle.xml");
    EXPECT_FALSE(standard.url.host().isEmpty());
    EXPECT_TRUE(standard.refusal.isEmpty());

    qputenv("ZINDLE_UPDATE_FEED_URL", "http://127.0.0.1:8/feed.xml");
    EXPECT_EQ(feedAddress().url, QUrl("http://127.0.0.1:8/feed.xml"));
    qunsetenv("ZINDLE_UPDATE_FEED_URL");
}

// Global because a Qt message handler is a plain function with no context.
std::vector<std::string> warnings;
void collectWarning(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtWarningMsg)
        warnings.push_back(text.toStdString());
}

// Someone who points the feed elsewhere to stay off the network must not be sent onto it.
TEST(UpdateFeed, ARefusedOverrideGivesNoFeedAndSaysWhyOnce)
{
    warnings.clear();
    // The previous handler is restored before any ASSERT, so a failing check cannot leave the
    // collector installed.
    const QtMessageHandler previous = qInstallMessageHandler(collectWarning);
    qputenv("ZINDLE_UPDATE_FEED_URL", "http://192.0.2.1/feed.xml");
    const FeedAddress refused = feedAddress();
    EXPECT_TRUE(refused.url.isEmpty());
    EXPECT_EQ(refused.refusal.toStdString(),
              "ZINDLE_UPDATE_FEED_URL \u201chttp://192.0.2.1/feed.xml\u201d is not https and not on this machine");
    // A second read of the same value still refuses but adds no warning, which makes two warnings
    // in all.
    EXPECT_TRUE(feedAddress().url.isEmpty()) << "every reader refuses it, one warns";
    qputenv("ZINDLE_UPDATE_FEED_URL", "gopher://127.0.0.1/feed.xml");
    EXPECT_TRUE(feedAddress().url.isEmpty());
    qInstallMessageHandler(previous);
    qunsetenv("ZINDLE_UPDATE_FEED_URL");

    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0], "zindle: " + refused.refusal.toStdString() + ": no update check reads a feed");
    EXPECT_NE(warnings[1].find("\u201cgopher://127.0.0.1/feed.xml\u201d"), std::string::npos);
}

} // namespace
} // namespace update
