/*
 * Delivers named notifications on the main thread to handlers registered per observer, either for
 * one sender or for any sender. Registrations live in one vector, and each takes a fresh id so
 * that post can tell whether an earlier handler removed a later one it had already gathered. An
 * observer's first registration connects its destroyed() signal, through context_, to
 * removeObserver, so a destroyed observer's registrations go away without an explicit call.
 */
#include "platform/foundation/NotificationCenter.h"

#include "platform/foundation/FatalError.h"
#include "platform/foundation/MainQueue.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <source_location>

namespace foundation {

namespace {

void requireMainThread(std::source_location where = std::source_location::current())
{
    mainQueue::requireMainThread("the notification centre is used off the main thread", where);
}

} // namespace

NotificationCenter::NotificationCenter() = default;

NotificationCenter::~NotificationCenter() = default;

NotificationCenter& NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    return center;
}

void NotificationCenter::addObserver(QObject* observer, const QString& name, const QObject* sender, Handler handler)
{
    requireMainThread();
    if (!observer || !handler)
        return;
    // Only an observer's first registration connects destroyed(); later registrations share that
    // one connection.
    const bool known = std::any_of(registrations_.begin(), registrations_.end(),
                                   [observer](const Registration& r) { return r.observer == observer; });
    if (!known) {
        // Only the pointer is used once destroyed() fires: the object is half gone by then.
        QObject::connect(observer, &QObject::destroyed, &context_,
                         [this, observer] { removeObserver(observer); });
    }
    // A null sender means any sender. A given sender is held through QPointer, so once it is
    // destroyed this registration matches no post.
    registrations_.push_back({nextId_++, observer, name, sender == nullptr, QPointer<const QObject>(sender),
                              std::move(handler)});
}

void NotificationCenter::removeObserver(const QObject* observer)
{
    requireMainThread();
    const auto first = std::remove_if(registrations_.begin(), registrations_.end(),
                                      [observer](const Registration& r) { return r.observer == observer; });
    // An observer with no registrations has no destroyed() connection, so there is nothing to
    // disconnect.
    if (first == registrations_.end())
        return;
    registrations_.erase(first, registrations_.end());
    // Its destroyed() connection is no longer needed; a later registration makes a new one.
    QObject::disconnect(observer, nullptr, &context_, nullptr);
}

// A linear scan; each registration takes the next value of nextId_, so a removed registration's id
// is no longer found.
bool NotificationCenter::isRegistered(std::uint64_t id) const
{
    return std::any_of(registrations_.begin(), registrations_.end(),
                       [id](const Registration& r) { return r.id == id; });
}

void NotificationCenter::post(const QString& name, const QObject* object)
{
    requireMainThread();
    // Snapshot first: handlers may change the registrations while we deliver.
    std::vector<std::pair<std::uint64_t, Handler>> matching;
    for (const Registration& r : registrations_) {
        if (r.name == name && (r.anySender || (r.sender && r.sender.data() == object)))
            matching.emplace_back(r.id, r.handler);
    }
    const Notification notification{name, object};
    for (const auto& [id, handler] : matching) {
        // A handler removed by an earlier handler in the same post is skipped. One added during
        // the post is not in the snapshot and hears only later posts.
        if (isRegistered(id))
            handler(notification);
    }
}

} // namespace foundation
