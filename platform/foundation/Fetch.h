#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>

namespace foundation {

/// A redirect that a request did not follow.
struct RefusedRedirect {
    /// Where it led.
    QUrl target;
    /// Why it was not followed, in words that read after the address ("is not https and not
    /// on this machine").
    QString reason;
};

/// What a GET brought back.
struct FetchResult {
    /// The response body (also for an HTTP error status such as 404).
    QByteArray body;
    /// The status libcurl read for the answer, whatever the spacing or case of its status line
    /// (a 101 no upgrade asked for is one); 0 when no answer arrived.
    int statusCode = 0;
    /// Empty when a response arrived, whatever its status; else why none did (refused
    /// connection, unknown host, TLS failure, timeout, a redirect not followed ...).
    QString error;
    /// Set when the request ended at a redirect it did not follow (error then says so too).
    std::optional<RefusedRedirect> refusedRedirect;
    /// Set when the request ended because it was redirected more than maxRedirects times, or
    /// back to an address it had asked already (error then says so too).
    bool tooManyRedirects = false;
    /// Why the body could not be read, when it came compressed and could not be decompressed (in
    /// libcurl's words), or would decompress to far more than it was ("it would decompress to
    /// far more than was sent"). error then says "the compressed body could not be read: <why>".
    std::optional<QString> undecodableBody;

    bool succeeded() const { return error.isEmpty(); }
};

/// Whether a request may follow a redirect to target: empty when it may, otherwise why not,
/// in words that read after the address. Main thread.
using RedirectCheck = std::function<QString(const QUrl& target)>;

/// How long a request may take in all, redirects included, before it ends with an error.
inline constexpr std::chrono::milliseconds defaultFetchTimeout{15'000};

/// The largest body a request takes unless its caller says otherwise, in bytes.
inline constexpr qint64 defaultFetchSizeLimit = 16 * 1024 * 1024;

/// The most redirects a request follows.
inline constexpr int maxRedirects = 10;

/// The longest redirect address (its Location, as sent) a request follows, in bytes.
inline constexpr qsizetype maxRedirectAddressLength = 8 * 1024;

/// Whether host names this machine: localhost or a loopback address (127.0.0.0/8, ::1). A
/// request there never leaves it, so none goes through a proxy. Any thread.
bool isThisMachine(const QString& host);

/// An asynchronous HTTP(S) GET, on libcurl driven by the main thread's event loop. Redirects
/// (301, 302, 303, 307, 308) are followed by a fresh GET to the address they name, resolved
/// against the address that answered; each address is asked at most once. A redirect is
/// followed only to an http or https address, never from https down to http, and only where
/// redirectCheck (when given) accepts: the first one refused ends the request at once, nothing
/// sent to its address, with refusedRedirect set and the error "the redirect to “<target>” was
/// refused: it <reason>", the target fully encoded (non-ASCII and controls percent-encoded, so
/// that it reads as what it is). More than maxRedirects redirects, or one back to an address
/// asked already, end it with tooManyRedirects set and the error "the request was redirected
/// too many times"; a redirect without an address that can be read (none, or one on a header
/// line over the 100 KiB libcurl reads) ends it with "the redirect gives no address that can be
/// read", and one longer than maxRedirectAddressLength with "the redirect's address is longer
/// than <length> bytes". Only the last response's body is read. Interim responses (1xx) are
/// passed over, before a redirect too: the final response is the answer, within the same
/// timeout (a 101 that libcurl takes for the answer is it).
///
/// A body sent compressed (gzip, deflate, brotli, zstd) is read decompressed, and sizeLimit
/// counts what it decompresses to. One that cannot be decompressed, or that would decompress to
/// far more than was sent (past 4 MiB, at over a hundred times the bytes that came: a
/// decompression bomb), ends the request as soon as that is known, with undecodableBody set.
///
/// The request runs on the main thread's event loop; completion is called there exactly once,
/// with the body, the status code and an error text (never, for a request still under way when
/// the application object goes: its transfers go first). A request not answered in full within
/// timeout, counted from the start over every hop, ends with the error "the request timed
/// out"; a host-name lookup that hangs holds up neither that end nor the program's. A body
/// longer than sizeLimit bytes (or announced so, uncompressed) ends it as soon as that is
/// known, with the status, no body and the error "the response is larger than <sizeLimit>
/// bytes"; the body is read as it arrives, so a server that never stops sending costs about
/// sizeLimit of memory. Other failures (a refused connection, an unknown host, TLS, a body cut
/// short) end it in libcurl's words. Peers are verified against the system's certificate
/// authorities. Each hop goes through the proxy the environment names, as libcurl reads it
/// (http_proxy, https_proxy, all_proxy and no_proxy, and the same in upper case but
/// HTTP_PROXY), every rule above kept through it: an https hop is tunnelled (CONNECT), its peer
/// verified end to end. A hop to this machine (isThisMachine) goes through none. Any thread (a
/// call from another thread is handed to the main queue, so it needs a QCoreApplication as that
/// does).
void fetch(const QUrl& url, std::function<void(FetchResult)> completion,
           std::chrono::milliseconds timeout = defaultFetchTimeout, qint64 sizeLimit = defaultFetchSizeLimit,
           RedirectCheck redirectCheck = {});

/// Whether the host-name lookup of a request may still be running, on a thread that nothing can
/// stop or wait for: a request under way has not got past its own, or one ended (timed out) or
/// went with its application object before its lookup did. Once true, it stays true: the end of
/// such a lookup is never seen. For a program deciding how to end. Main thread.
bool hostLookupMayBeRunning();

} // namespace foundation
