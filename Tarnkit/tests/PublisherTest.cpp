/*
 * Tests PassthroughSubject and the operators built on its publisher. Values reach subscribers in
 * the order they subscribed, until a Cancellable is cancelled or destroyed. A subject stays usable
 * when a subscriber cancels another subscriber or destroys the subject during a delivery. A
 * finished subject sends its completion once and tells late subscribers at once. The chain tests
 * check compactMap and map, QObject-bound subscribers, and receiveOnMain, which queues each value
 * and the completion for the main thread in order and drops whatever is still queued after a
 * cancel.
 */
#include "Tarnkit/Foundation/PassthroughSubject.h"
#include "Tarnkit/Foundation/Publisher.h"

#include "platform/foundation/tests/EventLoopWait.h"

#include <gtest/gtest.h>

#include <QObject>

#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using foundation::test::runEventLoopUntil;
using tarnkit::Cancellable;
using tarnkit::CancellableSet;
using tarnkit::PassthroughSubject;

TEST(PassthroughSubject, DeliversToEachSubscriberInOrderUntilCancelled)
{
    PassthroughSubject<int> subject;
    std::vector<std::pair<char, int>> heard; // (subscriber, value)
    Cancellable first = subject.sink([&](const int& v) { heard.emplace_back('a', v); });
    Cancellable second = subject.sink([&](const int& v) { heard.emplace_back('b', v); });
    subject.send(1);
    first.cancel();
    subject.send(2);
    EXPECT_EQ(heard, (std::vector<std::pair<char, int>>{{'a', 1}, {'b', 1}, {'b', 2}}));
    EXPECT_EQ(subject.subscriberCount(), 1u);
    {
        // Only the destruction of this scoped Cancellable ends the second subscription; cancel()
        // is never called on it.
        Cancellable dropped = std::move(second);
    } // destroyed: cancelled
    subject.send(3);
    EXPECT_EQ(heard.size(), 3u);
    EXPECT_EQ(subject.subscriberCount(), 0u);
}

TEST(PassthroughSubject, ASubscriberCancelledDuringADeliveryHearsNothingMore)
{
    PassthroughSubject<int> subject;
    std::vector<int> second;
    Cancellable secondSubscription;
    // This subscriber was added first, so it runs first in send(1) and cancels the second
    // subscriber before the second is reached in that same delivery.
    Cancellable first = subject.sink([&](const int&) { secondSubscription.cancel(); });
    secondSubscription = subject.sink([&](const int& v) { second.push_back(v); });
    subject.send(1);
    EXPECT_TRUE(second.empty());
}

TEST(PassthroughSubject, ASubscriberMayDestroyTheSubject)
{
    auto subject = std::make_unique<PassthroughSubject<int>>();
    int later = 0;
    Cancellable first = subject->sink([&](const int&) { subject.reset(); });
    // This subscriber still hears the value after the subject is reset, so delivery goes on past
    // the subscriber that destroyed it.
    Cancellable second = subject->sink([&](const int&) { ++later; });
    subject->send(1); // must not touch freed memory (run under a sanitizer to see it otherwise)
    EXPECT_EQ(subject, nullptr);
    EXPECT_EQ(later, 1);
}

TEST(PassthroughSubject, FinishesOnceAndTellsLateSubscribersAtOnce)
{
    PassthroughSubject<int> subject;
    std::vector<int> values;
    int completions = 0;
    Cancellable c = subject.sink([&](const int& v) { values.push_back(v); }, [&] { ++completions; });
    subject.send(1);
    subject.sendCompletion();
    // Both the repeated completion and the value sent after it are ignored: completions stays 1
    // and values stays {1}.
    subject.sendCompletion();
    subject.send(2);
    EXPECT_EQ(values, std::vector<int>{1});
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(subject.isFinished());
    EXPECT_EQ(subject.subscriberCount(), 0u);

    int lateCompletions = 0;
    // Any replayed value would fail the test here. Only the completion may reach a late
    // subscriber, and it must arrive before sink returns.
    Cancellable late = subject.sink([](const int&) { FAIL() << "a finished subject sent a value"; },
                                    [&] { ++lateCompletions; });
    EXPECT_EQ(lateCompletions, 1);
}

