#include "platform/foundation/CurlMulti.h"

#include "platform/foundation/FatalError.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>

#include <algorithm>
#include <climits>
#include <utility>

namespace foundation {

namespace {

QPointer<CurlMulti>& multiOfTheApplication()
{
    static QPointer<CurlMulti> multi;
    return multi;
}

// A multi handle with transfers under way cannot wait for the application's children to go:
// their callbacks would reach what the application already tore down. It goes just before,
// with its transfers (their ends are not reported).
void deleteCurlMulti() { delete multiOfTheApplication().data(); }

// Stops watching: the notifier may be the one whose signal is being handled, so it goes later
// (or with its parent, the multi handle).
void retire(QSocketNotifier*& notifier)
{
    if (!notifier)
        return;
    notifier->setEnabled(false);
    notifier->deleteLater();
    notifier = nullptr;
}

// Set once a transfer went before its host-name lookup ended (CURLOPT_QUICK_EXIT lets the
// lookup's thread run on by itself, and nothing tells when it ends).
bool lookupLetRun = false;

// Whether easy has not got past its host-name lookup: libcurl notes the lookup's end before it
// connects (at once for an address such as 127.0.0.1, or a name it knows already).
bool lookupUnfinished(CURL* easy)
{
    curl_off_t lookedUp = 0;
    return curl_easy_getinfo(easy, CURLINFO_NAMELOOKUP_TIME_T, &lookedUp) != CURLE_OK || lookedUp == 0;
}

} // namespace

CurlMulti& CurlMulti::ofTheApplication()
{
    QPointer<CurlMulti>& multi = multiOfTheApplication();
    if (!multi || multi->parent() != QCoreApplication::instance()) {
        // Thread-safe in this libcurl ("threadsafe" among its features), and made once.
        static const CURLcode initialised = curl_global_init(CURL_GLOBAL_DEFAULT);
        if (initialised != CURLE_OK)
            fatalError(std::string("libcurl could not start: ") + curl_easy_strerror(initialised));
        multi = new CurlMulti;
        qAddPostRoutine(deleteCurlMulti); // the application runs it once, as it goes
    }
    return *multi;
}

CurlMulti::CurlMulti() : QObject(QCoreApplication::instance()), multi_(curl_multi_init())
{
    if (!multi_)
        fatalError("libcurl could not make a multi handle");
    setObjectName(QLatin1String(objectNameOfTheApplications));
    curl_multi_setopt(multi_, CURLMOPT_SOCKETFUNCTION, &CurlMulti::watchSocket);
    curl_multi_setopt(multi_, CURLMOPT_SOCKETDATA, this);
    curl_multi_setopt(multi_, CURLMOPT_TIMERFUNCTION, &CurlMulti::scheduleTimeout);
    curl_multi_setopt(multi_, CURLMOPT_TIMERDATA, this);
    timeout_.setSingleShot(true);
    connect(&timeout_, &QTimer::timeout, this, [this] { act(CURL_SOCKET_TIMEOUT, 0); });
}

CurlMulti::~CurlMulti()
{
    lookupLetRun = lookupLetRun || lookingUp();
    for (const auto& [easy, done] : transfers_)
        curl_multi_remove_handle(multi_, easy);
    // The transfers' owners may go with their done: only once libcurl let go of them.
    std::exchange(transfers_, {}).clear();
    curl_multi_cleanup(multi_);
}

void CurlMulti::add(CURL* easy, std::function<void(CURLcode)> done)
{
    transfers_.emplace(easy, std::move(done));
    if (const CURLMcode added = curl_multi_add_handle(multi_, easy); added != CURLM_OK)
        fatalError(std::string("libcurl could not start a transfer: ") + curl_multi_strerror(added));
}

int CurlMulti::watchSocket(CURL*, curl_socket_t socket, int what, void* self, void*)
{
    auto& multi = *static_cast<CurlMulti*>(self);
    Watch& watch = multi.watches_[socket];
    const bool reading = what == CURL_POLL_IN || what == CURL_POLL_INOUT;
    const bool writing = what == CURL_POLL_OUT || what == CURL_POLL_INOUT;
    const auto watchFor = [&](QSocketNotifier*& notifier, bool wanted, QSocketNotifier::Type type, int event) {
        if (!wanted) {
            retire(notifier);
            return;
        }
        if (notifier)
            return;
        notifier = new QSocketNotifier(socket, type, &multi);
        connect(notifier, &QSocketNotifier::activated, &multi, [&multi, socket, event] { multi.act(socket, event); });
    };
    watchFor(watch.read, reading, QSocketNotifier::Read, CURL_CSELECT_IN);
    watchFor(watch.write, writing, QSocketNotifier::Write, CURL_CSELECT_OUT);
    if (!watch.read && !watch.write)
        multi.watches_.erase(socket); // CURL_POLL_REMOVE: libcurl is about to close it
    return 0;
}

int CurlMulti::scheduleTimeout(CURLM*, long milliseconds, void* self)
{
    auto& multi = *static_cast<CurlMulti*>(self);
    if (milliseconds < 0)
        multi.timeout_.stop();
    else
        multi.timeout_.start(static_cast<int>(std::min<long>(milliseconds, INT_MAX)));
    return 0;
}

void CurlMulti::act(curl_socket_t socket, int events)
{
    int running = 0;
    curl_multi_socket_action(multi_, socket, events, &running);
    reportEnded();
}

void CurlMulti::reportEnded()
{
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        CURL* const easy = message->easy_handle;
        const CURLcode result = message->data.result; // message goes with the handle's removal
        const auto found = transfers_.find(easy);
        if (found == transfers_.end())
            continue;
        // A lookup that failed has ended; one cut short (by the transfer's timeout) runs on.
        if (result != CURLE_COULDNT_RESOLVE_HOST && result != CURLE_COULDNT_RESOLVE_PROXY && lookupUnfinished(easy))
            lookupLetRun = true;
        auto done = std::move(found->second);
        transfers_.erase(found);
        curl_multi_remove_handle(multi_, easy);
        done(result);
    }
}

bool CurlMulti::lookupMayBeRunning()
{
    const CurlMulti* const multi = multiOfTheApplication().data();
    return lookupLetRun || (multi && multi->lookingUp());
}

bool CurlMulti::lookingUp() const
{
    return std::any_of(transfers_.begin(), transfers_.end(), [](const auto& transfer) { return lookupUnfinished(transfer.first); });
}

} // namespace foundation
