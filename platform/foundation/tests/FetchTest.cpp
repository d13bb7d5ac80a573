#include "platform/foundation/Fetch.h"

#include "platform/foundation/MainQueue.h"
#include "platform/foundation/tests/EventLoopWait.h"
#include "testing/BuildSlowdown.h"
#include "testing/CompressedBodies.h"
#include "testing/FeedServer.h"
#include "testing/HttpProxy.h"
#include "testing/PeakMemory.h"
#include "testing/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <atomic>
#include <cstdint>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace foundation {
namespace {

using test::runEventLoopUntil;
using testing_support::httpResponse;

// A tiny HTTP server on 127.0.0.1: answers each path with a canned response (after a delay,
// when given one), or with the fallback response when it has one, or never answers (a hung
// server).
class LoopbackServer {
public:
    LoopbackServer()
    {
        EXPECT_TRUE(server_.listen(QHostAddress::LocalHost));
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { serve(socket); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    void respond(const QByteArray& path, QByteArray response, std::chrono::milliseconds delay = {})
    {
        responses_[path] = {std::move(response), delay};
    }
    void respondOtherwise(QByteArray response) { fallback_ = std::move(response); }

    QUrl url(const QString& path) const { return QUrl(origin() + path); }
    /// "http://127.0.0.1:<port>".
    QString origin() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }

    /// The path of every request so far, in order.
    std::vector<std::string> asked;

private:
    struct Response {
        QByteArray text;
        std::chrono::milliseconds delay;
    };

    void serve(QTcpSocket* socket)
    {
        QByteArray& request = pending_[socket];
        request += socket->readAll();
        if (!request.contains("\r\n\r\n"))
            return;
        const QByteArray path = request.split(' ').value(1);
        asked.push_back(path.toStdString());
        pending_.erase(socket);
        const auto found = responses_.find(path);
        if (found == responses_.end() && !fallback_)
            return; // hang: keep the connection open and say nothing
        const Response response = found != responses_.end() ? found->second : Response{*fallback_, {}};
        QTimer::singleShot(response.delay, socket, [socket, text = response.text] {
            socket->write(text);
            socket->flush();
            socket->disconnectFromHost();
        });
    }

    QTcpServer server_;
    std::map<QByteArray, Response> responses_;
    std::optional<QByteArray> fallback_;
    std::map<QTcpSocket*, QByteArray> pending_;
};

// Fetches url and waits for the completion, checking that it comes once, on the main thread.
// whileWaiting runs at every turn of the event loop.
FetchResult fetchAndWait(const QUrl& url, std::chrono::milliseconds timeout = defaultFetchTimeout,
                         qint64 sizeLimit = defaultFetchSizeLimit, const std::function<void()>& whileWaiting = {},
                         RedirectCheck redirectCheck = {})
{
    int completions = 0;
    bool onMainThread = false;
    FetchResult result;
    fetch(url, [&](FetchResult r) {
        ++completions;
        onMainThread = mainQueue::isMainThread();
        result = std::move(r);
    }, timeout, sizeLimit, std::move(redirectCheck));
    EXPECT_EQ(completions, 0) << "the completion never runs inside fetch";
    // The fetch ends itself by its timeout: the wait only keeps a broken one from hanging.
    EXPECT_TRUE(runEventLoopUntil(
        [&] {
            if (whileWaiting)
                whileWaiting();
            return completions > 0;
        },
        timeout + std::chrono::seconds(20)));
    test::runEventLoopFor(std::chrono::milliseconds(20));
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(onMainThread);
    return result;
}

TEST(Fetch, ResponsesArriveWithBodyAndStatus)
{
    LoopbackServer server;
    server.respond("/zindle/zindle.xml", httpResponse(200, "OK", "<rss>feed</rss>"));
    server.respond("/missing", httpResponse(404, "Not Found", "no such page"));
    server.respond("/broken", httpResponse(500, "Internal Server Error", "oops"));
    server.respond("/moved", httpResponse(302, "Found", "", "Location: /zindle/zindle.xml\r\n"));
    server.respond("/empty", httpResponse(204, "No Content", ""));
    // The status is libcurl's, however the status line is written; a 101 no upgrade asked for is
    // the answer.
    const QByteArray standard = "HTTP/1.1 200 OK";
    server.respond("/spaced", httpResponse(200, "OK", "spaced").replace(standard, "HTTP/1.1  200 OK"));
    server.respond("/lower", httpResponse(200, "OK", "lower").replace(standard, "http/1.1 200"));
    server.respond("/switching",
                   httpResponse(200, "OK", "switching").replace(standard, "HTTP/1.1 101 Switching Protocols"));
    struct Case {
        QString path;
        int status;
        QByteArray body;
    };
    const std::vector<Case> cases{
        {"/zindle/zindle.xml", 200, "<rss>feed</rss>"},
        {"/missing", 404, "no such page"}, // a response, not a transport error
        {"/broken", 500, "oops"},
        {"/moved", 200, "<rss>feed</rss>"}, // redirects are followed
        {"/empty", 204, ""},
        {"/spaced", 200, "spaced"},
        {"/lower", 200, "lower"},
        {"/switching", 101, "switching"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const FetchResult result = fetchAndWait(server.url(c.path));
        EXPECT_TRUE(result.succeeded()) << result.error.toStdString();
        EXPECT_EQ(result.statusCode, c.status);
        EXPECT_EQ(result.body, c.body);
    }
}

// Every redirect is put to the caller's check before it is followed; the first one refused
// ends the request, and its address is never sent anything.
TEST(Fetch, EachRedirectIsCheckedAndARefusedOneIsNeverAsked)
{
    LoopbackServer first;
    LoopbackServer other;
    const QUrl elsewhere = other.url("/good.xml");
    other.respond("/good.xml", httpResponse(200, "OK", "<rss>elsewhere</rss>"));
    first.respond("/moved", httpResponse(302, "Found", "", "Location: " + elsewhere.toEncoded() + "\r\n"));
    first.respond("/start", httpResponse(302, "Found", "", "Location: /next\r\n"));
    first.respond("/next", httpResponse(301, "Moved Permanently", "", "Location: " + elsewhere.toEncoded() + "\r\n"));
    std::vector<QUrl> asked;
    const auto refusing = [&](std::optional<quint16> port) {
        return [&asked, port](const QUrl& target) {
            asked.push_back(target);
            return target.port() == port ? QStringLiteral("is not where this test goes") : QString();
        };
    };

    const FetchResult followed = fetchAndWait(first.url("/moved"), defaultFetchTimeout, defaultFetchSizeLimit, {},
                                              refusing(std::nullopt));
    EXPECT_TRUE(followed.succeeded()) << followed.error.toStdString();
    EXPECT_EQ(followed.body, "<rss>elsewhere</rss>");
    EXPECT_FALSE(followed.refusedRedirect.has_value());
    EXPECT_EQ(asked, std::vector<QUrl>{elsewhere});
    EXPECT_EQ(other.asked.size(), 1u);

    asked.clear();
    const FetchResult refused = fetchAndWait(first.url("/start"), defaultFetchTimeout, defaultFetchSizeLimit, {},
                                             refusing(other.url("/").port()));
    EXPECT_EQ(asked, (std::vector<QUrl>{first.url("/next"), elsewhere})) << "each hop, resolved";
    EXPECT_EQ(other.asked.size(), 1u) << "nothing was sent to the refused address";
    EXPECT_EQ(refused.error.toStdString(), "the redirect to \u201c" + elsewhere.toString().toStdString()
                                               + "\u201d was refused: it is not where this test goes");
    ASSERT_TRUE(refused.refusedRedirect.has_value());
    EXPECT_EQ(refused.refusedRedirect->target, elsewhere);
    EXPECT_EQ(refused.refusedRedirect->reason, "is not where this test goes");
    EXPECT_TRUE(refused.body.isEmpty()) << "the redirect's own body is no document";

    // Only http and https addresses are followed, whatever the check says; the refused one is
    // named encoded, so that a control in it (U+202E) cannot lay the sentence out reversed.
    asked.clear();
    first.respond("/file", httpResponse(302, "Found", "", "Location: file:///home/x/%E2%80%AEfdp.exe\r\n"));
    const FetchResult file = fetchAndWait(first.url("/file"), defaultFetchTimeout, defaultFetchSizeLimit, {},
                                          refusing(std::nullopt));
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(file.error.toStdString(), "the redirect to \u201cfile:///home/x/%E2%80%AEfdp.exe\u201d was refused: it "
                                        "is not an http or https address");
    EXPECT_TRUE(file.body.isEmpty());
}

// A redirect to location, or one without a Location header when location is empty.
QByteArray redirectTo(const QByteArray& location)
{
    return httpResponse(302, "Found", "", location.isEmpty() ? QByteArray() : "Location: " + location + "\r\n");
}

// Where each path redirects: "/hop/1" to "{origin}/hop/2" and so on, the last one to the feed,
// "{origin}/feed.xml" ({origin} stands for the server's "http://127.0.0.1:<port>").
std::vector<std::pair<QByteArray, QByteArray>> chainOfHops(int hops)
{
    std::vector<std::pair<QByteArray, QByteArray>> chain;
    for (int hop = 1; hop <= hops; ++hop)
        chain.emplace_back("/hop/" + QByteArray::number(hop),
                           hop < hops ? "{origin}/hop/" + QByteArray::number(hop + 1) : "{origin}/feed.xml");
    return chain;
}

// The paths a chain of hops asks for: each hop's, then the feed's when it is reached.
std::vector<std::string> pathsOfHops(int hops, bool feedToo)
{
    std::vector<std::string> paths;
    for (int hop = 1; hop <= hops; ++hop)
        paths.push_back("/hop/" + std::to_string(hop));
    if (feedToo)
        paths.push_back("/feed.xml");
    return paths;
}

// The fetch follows each redirect itself, with a fresh request: every address is asked once,
// at most 10 redirects are followed, a loop ends the request, and a redirect whose address
// cannot be read, or is longer than 8 KiB, is refused in words.
TEST(Fetch, RedirectChainsAskEachAddressOnce)
{
    const QByteArray feed = "<rss>feed</rss>";
    const std::string tooMany = "the request was redirected too many times";
    const std::string unreadable = "the redirect gives no address that can be read";
    const QByteArray longest = "/feed.xml?" + QByteArray(8192 - 10, 'x');
    struct Case {
        const char* name;
        std::vector<std::pair<QByteArray, QByteArray>> redirects; // path, Location
        std::vector<std::string> asked;                          // in order; the first is where the fetch starts
        std::string error;                                       // empty: the feed arrives
        bool tooManyRedirects = false;
        std::string refused = {}; // the path the caller's check refuses
    };
    const std::vector<Case> cases{
        {"1 hop", chainOfHops(1), pathsOfHops(1, true), ""},
        {"3 hops", chainOfHops(3), pathsOfHops(3, true), ""},
        {"10 hops", chainOfHops(10), pathsOfHops(10, true), ""},
        {"11 hops", chainOfHops(11), pathsOfHops(11, false), tooMany, true},
        {"a loop", {{"/loop", "/loop"}}, {"/loop"}, tooMany, true},
        {"a loop of two", {{"/a", "{origin}/b"}, {"/b", "/a"}}, {"/a", "/b"}, tooMany, true},
        {"relative addresses", {{"/dir/sub/a", "b"}, {"/dir/sub/b", "../c?x=1"}},
         {"/dir/sub/a", "/dir/sub/b", "/dir/c?x=1"}, ""},
        {"a hop the check refuses", {{"/a", "/b"}, {"/b", "/elsewhere.xml"}}, {"/a", "/b"},
         "the redirect to \u201c{origin}/elsewhere.xml\u201d was refused: it is not where this test goes", false,
         "/elsewhere.xml"},
        {"an address of 8 KiB", {{"/a", longest}}, {"/a", longest.toStdString()}, ""},
        {"an address over 8 KiB", {{"/a", longest + "x"}}, {"/a"}, "the redirect's address is longer than 8192 bytes"},
        {"no address", {{"/a", ""}}, {"/a"}, unreadable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackServer server;
        const QByteArray origin = server.origin().toLatin1();
        for (const auto& [path, location] : c.redirects)
            server.respond(path, redirectTo(QByteArray(location).replace("{origin}", origin)));
        server.respondOtherwise(httpResponse(200, "OK", feed));
        std::vector<std::string> checked;
        const RedirectCheck check = [&](const QUrl& target) {
            checked.push_back(target.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority).toStdString());
            return target.path().toStdString() == c.refused ? QStringLiteral("is not where this test goes") : QString();
        };
        const FetchResult result = fetchAndWait(server.url(QString::fromStdString(c.asked.front())),
                                                defaultFetchTimeout, defaultFetchSizeLimit, {}, check);
        EXPECT_EQ(server.asked, c.asked);
        std::vector<std::string> followed(c.asked.begin() + 1, c.asked.end());
        if (!c.refused.empty())
            followed.push_back(c.refused);
        EXPECT_EQ(checked, followed) << "the check is asked about each hop, once";
        EXPECT_EQ(result.error.toStdString(), QString::fromStdString(c.error).replace("{origin}", origin).toStdString());
        EXPECT_EQ(result.tooManyRedirects, c.tooManyRedirects);
        EXPECT_EQ(result.refusedRedirect.has_value(), !c.refused.empty());
        EXPECT_EQ(result.body, c.error.empty() ? feed : QByteArray());
        if (c.error.empty()) {
            EXPECT_EQ(result.statusCode, 200);
        }
    }
}

// A header line over 100 KiB is more than the fetch reads: a redirect with a Location that long
// ends the request in words, and nothing is sent to where it leads.
TEST(Fetch, ARedirectWhoseAddressCannotBeReadEndsInWords)
{
    LoopbackServer server;
    const QByteArray huge = "/" + QByteArray(3 * 1024 * 1024, 'x');
    server.respond("/a", redirectTo(huge));
    server.respondOtherwise(httpResponse(200, "OK", "<rss>feed</rss>"));
    const FetchResult result = fetchAndWait(server.url("/a"));
    EXPECT_EQ(result.error, "the redirect gives no address that can be read");
    EXPECT_EQ(result.statusCode, 302);
    EXPECT_TRUE(result.body.isEmpty());
    ASSERT_FALSE(server.asked.empty());
    EXPECT_EQ(server.asked, std::vector<std::string>{"/a"}) << "the long address is never asked";
}

// The timeout is the whole fetch's, however many hops it takes: hops that each answer well
// within it still end it once together they take longer.
TEST(Fetch, TheTimeoutCoversEveryHop)
{
    LoopbackServer server;
    constexpr int hops = 4;
    for (const auto& [path, location] : chainOfHops(hops))
        server.respond(path, redirectTo(QByteArray(location).replace("{origin}", server.origin().toLatin1())),
                       std::chrono::milliseconds(150));
    server.respond("/feed.xml", httpResponse(200, "OK", "<rss>feed</rss>"));
    const FetchResult result = fetchAndWait(server.url("/hop/1"), std::chrono::milliseconds(400));
    EXPECT_EQ(result.error, "the request timed out");
    const std::vector<std::string> chain = pathsOfHops(hops, false);
    ASSERT_LE(server.asked.size(), chain.size()) << "the feed is never asked for";
    EXPECT_EQ(server.asked, std::vector<std::string>(chain.begin(), chain.begin() + server.asked.size()));
}

// body in chunks of 64 KiB, as a server that does not know its length beforehand sends it.
QByteArray chunked(const QByteArray& body)
{
    QByteArray framed;
    for (qsizetype at = 0; at < body.size(); at += 64 * 1024) {
        const QByteArray chunk = body.mid(at, 64 * 1024);
        framed += QByteArray::number(chunk.size(), 16) + "\r\n" + chunk + "\r\n";
    }
    return framed + "0\r\n\r\n";
}

// size bytes of text that compresses about as well as a document does (a few times), not more.
QByteArray documentLikeText(qsizetype size)
{
    QByteArray text;
    text.reserve(size);
    std::uint32_t state = 2463534242u; // xorshift: the same text on every run
    while (text.size() < size) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        text += QByteArray::number(state % 100'000) + (state % 7 == 0 ? "</item>\n" : " ");
    }
    text.truncate(size);
    return text;
}

// A compressed body is read decompressed, past the size at which a bomb is stopped too; one that
// cannot be decompressed ends the fetch at once in libcurl's words, and one that decompresses to
// far more than was sent (a bomb) in ours, whatever its size. An interim answer (1xx) is passed
// over: the final one is read, a redirect followed.
TEST(Fetch, CompressedBodiesAndInterimAnswers)
{
    using testing_support::ContentCoding;
    const QByteArray feed = "<rss><channel><title>Zindle</title></channel></rss>";
    const QByteArray text = documentLikeText(8 * 1024 * 1024);
    const auto encoded = [](ContentCoding coding, const QByteArray& body) {
        return httpResponse(200, "OK", body, "Content-Encoding: " + testing_support::contentCodingName(coding) + "\r\n");
    };
    const auto encodedInChunks = [](ContentCoding coding, const QByteArray& body) {
        return "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\nContent-Encoding: "
               + testing_support::contentCodingName(coding) + "\r\n\r\n" + chunked(body);
    };
    const auto interim = [](const QByteArray& statusLine) {
        return "HTTP/1.1 " + statusLine + "\r\nLink: </style.css>; rel=preload\r\n\r\n";
    };
    const std::string undecodable = "the compressed body could not be read: ";
    const std::string bomb = undecodable + "it would decompress to far more than was sent";
    struct Case {
        const char* name;
        QByteArray response;
        std::string error; // its start; empty: the body arrives
        QByteArray body = {}; // when it arrives
        std::vector<std::string> asked = {"/zindle/zindle.xml"};
    };
    const std::vector<Case> cases{
        {"gzip", encoded(ContentCoding::gzip, testing_support::compressed(ContentCoding::gzip, feed, feed.size())), "",
         feed},
        {"deflate", encoded(ContentCoding::deflate, testing_support::compressed(ContentCoding::deflate, feed, feed.size())),
         "", feed},
        {"gzip of 8 MiB of text", encoded(ContentCoding::gzip, testing_support::compressed(ContentCoding::gzip, text, text.size())),
         "", text},
        {"gzip of 8 MiB of text in chunks",
         encodedInChunks(ContentCoding::gzip, testing_support::compressed(ContentCoding::gzip, text, text.size())), "", text},
        {"gzip of 16 MiB of zeros", encoded(ContentCoding::gzip, testing_support::compressedZeros(ContentCoding::gzip, 16 << 20)),
         bomb},
        {"gzip of 256 MiB of zeros",
         encoded(ContentCoding::gzip, testing_support::compressedZeros(ContentCoding::gzip, 256 << 20)), bomb},
        {"gzip of 256 MiB of zeros in chunks",
         encodedInChunks(ContentCoding::gzip, testing_support::compressedZeros(ContentCoding::gzip, 256 << 20)), bomb},
        {"deflate of 256 MiB of zeros",
         encoded(ContentCoding::deflate, testing_support::compressedZeros(ContentCoding::deflate, 256 << 20)), bomb},
        {"corrupt gzip", encoded(ContentCoding::gzip, testing_support::corrupt(ContentCoding::gzip)), undecodable},
        {"103 before the feed", interim("103 Early Hints") + httpResponse(200, "OK", feed), "", feed},
        {"102 before the feed", interim("102 Processing") + httpResponse(200, "OK", feed), "", feed},
        {"199 before the feed", interim("199 Whatever") + httpResponse(200, "OK", feed), "", feed},
        {"three interim answers before the feed",
         interim("102 Processing") + interim("103 Early Hints") + interim("103 Early Hints") + httpResponse(200, "OK", feed),
         "", feed},
        {"103 before a redirect", interim("103 Early Hints") + redirectTo("/feed.xml"), "", feed,
         {"/zindle/zindle.xml", "/feed.xml"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackServer server;
        server.respond("/zindle/zindle.xml", c.response);
        server.respondOtherwise(httpResponse(200, "OK", feed));
        const FetchResult result = fetchAndWait(server.url("/zindle/zindle.xml"));
        EXPECT_EQ(result.error.left(qsizetype(c.error.size())).toStdString(), c.error) << result.error.toStdString();
        EXPECT_EQ(result.succeeded(), c.error.empty());
        EXPECT_EQ(result.statusCode, 200);
        if (c.error.starts_with(undecodable)) {
            ASSERT_TRUE(result.undecodableBody.has_value());
            EXPECT_FALSE(result.undecodableBody->isEmpty());
            EXPECT_EQ(result.error.toStdString(), undecodable + result.undecodableBody->toStdString());
        } else {
            EXPECT_FALSE(result.undecodableBody.has_value());
        }
        if (c.error.empty()) {
            EXPECT_EQ(result.body.size(), c.body.size());
            EXPECT_TRUE(result.body == c.body);
        }
        EXPECT_EQ(server.asked, c.asked) << "nothing asked twice";
    }
}

// The proxy the environment names carries a request for a name that resolves nowhere; one for
// this machine goes there directly.
TEST(Fetch, TheEnvironmentsProxyCarriesRequestsForOtherMachines)
{
    LoopbackServer server;
    server.respondOtherwise(httpResponse(200, "OK", "<rss>feed</rss>"));
    testing_support::HttpProxy proxy;
    proxy.route("feed.invalid:80", server.url("/").port());
    const testing_support::ScopedEnvironment variable("http_proxy", proxy.url().toStdString());
    const testing_support::ScopedEnvironment exceptions("no_proxy", "intranet.example");
    struct Case {
        QUrl url;
        QList<QByteArray> proxySees;
    };
    const std::vector<Case> cases{
        {QUrl("http://feed.invalid/zindle.xml"), {"GET http://feed.invalid/zindle.xml HTTP/1.1"}},
        {server.url("/zindle.xml"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url.toString().toStdString());
        const qsizetype before = proxy.requestLines().size();
        const FetchResult result = fetchAndWait(c.url);
        EXPECT_TRUE(result.succeeded()) << result.error.toStdString();
        EXPECT_EQ(result.body, "<rss>feed</rss>");
        EXPECT_EQ(proxy.requestLines().sliced(before), c.proxySees);
        EXPECT_EQ(server.asked.back(), c.url.path().toStdString());
    }
}

TEST(Fetch, ARefusedConnectionEndsWithAnError)
{
    quint16 port = 0;
    {
        QTcpServer closed; // a port that was free a moment ago and has nobody listening now
        ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
        port = closed.serverPort();
    }
    const FetchResult result = fetchAndWait(QUrl(QStringLiteral("http://127.0.0.1:%1/x").arg(port)));
    EXPECT_FALSE(result.succeeded());
    EXPECT_FALSE(result.error.isEmpty());
    EXPECT_EQ(result.statusCode, 0);
    EXPECT_TRUE(result.body.isEmpty());
}

TEST(Fetch, ABodyCutShortIsAnError)
{
    LoopbackServer server;
    server.respond("/cut", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\nonly this");
    const FetchResult result = fetchAndWait(server.url("/cut"));
    EXPECT_FALSE(result.succeeded()) << "a truncated body must not pass for the document";
}

TEST(Fetch, AServerThatNeverAnswersTimesOut)
{
    LoopbackServer server; // knows no path: accepts, reads the request, says nothing
    // Time enough for the request to be sent first, however slow the build and the machine.
    const FetchResult result = fetchAndWait(server.url("/hang"), testing_support::scaledForBuild(std::chrono::seconds(1)));
    EXPECT_EQ(server.asked.size(), 1u);
    EXPECT_EQ(result.error, "the request timed out");
    EXPECT_EQ(result.statusCode, 0);
}

TEST(Fetch, ABodyWithinTheLimitArrivesWhole)
{
    LoopbackServer server;
    const QByteArray body(1000, 'x');
    server.respond("/exact", httpResponse(200, "OK", body));
    const FetchResult exact = fetchAndWait(server.url("/exact"), defaultFetchTimeout, 1000);
    EXPECT_TRUE(exact.succeeded()) << exact.error.toStdString();
    EXPECT_EQ(exact.body, body);

    // The limit holds for the document at the end of redirects too.
    server.respond("/moved", redirectTo("/exact"));
    for (const QString path : {"/exact", "/moved"}) {
        SCOPED_TRACE(path.toStdString());
        const FetchResult over = fetchAndWait(server.url(path), defaultFetchTimeout, 999);
        EXPECT_EQ(over.error.toStdString(), "the response is larger than 999 bytes");
        EXPECT_EQ(over.statusCode, 200);
        EXPECT_TRUE(over.body.isEmpty());
    }
}

// A server on its own thread whose response never ends: it sends as fast as the client reads
// until the client goes away.
class EndlessServer {
public:
    enum class Framing { untilClose, chunked, announcedHuge };

    explicit EndlessServer(Framing framing) : framing_(framing)
    {
        listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        EXPECT_EQ(bind(listener_, reinterpret_cast<sockaddr*>(&address), length), 0);
        EXPECT_EQ(listen(listener_, 4), 0);
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~EndlessServer()
    {
        stop_ = true;
        thread_.join();
        close(listener_);
    }

    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/zindle/zindle.xml").arg(port_)); }
    std::uint64_t bytesSent() const { return sent_; }

private:
    // Waits for events on descriptor, a little at a time so that stop_ is seen.
    bool waitFor(int descriptor, short events) const
    {
        pollfd entry{descriptor, events, 0};
        while (!stop_) {
            if (poll(&entry, 1, 20) > 0)
                return true;
        }
        return false;
    }

    void serve()
    {
        if (!waitFor(listener_, POLLIN))
            return;
        const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        std::string request;
        char buffer[4096];
        while (request.find("\r\n\r\n") == std::string::npos && waitFor(client, POLLIN)) {
            const ssize_t got = recv(client, buffer, sizeof buffer, 0);
            if (got <= 0)
                break;
            request.append(buffer, static_cast<std::size_t>(got));
        }
        std::string header = "HTTP/1.1 200 OK\r\nContent-Type: application/xml\r\n";
        if (framing_ == Framing::chunked)
            header += "Transfer-Encoding: chunked\r\n";
        if (framing_ == Framing::announcedHuge)
            header += "Content-Length: 1099511627776\r\n";
        header += "Connection: close\r\n\r\n";
        std::string piece(16384, '<');
        if (framing_ == Framing::chunked)
            piece = "4000\r\n" + piece + "\r\n";
        const std::string* next = &header;
        while (waitFor(client, POLLOUT)) {
            const ssize_t put = send(client, next->data(), next->size(), MSG_NOSIGNAL);
            if (put <= 0)
                break; // the client went away
            sent_ += static_cast<std::uint64_t>(put);
            if (static_cast<std::size_t>(put) < next->size()) { // the rest of this one first
                partial_ = next->substr(static_cast<std::size_t>(put));
                next = &partial_;
            } else {
                next = &piece;
            }
        }
        close(client);
    }

    Framing framing_;
    int listener_ = -1;
    quint16 port_ = 0;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<std::uint64_t> sent_{0};
    std::string partial_;
};

TEST(Fetch, ABodyThatNeverEndsIsCutOffAtTheLimitAndCostsAboutThat)
{
    constexpr qint64 limit = 4 * 1024 * 1024;
    {
        // The fetch's machinery (libcurl's state, the multi handle) comes up on the first request:
        // before the measurement.
        LoopbackServer warmUp;
        warmUp.respond("/", httpResponse(200, "OK", "ready"));
        EXPECT_TRUE(fetchAndWait(warmUp.url("/")).succeeded());
    }
    for (const auto framing : {EndlessServer::Framing::untilClose, EndlessServer::Framing::chunked,
                               EndlessServer::Framing::announcedHuge}) {
        SCOPED_TRACE(static_cast<int>(framing));
        EndlessServer server(framing);
        const auto resident = [] { return std::int64_t(testing_support::statusBytes("VmRSS").value_or(-1)); };
        const std::int64_t before = resident();
        // The peak the kernel keeps starts again from now; where it cannot be reset, the largest
        // of the samples taken while the transfer runs stands for it.
        const bool peakReset = static_cast<bool>(std::ofstream("/proc/self/clear_refs") << "5");
        std::int64_t sampledPeak = before;
        const FetchResult result = fetchAndWait(server.url(), defaultFetchTimeout, limit,
                                                [&] { sampledPeak = std::max(sampledPeak, resident()); });
        const std::int64_t peak = peakReset ? std::int64_t(testing_support::statusBytes("VmHWM").value_or(-1)) : sampledPeak;

        EXPECT_EQ(result.error.toStdString(), "the response is larger than " + std::to_string(limit) + " bytes");
        EXPECT_EQ(result.statusCode, 200);
        EXPECT_TRUE(result.body.isEmpty());
        if (framing != EndlessServer::Framing::announcedHuge) {
            EXPECT_GT(server.bytesSent(), std::uint64_t(limit)) << "the limit was reached, not a timeout";
        }
        // The body itself and libcurl's buffers: nothing like what was sent. AddressSanitizer
        // keeps freed blocks for a while, so there it is allowed more.
#if defined(__SANITIZE_ADDRESS__)
        constexpr std::int64_t allowed = 8 * limit;
#else
        constexpr std::int64_t allowed = 3 * limit;
#endif
        EXPECT_LT(peak - before, allowed) << "held " << (peak - before) / 1024 << " KiB more";
    }
}

TEST(Fetch, AFetchStartedOnAWorkerCompletesOnTheMainThread)
{
    LoopbackServer server;
    server.respond("/v", httpResponse(200, "OK", "1.2.3"));
    std::optional<FetchResult> result;
    bool onMainThread = false;
    const QUrl url = server.url("/v");
    std::thread([&] {
        fetch(url, [&](FetchResult r) {
            onMainThread = mainQueue::isMainThread();
            result = std::move(r);
        });
    }).join();
    ASSERT_TRUE(runEventLoopUntil([&] { return result.has_value(); }));
    EXPECT_TRUE(onMainThread);
    EXPECT_EQ(result->body, "1.2.3");
}

} // namespace
} // namespace foundation
