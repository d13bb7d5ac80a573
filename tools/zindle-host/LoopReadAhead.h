#pragma once

#include "tools/zindle-host/AudioData.h"
#include "tools/zindle-host/FrameRing.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace zindlehost {

class LoopResampler;

/// Reads loops ahead of a real-time thread: a thread of its own keeps a ring of frames full for
/// each loop (a LoopResampler at the real-time thread's rate), topping the rings up every
/// refill period, so that the real-time thread takes its input with no system call, lock or
/// allocation, and what is held stays the rings' size however long the files or however far
/// apart their rates.
///
/// Threads: construction, start, stop, failure and destruction on the main thread (its
/// owner's); take on the real-time thread while it runs.
class LoopReadAhead {
public:
    /// A ring of capacity frames for each of loops, which must outlive this and be left to it.
    LoopReadAhead(std::vector<LoopResampler*> loops, std::size_t capacity, std::chrono::nanoseconds refillPeriod);
    /// Stops.
    ~LoopReadAhead();

    LoopReadAhead(const LoopReadAhead&) = delete;
    LoopReadAhead& operator=(const LoopReadAhead&) = delete;

    /// Rewinds the loops to their start, fills every ring and starts the thread. Throws what
    /// the loops throw while the rings are filled (nothing runs then). Nothing when running.
    void start();
    /// Returns once the thread has ended. Nothing when stopped.
    void stop();

    /// Up to frames frames of loop number loop, channel c into channels[c]: fewer (the count
    /// is returned) when its ring runs short, the reading having fallen behind or failed.
    /// Real-time thread: allocates nothing, takes no lock, makes no system call.
    std::size_t take(std::size_t loop, float* const* channels, std::size_t frames) noexcept;

    /// Why the reading stopped (a file that can no longer be read), once it has; the rings
    /// then run dry.
    std::optional<std::string> failure() const;

private:
    // The thread's own: tops the rings up until stopped or failed.
    void run();
    // Fills every ring: at start, then on the thread.
    void fill();

    std::vector<LoopResampler*> loops_;
    std::vector<std::unique_ptr<FrameRing>> rings_;
    AudioData chunk_; // the reading's own buffer, the widest loop's channels
    std::vector<float*> chunkPointers_;
    std::chrono::nanoseconds refillPeriod_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;              // under mutex_
    std::optional<std::string> failure_; // under mutex_
    std::thread thread_;
};

} // namespace zindlehost