TEST(PassthroughSubject, CancellablesKeptInASetLiveAsLongAsTheSet)
{
    PassthroughSubject<int> subject;
    int heard = 0;
    {
        CancellableSet set;
        // sink returns a temporary. store() moves it into the set, so the subscription lasts until
        // the set leaves its scope.
        subject.sink([&](const int&) { ++heard; }).store(set);
        subject.send(1);
        EXPECT_EQ(heard, 1);
    }
    subject.send(2);
    EXPECT_EQ(heard, 1);
}

TEST(Publisher, MapsAndDropsValues)
{
    PassthroughSubject<int> subject;
    std::vector<std::string> heard;
    Cancellable c = subject.publisher()
                        .compactMap([](const int& v) { return v % 2 == 0 ? std::optional<int>(v) : std::nullopt; })
                        .map([](const int& v) { return std::to_string(v * 10); })
                        .sink([&](const std::string& s) { heard.push_back(s); });
    for (int v : {1, 2, 3, 4})
        subject.send(v);
    EXPECT_EQ(heard, (std::vector<std::string>{"20", "40"}));
    c.cancel();
    EXPECT_EQ(subject.subscriberCount(), 0u); // cancelling the end cancels the whole chain
}

TEST(Publisher, DropsASubscriberWhoseContextIsDestroyed)
{
    PassthroughSubject<int> subject;
    auto context = std::make_unique<QObject>();
    int heard = 0;
    // The subscription is tied to the context object, so destroying that object removes the
    // subscriber.
    Cancellable c = subject.sink(context.get(), [&](const int&) { ++heard; });
    subject.send(1);
    context.reset();
    EXPECT_EQ(subject.subscriberCount(), 0u); // dropped when the observer went
    subject.send(2);
    EXPECT_EQ(heard, 1);
    c.cancel(); // after the context: harmless
}

TEST(Publisher, ReceiveOnMainDeliversOnTheMainThreadInOrder)
{
    PassthroughSubject<int> subject;
    std::vector<int> heard;
    bool allOnMain = true;
    bool finished = false;
    // Taken on the thread that runs the test and the event loop; deliveries are checked against
    // it.
    const auto mainThread = std::this_thread::get_id();
    Cancellable c = subject.publisher().receiveOnMain().sink(
        [&](const int& v) {
            heard.push_back(v);
            allOnMain = allOnMain && std::this_thread::get_id() == mainThread;
        },
        [&] { finished = true; });
    // Every value and the completion are sent and queued before the event loop runs, because the
    // worker is joined first.
    std::thread worker([&] {
        for (int v = 0; v < 100; ++v)
            subject.send(v);
        subject.sendCompletion();
    });
    worker.join();
    EXPECT_TRUE(heard.empty()); // nothing runs before the main queue does
    // The completion was queued after the 100 values, so once it has arrived every value has
    // already been delivered.
    ASSERT_TRUE(runEventLoopUntil([&] { return finished; }));
    ASSERT_EQ(heard.size(), 100u);
    for (int v = 0; v < 100; ++v)
        EXPECT_EQ(heard[std::size_t(v)], v);
    EXPECT_TRUE(allOnMain);
}

TEST(Publisher, ReceiveOnMainDropsWhatIsQueuedForACancelledSubscriber)
{
    PassthroughSubject<int> subject;
    int heard = 0;
    Cancellable c = subject.publisher().receiveOnMain().sink([&](const int&) { ++heard; });
    subject.send(1); // queued
    // The cancel comes before the main queue runs, so the queued value must be thrown away.
    c.cancel();
    bool drained = false;
    // This is posted after the queued value, so once it has run, the queued value has had its
    // turn.
    foundation::mainQueue::async([&] { drained = true; });
    ASSERT_TRUE(runEventLoopUntil([&] { return drained; }));
    EXPECT_EQ(heard, 0);
}

} // namespace
