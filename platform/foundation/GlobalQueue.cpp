#include "platform/foundation/GlobalQueue.h"

#include "platform/foundation/QtHandOver.h"

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QPromise>
#include <QThreadPool>

#include <deque>
#include <memory>
#include <mutex>

namespace foundation::globalQueue {
namespace {

// The lock of the tasks below, initialised before the program runs: a thread of the pool that
// did other work before the first task was queued would otherwise meet the lock's first writes
// with nothing ordering them (the pool's own hand-over is Qt's, unseen by ThreadSanitizer).
constinit std::mutex pendingMutex;

// The tasks waiting for a thread of the pool: one runnable is started for each, and takes
// whichever is first.
class PendingTasks {
public:
    void push(std::function<void()> task)
    {
        const std::lock_guard lock(pendingMutex);
        tasks_.push_back(std::move(task));
    }
    std::function<void()> take()
    {
        const std::lock_guard lock(pendingMutex);
        std::function<void()> task = std::move(tasks_.front());
        tasks_.pop_front();
        return task;
    }

private:
    std::deque<std::function<void()>> tasks_; // under pendingMutex
};

PendingTasks& pendingTasks()
{
    static PendingTasks tasks; // made before the pool, so it outlives the pool's last task
    return tasks;
}

} // namespace

void async(std::function<void()> task)
{
    if (!task)
        return;
    PendingTasks& pending = pendingTasks();
    pending.push(std::move(task));
    const UnseenByThreadSanitizer unseen;
    QThreadPool::globalInstance()->start([&pending] { pending.take()(); });
}

namespace detail {

void runThenOnMainThread(std::function<void()> work, std::function<void()> done)
{
    // The watcher is the application's: it goes with it, and done with it, on the main thread.
    auto promise = std::make_shared<QPromise<void>>();
    auto* watcher = new QFutureWatcher<void>(QCoreApplication::instance());
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [watcher, done = std::move(done)] {
        watcher->deleteLater();
        done();
    });
    watcher->setFuture(promise->future());
    async([promise, work = std::move(work)] {
        promise->start();
        work();
        promise->finish();
    });
}

} // namespace detail

} // namespace foundation::globalQueue
