#pragma once

#include <QObject>
#include <QTimer>

#include <curl/curl.h>

#include <functional>
#include <map>
#include <memory>

class QSocketNotifier;

namespace foundation {

/// A libcurl easy handle, cleaned up when it goes.
struct CurlEasyCleanup {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
using CurlEasy = std::unique_ptr<CURL, CurlEasyCleanup>;

/// The application's libcurl multi handle, driven by the main thread's event loop: a socket
/// notifier for each socket libcurl watches, and one single-shot timer for the timeout it asks
/// for, so every transfer's callbacks run on the main thread, between events.
///
/// It is a child of the application object and goes just before it (a post routine), with the
/// transfers still under way: their ends are never reported. A later application object gets
/// a multi handle of its own. Main thread only.
class CurlMulti : public QObject {
public:
    /// The objectName of the application's multi handle, which a test can look for.
    static constexpr const char* objectNameOfTheApplications = "foundation::CurlMulti";

    /// The application's, made on first use (libcurl's global state with it). Main thread, with a
    /// QCoreApplication.
    static CurlMulti& ofTheApplication();

    ~CurlMulti() override;
    CurlMulti(const CurlMulti&) = delete;
    CurlMulti& operator=(const CurlMulti&) = delete;

    /// Starts easy's transfer; done is called with its result once it ends, from the event loop
    /// (never inside add, nor inside any of libcurl's callbacks), unless this goes first. done
    /// may own easy: it goes only once libcurl let go of easy.
    void add(CURL* easy, std::function<void(CURLcode)> done);

    /// Whether a host-name lookup may still be running on a thread of libcurl's: a transfer
    /// under way has not finished its own, or one ended or went (with its multi handle) before
    /// its lookup did. Such a lookup cannot be stopped; libcurl lets its thread run on, unseen,
    /// until the name server answers or the resolver gives up, so once true this stays true.
    /// Main thread.
    static bool lookupMayBeRunning();

private:
    CurlMulti();

    // libcurl's callbacks, called inside curl_multi_socket_action or curl_multi_add_handle.
    static int watchSocket(CURL* easy, curl_socket_t socket, int what, void* self, void* socketData);
    static int scheduleTimeout(CURLM* multi, long milliseconds, void* self);

    // Tells libcurl of activity on socket (CURL_SOCKET_TIMEOUT: its timeout), then reports the
    // transfers that ended.
    void act(curl_socket_t socket, int events);
    void reportEnded();
    bool lookingUp() const;

    // The notifiers of a socket, children of this; null where libcurl does not wait for that.
    struct Watch {
        QSocketNotifier* read = nullptr;
        QSocketNotifier* write = nullptr;
    };

    CURLM* multi_;
    QTimer timeout_;
    std::map<curl_socket_t, Watch> watches_;
    std::map<CURL*, std::function<void(CURLcode)>> transfers_;
};

} // namespace foundation
