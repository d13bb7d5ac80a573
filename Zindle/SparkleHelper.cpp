/*
 * Answers the update delegate's feed queries by reading update::feedAddress() on each call: either
 * the URL, fully encoded, or why its override was refused.
 */
#include "Zindle/SparkleHelper.h"

#include "platform/foundation/MainQueue.h"
#include "platform/update/FeedAddress.h"

namespace zindleapp {

namespace {
constexpr std::string_view source = "Zindle/SparkleHelper";
}

SparkleHelper::SparkleHelper()
{
    foundation::mainQueue::requireMainThread("init() called off the main thread", source);
}

QString SparkleHelper::feedURLString(const update::Updater&)
{
    foundation::mainQueue::requireMainThread("feedURLString(for:) called off the main thread", source);
    return update::feedAddress().url.toString(QUrl::FullyEncoded);
}

// Unlike feedURLString, this makes no main-thread check.
QString SparkleHelper::feedURLRefusal(const update::Updater&)
{
    return update::feedAddress().refusal;
}

} // namespace zindleapp
