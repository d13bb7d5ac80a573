/*
 * Chooses the update feed address: the built-in https one, or an environment variable's text when
 * feedAddressProblem accepts it; a refused override yields no address and a reason, warned about
 * once per text.
 */
#include "platform/update/FeedAddress.h"

#include "platform/update/OnceWarning.h"

#include "platform/foundation/Fetch.h"

namespace update {

namespace {

constexpr const char* overrideVariable = "ZINDLE_UPDATE_FEED_URL";

} // namespace

QString feedAddressProblem(const QUrl& url)
{
    // A malformed, relative or hostless address fails here first, so "feed.xml" gets this reason
    // rather than the scheme one.
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return QStringLiteral("is not an http or https address with a host");
    if (url.scheme() == QLatin1String("https")
        || (url.scheme() == QLatin1String("http") && foundation::isThisMachine(url.host())))
        return {};
    return QStringLiteral("is not https and not on this machine");
}

std::optional<QUrl> feedUrlOverride(const QString& text, QString* rejection)
{
    const QUrl url(text, QUrl::StrictMode);
    const QString problem = feedAddressProblem(url);
    if (problem.isEmpty())
        return url;
    if (rejection)
        *rejection = problem;
    return std::nullopt;
}

FeedAddress feedAddress()
{
    const QString overridden = qEnvironmentVariable(overrideVariable);
    // Unset and set-but-empty both read as empty, so either keeps the product's address.
    if (overridden.isEmpty())
        return {QUrl(QStringLiteral("https://updates.vartlow.com/zindle/zindle.xml")), {}};
    QString problem;
    if (const auto url = feedUrlOverride(overridden, &problem))
        return {*url, {}};

    FeedAddress refused{{}, QStringLiteral("%1 \u201c%2\u201d %3").arg(QLatin1String(overrideVariable), overridden, problem)};
    // Static, so every call shares it and a repeated refusal warns once.
    static OnceWarning warning;
    warning.warn(QStringLiteral("zindle: %1: no update check reads a feed").arg(refused.refusal));
    return refused;
}

} // namespace update
