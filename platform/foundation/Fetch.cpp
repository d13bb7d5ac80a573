#include "platform/foundation/Fetch.h"

#include "platform/foundation/MainQueue.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <functional>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace foundation {

namespace {

QPointer<QNetworkAccessManager>& managerOfTheApplication()
{
    static QPointer<QNetworkAccessManager> manager;
    return manager;
}

// A manager with a request under way cannot be torn down with the application's children: by
// then Qt's host-lookup service may be gone (a reply still resolving its host crashes the
// program on its way out) and its network thread finds no event loop, so its state is never
// freed. It goes just before, with its requests (their completions are not called).
void deleteNetworkAccessManager() { delete managerOfTheApplication().data(); }

// Main thread. One manager for the application, owned by it (a later application object gets
// its own).
QNetworkAccessManager& networkAccessManager()
{
    QPointer<QNetworkAccessManager>& manager = managerOfTheApplication();
    if (!manager || manager->parent() != QCoreApplication::instance()) {
        manager = new QNetworkAccessManager(QCoreApplication::instance());
        qAddPostRoutine(deleteNetworkAccessManager); // the application runs it once, as it goes
    }
    return *manager;
}

// Qt reports an HTTP error status as an error of the reply; for us a response that arrived is
// a response, whatever its status. The same codes also stand for faults of a response whose
// status is fine (a body that cannot be decompressed is an "unknown content error" of a 200),
// so only a status outside 2xx makes one a status. Broken transfers stay errors.
bool isErrorOfStatus(QNetworkReply::NetworkError error, int status)
{
    const int code = static_cast<int>(error);
    const bool statusCode = (code >= QNetworkReply::ContentAccessDenied && code <= QNetworkReply::UnknownContentError)
                            || code == QNetworkReply::ProtocolInvalidOperationError
                            || (code >= QNetworkReply::InternalServerError && code <= QNetworkReply::UnknownServerError);
    return statusCode && status != 0 && (status < 200 || status > 299);
}

// A response that only says the answer is coming (RFC 9110, 15.2). Qt passes over 100 Continue
// alone and takes any other for the final answer, whose body it then never reads.
bool isInterim(int status) { return status >= 102 && status <= 199; }

// The statuses that send a request on to their Location (300 offers choices, 304 answers a
// conditional request, 305 is deprecated: those are responses).
bool isRedirect(int status) { return status == 301 || status == 302 || status == 303 || status == 307 || status == 308; }

int statusOf(const QNetworkReply* reply)
{
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    return status.isValid() ? status.toInt() : 0;
}

// An address as asked, for telling whether it was asked before.
QUrl askedForm(const QUrl& url) { return url.adjusted(QUrl::RemoveFragment | QUrl::NormalizePathSegments); }

// How much of a body Qt may hold before we take it: we take it on every arrival, so this only
// bounds what piles up between two.
constexpr qint64 replyBufferSize = 64 * 1024;
// The most room a body is given at once, whatever its limit.
constexpr qint64 largestReservation = 64 * 1024 * 1024;

// One request's state across its hops, shared by the handlers of the hop under way (main
// thread). Each hop is a request of its own: Qt 6.4's following of redirects re-sent requests on
// chains of two hops or more and could end with an empty response of status 100.
class Transfer : public std::enable_shared_from_this<Transfer> {
public:
    Transfer(std::function<void(FetchResult)> completion, std::chrono::milliseconds timeout, qint64 sizeLimit,
             RedirectCheck redirectCheck)
        : completion_(std::move(completion)), redirectCheck_(std::move(redirectCheck)), deadline_(timeout),
          sizeLimit_(std::clamp<qint64>(sizeLimit, 0, std::numeric_limits<qint64>::max() - 1))
    {
    }

    // Sends the request of the next hop. Its handlers act only while it is the hop under way.
    void ask(const QUrl& url)
    {
        asked_.push_back(askedForm(url));
        QNetworkRequest request(url);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        QNetworkReply* reply = networkAccessManager().get(request);
        reply_ = reply;
        reply->setReadBufferSize(replyBufferSize);
        const auto under = [self = shared_from_this(), reply](void (Transfer::*handler)()) {
            return [self, reply, handler] {
                if (self->reply_ == reply)
                    std::invoke(handler, *self);
            };
        };

        // The deadline is the whole request's: a server that accepts and then says nothing, or
        // trickles, or redirects slowly, must still end it.
        auto* timer = new QTimer(reply);
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, reply, under(&Transfer::timeOut));
        const auto remaining = std::chrono::ceil<std::chrono::milliseconds>(deadline_.remainingTimeAsDuration());
        timer->start(std::min(remaining, std::chrono::milliseconds(std::numeric_limits<int>::max())));

        QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, under(&Transfer::headersArrived));
        QObject::connect(reply, &QNetworkReply::readyRead, reply, under(&Transfer::take));
        QObject::connect(reply, &QNetworkReply::errorOccurred, reply, under(&Transfer::failed));
        QObject::connect(reply, &QNetworkReply::finished, reply, under(&Transfer::finish));
    }

