/*
 * Checks the notification center's delivery rules through its public calls alone: a registration
 * matches a post by name and, when it names one, by sender; registrations go away when their
 * observer object is destroyed or removed; each registration delivers on its own, even when
 * repeated; and handlers may add or drop registrations while a post is being delivered. Each test
 * makes its own center, so no registration carries over from one test to the next.
 */
#include "platform/foundation/NotificationCenter.h"

#include <gtest/gtest.h>

#include <QObject>

#include <memory>
#include <vector>

namespace {

using foundation::Notification;
using foundation::NotificationCenter;

const QString becameKey = QStringLiteral("didBecomeKey");
const QString resignedKey = QStringLiteral("didResignKey");

TEST(NotificationCenterTest, DeliversByNameAndSender)
{
    NotificationCenter center;
    QObject observer, windowA, windowB;
    std::vector<std::pair<QString, const QObject*>> anySender, onlyA;
    // A null sender matches posts from any sender, so this handler sees windowA and windowB, while
    // the next, filtered on windowA, sees only the first post.
    center.addObserver(&observer, becameKey, nullptr,
                       [&](const Notification& n) { anySender.emplace_back(n.name, n.object); });
    center.addObserver(&observer, becameKey, &windowA,
                       [&](const Notification& n) { onlyA.emplace_back(n.name, n.object); });

    center.post(becameKey, &windowA);
    center.post(becameKey, &windowB);
    center.post(resignedKey, &windowA); // nobody listens to that name

    // Both becameKey posts arrived in the order they were made; the resignedKey post reached
    // neither handler.
    ASSERT_EQ(anySender.size(), 2u);
    EXPECT_EQ(anySender[0].second, &windowA);
    EXPECT_EQ(anySender[1].second, &windowB);
    ASSERT_EQ(onlyA.size(), 1u);
    EXPECT_EQ(onlyA[0].first, becameKey);
    EXPECT_EQ(onlyA[0].second, &windowA);
}

TEST(NotificationCenterTest, DestroyedObserverIsDroppedAndNeverCalled)
{
    NotificationCenter center;
    int calls = 0;
    auto observer = std::make_unique<QObject>();
    center.addObserver(observer.get(), becameKey, nullptr, [&](const Notification&) { ++calls; });
    center.addObserver(observer.get(), resignedKey, nullptr, [&](const Notification&) { ++calls; });
    QObject survivor;
    center.addObserver(&survivor, becameKey, nullptr, [&](const Notification&) { calls += 10; });
    // Three registrations: two for observer under different names, one for survivor.
    ASSERT_EQ(center.registrationCount(), 3u);

    // Destroying observer must drop both of its registrations at once, leaving survivor's; calls
    // ending at 10 shows that only survivor's handler ran for the two posts.
    observer.reset();
    EXPECT_EQ(center.registrationCount(), 1u);
    center.post(becameKey);
    center.post(resignedKey);
    EXPECT_EQ(calls, 10);
}

TEST(NotificationCenterTest, RepeatedRegistrationDeliversEachTimeUntilRemoved)
{
    NotificationCenter center;
    QObject observer;
    int calls = 0;
    // Three identical registrations are kept as three, so one post calls the handler three times.
    for (int i = 0; i < 3; ++i)
        center.addObserver(&observer, becameKey, nullptr, [&](const Notification&) { ++calls; });
    center.post(becameKey);
    EXPECT_EQ(calls, 3);

    // One removeObserver call drops all three registrations of that observer.
    center.removeObserver(&observer);
    center.post(becameKey);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(center.registrationCount(), 0u);

    // A fresh registration after removal still goes away with the observer.
    {
        QObject shortLived;
        center.addObserver(&shortLived, becameKey, nullptr, [&](const Notification&) { ++calls; });
    }
    // shortLived was destroyed at the end of the block, and its registration went with it.
    EXPECT_EQ(center.registrationCount(), 0u);
}

TEST(NotificationCenterTest, HandlersMayRemoveAndAddDuringDelivery)
{
    NotificationCenter center;
    auto victim = std::make_unique<QObject>();
    QObject killer, adder;
    std::vector<QString> calls;
    center.addObserver(&killer, becameKey, nullptr, [&](const Notification&) {
        calls.push_back("killer");
        // Destroying victim here, before the post reaches its registration, means "victim" never
        // appears in the first post's calls.
        victim.reset(); // drops the victim's registration mid-delivery
    });
    center.addObserver(victim.get(), becameKey, nullptr, [&](const Notification&) { calls.push_back("victim"); });
    center.addObserver(&adder, becameKey, nullptr, [&](const Notification&) {
        calls.push_back("adder");
        // A registration added during delivery is not called for the post under way, only from the
        // next post on, which is why "late" first appears after the second post.
        center.addObserver(&adder, becameKey, nullptr, [&](const Notification&) { calls.push_back("late"); });
    });

    center.post(becameKey);
    EXPECT_EQ(calls, (std::vector<QString>{"killer", "adder"}));
    calls.clear();
    center.post(becameKey);
    EXPECT_EQ(calls, (std::vector<QString>{"killer", "adder", "late"}));
}

TEST(NotificationCenterTest, DestroyedSenderFilterMatchesNothing)
{
    NotificationCenter center;
    QObject observer;
    int calls = 0;
    auto window = std::make_unique<QObject>();
    // The filter names a window that is then destroyed; afterwards it matches neither a null
    // sender nor a post given no sender.
    center.addObserver(&observer, becameKey, window.get(), [&](const Notification&) { ++calls; });
    window.reset();
    center.post(becameKey, nullptr);
    center.post(becameKey);
    EXPECT_EQ(calls, 0);
}

} // namespace
