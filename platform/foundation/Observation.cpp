/*
 * Implements change observation for properties. Each ObservationRegistrar owns a RegistrarCore
 * that lists shared Subscriptions, and each subscription holds weak pointers back to the cores it
 * is listed in, so either side may be destroyed first. addObserver makes a lasting subscription on
 * one property. withObservationTracking runs apply while a thread-local AccessList records each
 * registrar whose access() is called, then lists one one-shot subscription on all of them.
 * didChange calls the active subscriptions, ending a one-shot one before its callback so it fires
 * at most once across every property it watched.
 */
#include "platform/foundation/Observation.h"

#include "platform/foundation/FatalError.h"
#include "platform/foundation/MainQueue.h"

#include <algorithm>
#include <source_location>
#include <vector>

namespace foundation {

namespace {

void requireMainThread(std::source_location where = std::source_location::current())
{
    mainQueue::requireMainThread("an observable property is used off the main thread", where);
}

} // namespace

namespace observation_detail {

struct Subscription {
    std::function<void()> callback;
    bool oneShot = false; // a tracking subscription ends at its first change
    bool active = true;
    // These are weak pointers, so a subscription never keeps a destroyed property's core alive;
    // cancel unlists the subscription from the cores still alive.
    std::vector<std::weak_ptr<RegistrarCore>> sources;

    void cancel();
};

struct RegistrarCore {
    std::vector<std::shared_ptr<Subscription>> subscriptions;

    void remove(const Subscription* subscription)
    {
        // Drops every entry for this subscription. Each path that lists a subscription adds it at
        // most once per core.
        std::erase_if(subscriptions, [subscription](const auto& s) { return s.get() == subscription; });
    }
};

void Subscription::cancel()
{
    // Repeating cancel, or cancelling after a one-shot subscription has fired, does nothing.
    if (!active)
        return;
    active = false;
    // Keep the callback: it may be the very one running now.
    for (const auto& weakSource : std::exchange(sources, {})) {
        if (const auto core = weakSource.lock())
            core->remove(this);
    }
}

// The reads of the tracking scope that is running on this thread.
struct AccessList {
    std::vector<std::weak_ptr<RegistrarCore>> sources;

    void add(const std::shared_ptr<RegistrarCore>& core)
    {
        const bool known = std::any_of(sources.begin(), sources.end(),
                                       [&core](const auto& s) { return !s.owner_before(core) && !core.owner_before(s); });
        if (!known)
            sources.push_back(core);
    }
};

// Points to the innermost tracking scope on this thread; it is null outside any scope, and then
// access() records nothing.
thread_local AccessList* currentAccessList = nullptr;

} // namespace observation_detail

using observation_detail::AccessList;
using observation_detail::RegistrarCore;
using observation_detail::Subscription;

ObservationToken::ObservationToken(std::shared_ptr<Subscription> subscription)
    : subscription_(std::move(subscription))
{
}

ObservationToken& ObservationToken::operator=(ObservationToken&& other) noexcept
{
    if (this != &other) {
        // Cancels the subscription this token held before taking other's, which leaves other
        // empty.
        cancel();
        subscription_ = std::move(other.subscription_);
    }
    return *this;
}

ObservationToken::~ObservationToken()
{
    cancel();
}

void ObservationToken::cancel()
{
    // exchange empties the token first, so isActive turns false and a second cancel does nothing.
    if (const auto subscription = std::exchange(subscription_, nullptr))
        subscription->cancel();
}

bool ObservationToken::isActive() const
{
    return subscription_ && subscription_->active;
}

ObservationRegistrar::ObservationRegistrar()
    : core_(std::make_shared<RegistrarCore>())
{
}

ObservationRegistrar::~ObservationRegistrar()
{
    // Direct observers hear about this property only, and may read it when called: a
    // notification under way must not reach them once it is gone. Tracking subscriptions may
    // still fire for the other properties their view read.
    for (const auto& subscription : core_->subscriptions) {
        if (!subscription->oneShot)
            subscription->active = false;
    }
}

void ObservationRegistrar::access() const
{
    if (AccessList* list = observation_detail::currentAccessList)
        list->add(core_);
}

void ObservationRegistrar::didChange()
{
    requireMainThread();
    // A copy: callbacks may subscribe, cancel, or destroy this property while we call them.
    const auto subscriptions = core_->subscriptions;
    for (const auto& subscription : subscriptions) {
        // Skips subscriptions cancelled, or made inactive, by a callback that ran earlier in this
        // loop.
        if (!subscription->active)
            continue;
        // Cancelled before the call, so a change the callback itself makes does not fire it a
        // second time.
        if (subscription->oneShot)
            subscription->cancel();
        subscription->callback();
    }
}

ObservationToken ObservationRegistrar::addObserver(std::function<void()> callback)
{
    requireMainThread();
    // An empty callback subscribes nothing and returns an empty token.
    if (!callback)
        return {};
    auto subscription = std::make_shared<Subscription>();
    subscription->callback = std::move(callback);
    subscription->sources.push_back(core_);
    core_->subscriptions.push_back(subscription);
    return ObservationToken(std::move(subscription));
}

ObservationToken withObservationTracking(const std::function<void()>& apply, std::function<void()> onChange)
{
    requireMainThread();
    AccessList accesses;
    {
        // Saved so that, in nested tracking, the outer list is restored when this scope ends, even
        // if apply throws.
        AccessList* const enclosing = observation_detail::currentAccessList;
        observation_detail::currentAccessList = &accesses;
        struct Restore {
            AccessList* enclosing;
            AccessList& accesses;
            ~Restore()
            {
                observation_detail::currentAccessList = enclosing;
                // The outer scope also depends on every read made inside this one, so those
                // sources are passed up to it.
                if (enclosing) {
                    for (const auto& weakSource : accesses.sources) {
                        if (const auto core = weakSource.lock())
                            enclosing->add(core);
                    }
                }
            }
        } restore{enclosing, accesses};
        if (apply)
            apply();
    }
    // apply has still run; without onChange its reads only reach an enclosing scope.
    if (!onChange)
        return {};
    auto subscription = std::make_shared<Subscription>();
    subscription->callback = std::move(onChange);
    subscription->oneShot = true;
    for (const auto& weakSource : accesses.sources) {
        // A core destroyed during apply is skipped. If none survive, the subscription is listed
        // nowhere and never fires.
        if (const auto core = weakSource.lock()) {
            core->subscriptions.push_back(subscription);
            subscription->sources.push_back(core);
        }
    }
    return ObservationToken(std::move(subscription));
}

} // namespace foundation
