/*
 * Runs one update check at a time on the main thread. checkForUpdates checks that the updater was
 * started and that the feed address is usable, opens a numbered session and fetches the feed.
 * finish turns fetch failures into errors and hands the body to a worker, which parses it and
 * prepares the notes of a newer release. The cancel callback, the fetch reply and the worker reply
 * each compare their session number with session_ and hold a weak pointer to alive_, so that a
 * result from a cancelled or replaced check, or one arriving after the updater is gone, is
 * dropped.
 */
#include "platform/update/Updater.h"

#include "platform/update/Appcast.h"
#include "platform/update/FeedAddress.h"
#include "platform/update/FeedFetch.h"
#include "platform/update/ReleaseNotes.h"
#include "platform/update/UpdaterDelegate.h"
#include "platform/update/VersionWeight.h"

#include "platform/foundation/GlobalQueue.h"
#include "platform/foundation/MainQueue.h"

#include <QCoreApplication>

#include <source_location>

namespace update {

namespace {

void requireMainThread(std::source_location where = std::source_location::current())
{
    foundation::mainQueue::requireMainThread("the updater is used off the main thread", where);
}

// What a feed says to a host of a given version weight: a newer release with its notes ready to
// show, nothing newer, or why it cannot be read.
struct FeedReading {
    QString error;
    std::optional<AppcastItem> newer;
    std::optional<ReleaseNotes> notes;
};

// Any thread.
FeedReading readFeed(const QByteArray& body, std::int64_t hostWeight)
{
    try {
        const Appcast appcast = Appcast::parse(body);
        const AppcastItem* newest = appcast.newestItem();
        // A feed with no items, or whose newest version weighs no more than the host's, reports
        // nothing newer; equal weights count as up to date.
        if (!newest || convertVersionToWeight(newest->displayVersionString().toStdString()) <= hostWeight)
            return {};
        // The notes are reduced here, on the worker, because that takes time in proportion to the
        // description's length.
        return {{}, *newest, ReleaseNotes::fromDescription(newest->itemDescription)};
    } catch (const AppcastError& appcastError) {
        return {QStringLiteral("The update feed could not be read: %1.").arg(QString::fromStdString(appcastError.what())),
                {}, {}};
    }
}

} // namespace

Updater::Updater(foundation::Bundle hostBundle, UserDriver& userDriver, UpdaterDelegate* delegate)
    : hostBundle_(std::move(hostBundle)), userDriver_(userDriver), delegate_(delegate)
{
    requireMainThread();
}

Updater::~Updater() = default;

void Updater::startUpdater()
{
    requireMainThread();
    started_ = true;
}

HostDescription Updater::host() const
{
    QString name = hostBundle_.infoString(QStringLiteral("CFBundleName"));
    if (name.isEmpty())
        name = QCoreApplication::applicationName();
    QString version = hostBundle_.shortVersionString();
    if (version.isEmpty())
        version = QStringLiteral("Unknown");
    return {name, version};
}

QUrl Updater::feedURL(QString* error) const
{
    const QString text = delegate_ ? delegate_->feedURLString(*this).trimmed() : QString();
    const QUrl url(text, QUrl::StrictMode);
    QString problem;
    if (text.isEmpty()) {
        const QString refusal = delegate_ ? delegate_->feedURLRefusal(*this) : QString();
        problem = refusal.isEmpty() ? QStringLiteral("No update feed is set for this application.") : refusal + '.';
    } else if (const QString why = feedAddressProblem(url); !why.isEmpty()) {
        problem = QStringLiteral("The update feed address \u201c%1\u201d %2.").arg(text, why);
    }
    if (error)
        *error = problem;
    // An empty URL signals failure, with the reason put in *error when one is asked for;
    // checkForUpdates tests isEmpty, not the error.
    return problem.isEmpty() ? url : QUrl();
}

void Updater::checkForUpdates()
{
    requireMainThread();
    // Asking again while a session runs only brings its window forward, so no second fetch starts.
    if (session_) {
        userDriver_.showUpdateInFocus();
        return;
    }
    const HostDescription host = this->host();
    if (!started_) {
        userDriver_.showUpdaterError(host, QStringLiteral("The updater has not been started."));
        return;
    }
    QString error;
    const QUrl url = feedURL(&error);
    if (url.isEmpty()) {
        userDriver_.showUpdaterError(host, error);
        return;
    }

    // Each check gets a fresh number, and the callbacks compare it with session_, so a reply from
    // a cancelled check, or a cancel after the check has ended, changes nothing.
    const std::uint64_t session = ++lastSession_;
    session_ = session;
    userDriver_.showCheckStarted(host, [this, session, alive = std::weak_ptr<bool>(alive_)] {
        // Cancelling does not stop the fetch; it only forgets the session, and finish then drops
        // the reply.
        if (!alive.expired() && session_ == session)
            session_.reset();
    });
    fetchFeed(url,
              [this, session, alive = std::weak_ptr<bool>(alive_)](foundation::FetchResult result) {
                  // An expired pointer means the updater is gone, so this is never touched then.
                  if (!alive.expired())
                      finish(session, std::move(result));
              },
              feedTimeout_);
}

void Updater::finish(std::uint64_t session, foundation::FetchResult result)
{
    // A check the user cancelled (or one that a later check replaced) tells nothing.
    if (session_ != session)
        return;
    const HostDescription host = this->host();
    const auto fail = [&](const QString& message) {
        session_.reset();
        userDriver_.showUpdaterError(host, message);
    };
    // The fetch's failures are tested in this order, the first that applies becomes the error, and
    // each one ends the session through fail.
    if (result.refusedRedirect) {
        QString message = redirectRefusal(*result.refusedRedirect) + u'.';
        // The refusal is worded to run on inside a sentence; upper-casing its first character lets
        // it stand alone as the message.
        message[0] = message[0].toUpper();
        fail(message);
        return;
    }
    if (result.tooManyRedirects) {
        fail(QStringLiteral("The update feed redirected too many times."));
        return;
    }
    if (result.undecodableBody) {
        fail(QStringLiteral("The update feed's compressed body could not be read: %1.").arg(*result.undecodableBody));
        return;
    }
    if (!result.succeeded()) {
        fail(QStringLiteral("The update feed could not be fetched: %1.").arg(result.error));
        return;
    }
    if (result.statusCode < 200 || result.statusCode > 299) {
        fail(QStringLiteral("The update server answered with HTTP status %1 instead of the feed.").arg(result.statusCode));
        return;
    }
    // A feed is the network's: it is read, and the notes of a newer release made ready to show,
    // on a worker, so that no feed holds the main thread. The check runs on (and may be
    // cancelled) meanwhile.
    foundation::globalQueue::async<FeedReading>(
        [body = std::move(result.body), hostWeight = convertVersionToWeight(host.version.toStdString())] {
            // The worker gets only the body and the host's weight, both captured before the call,
            // so it needs nothing from the updater.
            return readFeed(body, hostWeight);
        },
        [this, session, alive = std::weak_ptr<bool>(alive_)](FeedReading reading) {
            if (alive.expired() || session_ != session)
                return;
            session_.reset();
            const HostDescription checked = this->host();
            if (!reading.error.isEmpty())
                userDriver_.showUpdaterError(checked, reading.error);
            else if (reading.newer)
                userDriver_.showUpdateFound(checked, *reading.newer, *reading.notes);
            else
                userDriver_.showUpdateNotFound(checked);
        });
}

} // namespace update
