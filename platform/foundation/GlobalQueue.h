#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

/// Work handed to background threads (Qt's global thread pool), for what must not hold up the
/// main thread, such as reading a document that came from the network.
///
/// Tasks start in the order they were queued, several at once when the pool has threads to
/// spare. Everything the caller did before async() happens before its task runs (the task is
/// handed over under our own lock), so a task may read what it captured without more. The
/// pool waits for running tasks when the process ends; a task that hands a result to the main
/// thread does so through something that outlives the application object or notices its end
/// (a QObject of the application's, a QFutureWatcher), as the second async() does.
namespace foundation::globalQueue {

/// Queues task to run on a background thread. Any thread. A task must not throw.
void async(std::function<void()> task);

namespace detail {
/// Runs work on a background thread, then done on the main thread, from its event loop; done
/// is dropped on the main thread, never called, when the application object goes first.
void runThenOnMainThread(std::function<void()> work, std::function<void()> done);
} // namespace detail

/// Runs work on a background thread, then hands what it made to done on the main thread (from
/// the event loop, as the main queue's tasks run). When the application object goes before
/// that, done is dropped on the main thread without being called, so what it holds (a model
/// bound to the main thread, say) never ends on a worker. The result passes under a lock of
/// our own, which ThreadSanitizer sees. Main thread, with a QCoreApplication. Neither work nor
/// done may throw.
template <typename Result>
void async(std::function<Result()> work, std::function<void(Result)> done)
{
    struct HandOver {
        std::mutex mutex;
        std::optional<Result> result;
    };
    auto handOver = std::make_shared<HandOver>();
    detail::runThenOnMainThread(
        [handOver, work = std::move(work)] {
            Result result = work();
            const std::lock_guard lock(handOver->mutex);
            handOver->result.emplace(std::move(result));
        },
        [handOver, done = std::move(done)] {
            std::optional<Result> result;
            {
                const std::lock_guard lock(handOver->mutex);
                result.swap(handOver->result);
            }
            done(std::move(*result));
        });
}

} // namespace foundation::globalQueue
