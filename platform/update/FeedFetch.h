#pragma once

#include "platform/foundation/Fetch.h"

#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>

namespace update {

/// Fetches the update feed at url, an address feedAddressProblem accepts, as the host
/// application's updater and the effect's own check both do: at most feedSizeLimit bytes, and
/// every redirect held to the same rule as the first address (https anywhere, plain http only
/// on this machine), so that no feed is read, and nothing is sent, anywhere the rule would not
/// allow. completion runs on the main thread (see foundation::fetch). Any thread.
void fetchFeed(const QUrl& url, std::function<void(foundation::FetchResult)> completion,
               std::chrono::milliseconds timeout = foundation::defaultFetchTimeout);

/// What a feed fetch that ended at a refused redirect tells the user, as a phrase that a
/// caller begins or ends as its sentence needs: "the update feed redirected to an address that
/// is not secure: “<target>” <reason>", the target fully encoded as the fetch's error gives it.
/// Any thread.
QString redirectRefusal(const foundation::RefusedRedirect& refused);

} // namespace update
