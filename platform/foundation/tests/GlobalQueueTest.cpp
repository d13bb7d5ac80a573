#include "platform/foundation/GlobalQueue.h"
#include "platform/foundation/MainQueue.h"

#include "platform/foundation/tests/EventLoopWait.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

namespace foundation {
namespace {

// Each task reads what the queueing thread wrote just before, with no lock of its own: the
// queue's hand-over orders the two (a ThreadSanitizer build checks that it does).
TEST(GlobalQueue, RunsEveryTaskOffTheMainThreadAfterWhatCameBefore)
{
    constexpr int count = 200;
    std::vector<std::unique_ptr<QByteArray>> documents(count);
    std::atomic<int> done{0}, onMain{0}, wellRead{0};
    for (int i = 0; i < count; ++i) {
        documents[i] = std::make_unique<QByteArray>(QByteArray::number(i));
        globalQueue::async([&, document = documents[i].get(), i] {
            if (mainQueue::isMainThread())
                ++onMain;
            if (*document == QByteArray::number(i))
                ++wellRead;
            ++done;
        });
    }
    globalQueue::async({}); // nothing to run: ignored
    ASSERT_TRUE(test::runEventLoopUntil([&] { return done.load() == count; }));
    EXPECT_EQ(onMain.load(), 0);
    EXPECT_EQ(wellRead.load(), count);
}

// What a task makes comes back to the main thread, from its event loop; the task ran off it.
TEST(GlobalQueue, HandsWhatATaskMadeToTheMainThread)
{
    bool madeOnMain = true;
    bool takenOnMain = false;
    std::optional<QByteArray> taken;
    globalQueue::async<QByteArray>(
        [&] {
            madeOnMain = mainQueue::isMainThread();
            return QByteArray("a feed, read");
        },
        [&](QByteArray made) {
            takenOnMain = mainQueue::isMainThread();
            taken = std::move(made);
        });
    EXPECT_FALSE(taken.has_value()) << "never inline";
    ASSERT_TRUE(test::runEventLoopUntil([&] { return taken.has_value(); }));
    EXPECT_FALSE(madeOnMain);
    EXPECT_TRUE(takenOnMain);
    EXPECT_EQ(*taken, "a feed, read");
}

} // namespace
} // namespace foundation
