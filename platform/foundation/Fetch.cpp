#include "platform/foundation/Fetch.h"

#include "platform/foundation/CurlMulti.h"
#include "platform/foundation/FatalError.h"
#include "platform/foundation/MainQueue.h"

#include <QByteArrayView>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHostAddress>

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace foundation {

namespace {

// The statuses that send a request on to their Location (300 offers choices, 304 answers a
// conditional request, 305 is deprecated: those are responses).
bool isRedirect(int status) { return status == 301 || status == 302 || status == 303 || status == 307 || status == 308; }

// A response that only says the answer is coming (RFC 9110, 15.2). libcurl reads on past it,
// but for one it takes as the answer (a 101 that no upgrade asked for).
bool isInterim(int status) { return status >= 100 && status <= 199; }

// An address as asked, for telling whether it was asked before.
QUrl askedForm(const QUrl& url) { return url.adjusted(QUrl::RemoveFragment | QUrl::NormalizePathSegments); }

// The most room a body is given at once, whatever its limit.
constexpr qint64 largestReservation = 64 * 1024 * 1024;

// A compressed body is taken for a decompression bomb once it has decompressed to more than
// bombSize bytes at more than bombRatio times the bytes that came for it. A feed (4 MiB at
// most) is never one, however well it compresses; a bomb is stopped at a few MiB, whatever it
// would decompress to. Real documents compress far less than a hundredfold.
constexpr qint64 bombSize = 4 * 1024 * 1024;
constexpr qint64 bombRatio = 100;

// The value of header line when it is the header name (case aside), else nothing.
std::optional<QByteArray> headerValue(QByteArrayView line, QByteArrayView name)
{
    if (line.size() <= name.size() || line.at(name.size()) != ':'
        || line.first(name.size()).compare(name, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    return line.sliced(name.size() + 1).trimmed().toByteArray();
}

// One request's state across its hops (main thread). Each hop is a transfer of its own, and
// libcurl follows no redirect itself: each is put to the request's rules before it is asked.
class Transfer : public std::enable_shared_from_this<Transfer> {
public:
    Transfer(std::function<void(FetchResult)> completion, std::chrono::milliseconds timeout, qint64 sizeLimit,
             RedirectCheck redirectCheck)
        : completion_(std::move(completion)), redirectCheck_(std::move(redirectCheck)), deadline_(timeout),
          sizeLimit_(std::clamp<qint64>(sizeLimit, 0, std::numeric_limits<qint64>::max() - 1))
    {
    }

    // Starts the transfer of the next hop.
    void ask(const QUrl& url)
    {
        asked_.push_back(askedForm(url));
        responseBegins_ = true;
        headersEnded_ = false;
        location_.reset();
        identityBody_ = true;
        errorText_[0] = '\0';
        easy_.reset(curl_easy_init());
        if (!easy_)
            fatalError("libcurl could not make a transfer");
        CURL* const easy = easy_.get();
        curl_easy_setopt(easy, CURLOPT_URL, url.toEncoded(QUrl::RemoveFragment).constData());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, ""); // every coding this libcurl decodes
        // The deadline is the whole request's: a server that accepts and then says nothing, or
        // trickles, or redirects slowly, must still end it. Zero would mean none.
        const auto remaining = std::chrono::ceil<std::chrono::milliseconds>(deadline_.remainingTimeAsDuration());
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(std::clamp<std::chrono::milliseconds::rep>(
                                                       remaining.count(), 1, std::numeric_limits<long>::max())));
        // A host-name lookup that never ends must hold up neither the end of its transfer nor the
        // program's: libcurl's lookup thread is left to itself.
        curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        // The proxy is the one the environment names (http_proxy, https_proxy, all_proxy,
        // no_proxy), as libcurl reads it; an https address is tunnelled through it (CONNECT), so
        // its certificate is still verified end to end. A request to this machine never leaves
        // it: a proxy elsewhere would send it, in the clear, to that machine's own.
        if (isThisMachine(url.host()))
            curl_easy_setopt(easy, CURLOPT_PROXY, "");
        // The proxy's answer to CONNECT is no response of the address's.
        curl_easy_setopt(easy, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
        curl_easy_setopt(easy, CURLOPT_USERAGENT, "Mozilla/5.0");
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText_.data());
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::takeHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::takeBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
        CurlMulti::ofTheApplication().add(easy, [self = shared_from_this()](CURLcode result) { self->hopEnded(result); });
    }

private:
    // libcurl's callbacks, main thread (inside the multi handle's work). Returning less than
    // was given ends the hop; what ends it is then said by the request's state.
    static std::size_t takeHeader(char* data, std::size_t, std::size_t size, void* self)
    {
        return static_cast<Transfer*>(self)->headerLine(QByteArrayView(data, qsizetype(size))) ? size : 0;
    }
    static std::size_t takeBody(char* data, std::size_t, std::size_t size, void* self)
    {
        return static_cast<Transfer*>(self)->bodyArrived(QByteArrayView(data, qsizetype(size))) ? size : 0;
    }

    // The status of the response libcurl reads, from its status line on; of the last one read
    // once the hop is over; 0 before any.
    int responseCode() const
    {
        long code = 0;
        curl_easy_getinfo(easy_.get(), CURLINFO_RESPONSE_CODE, &code);
        return static_cast<int>(code);
    }

    // Every header line of every response of the hop, interim ones included (and trailers);
    // false to end the hop.
    bool headerLine(QByteArrayView line)
    {
        if (headersEnded_)
            return true; // trailers
        if (responseBegins_) { // its status line, which libcurl has read
            responseBegins_ = false;
            location_.reset();
            identityBody_ = true;
        } else if (auto location = headerValue(line, "Location"); location && !location_) {
            location_ = std::move(location);
        } else if (const auto coding = headerValue(line, "Content-Encoding")) {
            identityBody_ = coding->isEmpty() || coding->compare("identity", Qt::CaseInsensitive) == 0;
        } else if (line.trimmed().isEmpty()) {
            if (!isInterim(responseCode()))
                return headersAreIn();
            // Taken for an interim answer until libcurl shows it took it as the answer: by its
            // body, or by ending the hop there.
            responseBegins_ = true;
        }
        return true;
    }

    // A redirect is followed, or the request ended, as soon as its headers are in: its body is
    // never read. A body announced too large is refused before it arrives.
    bool headersAreIn()
    {
        headersEnded_ = true;
        if (isRedirect(responseCode()))
            return false; // hopEnded follows it or not, outside libcurl's callbacks
        curl_off_t length = -1;
        curl_easy_getinfo(easy_.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        if (identityBody_ && length > sizeLimit_)
            return refuse();
        return true;
    }

    // The decoded body as it arrives; false once it is too large or a bomb.
    bool bodyArrived(QByteArrayView data)
    {
        if (!headersEnded_ && !headersAreIn()) // libcurl took a 1xx for the answer
            return false;
        // Room for all the limit allows, at once: pages not written cost no memory, and a body
        // that grows never exists twice while it is moved.
        if (body_.capacity() == 0)
            body_.reserve(std::min(sizeLimit_ + 1, largestReservation));
        decoded_ += data.size();
        if (!identityBody_ && decoded_ > bombSize) {
            curl_off_t received = 0; // the body's bytes as they came, before decoding
            curl_easy_getinfo(easy_.get(), CURLINFO_SIZE_DOWNLOAD_T, &received);
            if (decoded_ / bombRatio > received) {
                bomb_ = true;
                body_ = QByteArray();
                return false;
            }
        }
        body_ += data.first(std::min<qint64>(data.size(), sizeLimit_ + 1 - body_.size()));
        return body_.size() <= sizeLimit_ || refuse();
    }

    bool refuse()
    {
        tooLarge_ = true;
        body_ = QByteArray(); // its memory goes now, not with the request
        return false;
    }

    // Main thread, from the event loop.
    void hopEnded(CURLcode result)
    {
        if (isRedirect(responseCode()) && result != CURLE_OPERATION_TIMEDOUT) {
            if (const std::optional<QUrl> target = redirectTarget()) {
                ask(*target);
                return;
            }
        }
        finish(result);
    }

    // Where the hop's redirect leads when the request follows it; else nothing, and why not is
    // in the request's state.
    std::optional<QUrl> redirectTarget()
    {
        // libcurl refuses a header line over 100 KiB, and ends the hop before its headers end.
        const QByteArray location = headersEnded_ ? location_.value_or(QByteArray()) : QByteArray();
        const QUrl target = asked_.back().resolved(QUrl::fromEncoded(location));
        if (static_cast<int>(asked_.size()) > maxRedirects)
            tooManyRedirects_ = true;
        else if (location.size() > maxRedirectAddressLength)
            redirectProblem_ = QStringLiteral("the redirect's address is longer than %1 bytes").arg(maxRedirectAddressLength);
        else if (location.isEmpty() || !target.isValid())
            redirectProblem_ = QStringLiteral("the redirect gives no address that can be read");
        else if (std::find(asked_.begin(), asked_.end(), askedForm(target)) != asked_.end())
            tooManyRedirects_ = true; // a loop: it would go on for ever
        else if (const QString reason = refusal(target); !reason.isEmpty())
            refusedRedirect_ = RefusedRedirect{target, reason};
        else
            return target;
        return std::nullopt;
    }

    // Why the request may not follow a redirect to target, or empty when it may.
    QString refusal(const QUrl& target) const
    {
        const QString scheme = target.scheme();
        if ((scheme != QLatin1String("http") && scheme != QLatin1String("https")) || target.host().isEmpty())
            return QStringLiteral("is not an http or https address");
        if (asked_.back().scheme() == QLatin1String("https") && scheme != QLatin1String("https"))
            return QStringLiteral("goes from https down to %1").arg(scheme);
        return redirectCheck_ ? redirectCheck_(target) : QString();
    }

    // What libcurl says went wrong: its details when it gave them.
    QString curlError(CURLcode result) const
    {
        const QString details = QString::fromUtf8(errorText_.data()).trimmed();
        return details.isEmpty() ? QString::fromUtf8(curl_easy_strerror(result)) : details;
    }

    void finish(CURLcode result)
    {
        FetchResult fetched;
        // A 1xx is no answer unless libcurl took it for one: its body came, or the hop ended
        // well after it.
        const int status = responseCode();
        fetched.statusCode = isInterim(status) && !headersEnded_ && result != CURLE_OK ? 0 : status;
        const bool timedOut = result == CURLE_OPERATION_TIMEDOUT;
        if (refusedRedirect_)
            fetched.error = QStringLiteral("the redirect to \u201c%1\u201d was refused: it %2")
                                .arg(refusedRedirect_->target.toString(QUrl::FullyEncoded), refusedRedirect_->reason);
        else if (tooManyRedirects_)
            fetched.error = QStringLiteral("the request was redirected too many times");
        else if (!redirectProblem_.isEmpty())
            fetched.error = redirectProblem_;
        else if (tooLarge_)
            fetched.error = QStringLiteral("the response is larger than %1 bytes").arg(sizeLimit_);
        else if (bomb_)
            fetched.undecodableBody = QStringLiteral("it would decompress to far more than was sent");
        else if (timedOut)
            fetched.error = QStringLiteral("the request timed out");
        else if (result == CURLE_BAD_CONTENT_ENCODING)
            fetched.undecodableBody = curlError(result);
        else if (result != CURLE_OK)
            fetched.error = curlError(result);
        if (fetched.undecodableBody)
            fetched.error = QStringLiteral("the compressed body could not be read: %1").arg(*fetched.undecodableBody);
        // A part is no document, and neither is a redirect's body.
        if (!tooLarge_ && !bomb_ && !timedOut && !tooManyRedirects_ && redirectProblem_.isEmpty() && !refusedRedirect_) {
            body_.squeeze();
            fetched.body = std::move(body_);
        }
        fetched.refusedRedirect = std::move(refusedRedirect_);
        fetched.tooManyRedirects = tooManyRedirects_;
        if (completion_)
            std::exchange(completion_, {})(std::move(fetched));
    }

    std::function<void(FetchResult)> completion_;
    RedirectCheck redirectCheck_;
    QDeadlineTimer deadline_;
    qint64 sizeLimit_;
    // Every address asked, the first and each redirect followed, as askedForm gives it.
    std::vector<QUrl> asked_;
    // The hop under way, or the last one.
    CurlEasy easy_;
    std::array<char, CURL_ERROR_SIZE> errorText_{};
    bool responseBegins_ = true;  // the next header line is a response's status line
    bool headersEnded_ = false;   // the hop's final response's headers are all in
    std::optional<QByteArray> location_;
    bool identityBody_ = true;    // the body comes as it is, not compressed
    QByteArray body_;
    qint64 decoded_ = 0;
    bool tooLarge_ = false;
    bool bomb_ = false;
    bool tooManyRedirects_ = false;
    QString redirectProblem_; // why a redirect's address could not be followed
    std::optional<RefusedRedirect> refusedRedirect_;
};

// Main thread.
void startFetch(const QUrl& url, std::function<void(FetchResult)> completion, std::chrono::milliseconds timeout,
                qint64 sizeLimit, RedirectCheck redirectCheck)
{
    std::make_shared<Transfer>(std::move(completion), timeout, sizeLimit, std::move(redirectCheck))->ask(url);
}

} // namespace

bool isThisMachine(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

void fetch(const QUrl& url, std::function<void(FetchResult)> completion, std::chrono::milliseconds timeout,
           qint64 sizeLimit, RedirectCheck redirectCheck)
{
    if (mainQueue::isMainThread() && QCoreApplication::instance()) {
        startFetch(url, std::move(completion), timeout, sizeLimit, std::move(redirectCheck));
        return;
    }
    mainQueue::async([url, completion = std::move(completion), timeout, sizeLimit,
                      redirectCheck = std::move(redirectCheck)]() mutable {
        startFetch(url, std::move(completion), timeout, sizeLimit, std::move(redirectCheck));
    });
}

bool hostLookupMayBeRunning() { return CurlMulti::lookupMayBeRunning(); }

} // namespace foundation
