#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace update {

/// Why url may not serve an update feed, or empty when it may: https to any host, or plain
/// http only to this machine (127.0.0.0/8, ::1, localhost), where nobody sits in between.
/// Any thread.
QString feedAddressProblem(const QUrl& url);

/// The feed to read, or why none may be read.
struct FeedAddress {
    QUrl url;        ///< empty when refused
    QString refusal; ///< why, when url is empty
};

/// The product's update feed, which both the effect's own check and the host application's
/// updater read: "https://updates.vartlow.com/zindle/zindle.xml", or the address in the
/// environment variable ZINDLE_UPDATE_FEED_URL (tests, staging, mirrors). A refused override
/// gives no address, never the product's: someone who points the variable elsewhere to stay off
/// the network must not be sent onto it. The refusal is also warned about (qWarning, standard
/// error) once per text. Read anew on every call. Any thread.
FeedAddress feedAddress();

/// text as a feed address to read instead of the product's own, when feedAddressProblem
/// accepts it; otherwise none and, when rejection is given, why. Any thread.
std::optional<QUrl> feedUrlOverride(const QString& text, QString* rejection = nullptr);

/// The largest feed a check reads, in bytes: a longer one fails the check.
inline constexpr qint64 feedSizeLimit = 4 * 1024 * 1024;

} // namespace update