private:
    void timeOut()
    {
        timedOut_ = true;
        reply_->abort();
    }

    // A redirect is followed, or the request ended, as soon as its headers are in: its body is
    // never read. A body announced too large is refused before it arrives.
    void headersArrived()
    {
        if (isRedirect(statusOf(reply_))) {
            redirect();
            return;
        }
        const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
        if (!tooLarge_ && length.isValid() && length.toLongLong() > sizeLimit_)
            refuse();
    }

    // An error ends the hop at once: Qt 6.4 reports a body it cannot decompress but never
    // finishes its reply when its read buffer is bounded. A status (404 ...) is a response whose
    // body is still to come.
    void failed()
    {
        if (!isErrorOfStatus(reply_->error(), statusOf(reply_)))
            finish();
    }

    void redirect()
    {
        QNetworkReply* const reply = reply_;
        const QByteArray location = reply->rawHeader("Location");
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
        if (tooManyRedirects_ || !redirectProblem_.isEmpty() || refusedRedirect_) {
            reply->abort(); // ends the request, through finish
            return;
        }
        reply_ = nullptr; // its end is no longer the request's
        reply->abort();
        reply->deleteLater();
        ask(target);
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

    // Moves what has arrived into body; past the limit, ends the request.
    void take()
    {
        // Room for all the limit allows, at once: pages not written cost no memory, and a body
        // that grows never exists twice while it is moved.
        if (body_.capacity() == 0 && reply_->bytesAvailable() > 0)
            body_.reserve(std::min(sizeLimit_ + 1, largestReservation));
        while (!tooLarge_ && reply_->bytesAvailable() > 0) {
            body_ += reply_->read(std::min(reply_->bytesAvailable(), sizeLimit_ + 1 - body_.size()));
            if (body_.size() > sizeLimit_)
                refuse();
        }
    }

    void refuse()
    {
        tooLarge_ = true;
        body_ = QByteArray(); // its memory goes now, not with the reply
        reply_->abort();
    }

    void finish()
    {
        FetchResult result;
        result.statusCode = statusOf(reply_);
        const QNetworkReply::NetworkError error = reply_->error();
        const bool ofStatus = isErrorOfStatus(error, result.statusCode);
        if (reply_->isOpen() && (error == QNetworkReply::NoError || ofStatus)) // an aborted reply is closed
            take();
        // Taking may end the request (a body over the limit): what ends the reply then is ours.
        if (!reply_)
            return;
        if (refusedRedirect_)
            result.error = QStringLiteral("the redirect to \u201c%1\u201d was refused: it %2")
                               .arg(refusedRedirect_->target.toString(), refusedRedirect_->reason);
        else if (tooManyRedirects_)
            result.error = QStringLiteral("the request was redirected too many times");
        else if (!redirectProblem_.isEmpty())
            result.error = redirectProblem_;
        else if (tooLarge_)
            result.error = QStringLiteral("the response is larger than %1 bytes").arg(sizeLimit_);
        else if (timedOut_)
            result.error = QStringLiteral("the request timed out");
        else if (error == QNetworkReply::UnknownContentError && !ofStatus) {
            // Qt 6.4 leaves its reason out: "Decompression failed: ".
            QString reason = reply_->errorString().trimmed();
            if (reason.endsWith(u':'))
                reason.chop(1);
            result.error = QStringLiteral("the compressed body could not be read: %1").arg(reason);
            result.undecodableBody = std::move(reason);
        } else if (error != QNetworkReply::NoError && !ofStatus)
            result.error = reply_->errorString();
        else if (isInterim(result.statusCode))
            result.error = QStringLiteral("the server sent an interim answer (HTTP status %1), which cannot be read past")
                               .arg(result.statusCode);
        // A part is no document, and neither is a redirect's body.
        if (!tooLarge_ && !timedOut_ && !tooManyRedirects_ && redirectProblem_.isEmpty() && !refusedRedirect_) {
            body_.squeeze();
            result.body = std::move(body_);
        }
        result.refusedRedirect = std::move(refusedRedirect_);
        result.tooManyRedirects = tooManyRedirects_;
        std::exchange(reply_, nullptr)->deleteLater();
        if (completion_)
            std::exchange(completion_, {})(std::move(result));
    }

    std::function<void(FetchResult)> completion_;
    RedirectCheck redirectCheck_;
    QDeadlineTimer deadline_;
    qint64 sizeLimit_;
    // Every address asked, the first and each redirect followed, as askedForm gives it.
    std::vector<QUrl> asked_;
    // The hop under way; null once the request has ended.
    QNetworkReply* reply_ = nullptr;
    QByteArray body_;
    bool timedOut_ = false;
    bool tooLarge_ = false;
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

} // namespace foundation
