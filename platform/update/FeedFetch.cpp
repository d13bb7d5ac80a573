/*
 * Wraps foundation::fetch with the feed's size limit and feedAddressProblem as the rule each
 * redirect must pass, and words a refused redirect for the user.
 */
#include "platform/update/FeedFetch.h"

#include "platform/update/FeedAddress.h"

namespace update {

void fetchFeed(const QUrl& url, std::function<void(foundation::FetchResult)> completion,
               std::chrono::milliseconds timeout)
{
    foundation::fetch(url, std::move(completion), timeout, feedSizeLimit, feedAddressProblem);
}

QString redirectRefusal(const foundation::RefusedRedirect& refused)
{
    return QStringLiteral("the update feed redirected to an address that is not secure: \u201c%1\u201d %2")
        .arg(refused.target.toString(QUrl::FullyEncoded), refused.reason);
}

} // namespace update
