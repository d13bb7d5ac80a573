#pragma once

#include <functional>

/// Work handed to background threads (Qt's global thread pool), for what must not hold up the
/// main thread, such as reading a document that came from the network.
///
/// Tasks start in the order they were queued, several at once when the pool has threads to
/// spare. Everything the caller did before async() happens before its task runs (the task is
/// handed over under our own lock), so a task may read what it captured without more. The
/// pool waits for running tasks when the process ends; a task that hands a result to the main
/// thread does so through something that outlives the application object or notices its end
/// (a QObject of the application's, a QFutureWatcher).
namespace foundation::globalQueue {

/// Queues task to run on a background thread. Any thread. A task must not throw.
void async(std::function<void()> task);

} // namespace foundation::globalQueue
