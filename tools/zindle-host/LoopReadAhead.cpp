/*
 * Keeps one FrameRing per loop topped up from a thread of its own. start() rewinds every loop,
 * empties every ring and fills it on the caller's thread before the thread exists, so the
 * real-time side finds full rings at its first take and a failing read throws out of start(). The
 * thread then refills all rings, waits a refill period or until stop() wakes it, and repeats. A
 * read that throws ends the thread, its message kept under the mutex; the rings then drain.
 */
#include "tools/zindle-host/LoopReadAhead.h"

#include "tools/zindle-host/LoopResampler.h"

#include <algorithm>
#include <exception>

#include <pthread.h>

namespace zindlehost {

namespace {

// Frames read from a loop at a time.
constexpr std::size_t chunkFrames = 4096;

std::size_t widest(const std::vector<LoopResampler*>& loops)
{
    // At least one channel, so that chunk_ has a buffer even with no loops; a narrower loop uses
    // only the first of its pointers.
    std::size_t channels = 1;
    for (const LoopResampler* loop : loops)
        channels = std::max(channels, loop->channelCount());
    return channels;
}

} // namespace

LoopReadAhead::LoopReadAhead(std::vector<LoopResampler*> loops, std::size_t capacity,
                             std::chrono::nanoseconds refillPeriod)
    : loops_(std::move(loops)),
      chunk_{0.0, std::vector<std::vector<float>>(widest(loops_), std::vector<float>(chunkFrames))},
      chunkPointers_(channelPointers(chunk_)), refillPeriod_(refillPeriod)
{
    for (const LoopResampler* loop : loops_)
        rings_.push_back(std::make_unique<FrameRing>(loop->channelCount(), capacity));
}

LoopReadAhead::~LoopReadAhead() { stop(); }

void LoopReadAhead::start()
{
    if (thread_.joinable())
        return;
    for (std::size_t i = 0; i < loops_.size(); ++i) {
        loops_[i]->rewind();
        // Emptied so that frames left from an earlier run are not played before the loops' start.
        rings_[i]->clear();
    }
    // On the caller's thread, before stopping_ and failure_ are reset, so that an exception leaves
    // no thread running.
    fill();
    {
        const std::lock_guard lock(mutex_);
        stopping_ = false;
        failure_.reset();
    }
    thread_ = std::thread([this] { run(); });
}

void LoopReadAhead::stop()
{
    if (!thread_.joinable())
        return;
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

std::size_t LoopReadAhead::take(std::size_t loop, float* const* channels, std::size_t frames) noexcept
{
    return rings_[loop]->read(channels, frames);
}

std::optional<std::string> LoopReadAhead::failure() const
{
    const std::lock_guard lock(mutex_);
    return failure_;
}

void LoopReadAhead::fill()
{
    for (std::size_t i = 0; i < loops_.size(); ++i) {
        // Until the ring is full, at most chunkFrames at a time: 10000 frames of room go in as
        // 4096, 4096 and 1808.
        for (std::size_t room; (room = rings_[i]->writable()) > 0;) {
            const std::size_t count = std::min(room, chunkFrames);
            loops_[i]->read(chunkPointers_.data(), count);
            rings_[i]->write(chunkPointers_.data(), count);
        }
    }
}

void LoopReadAhead::run()
{
    pthread_setname_np(pthread_self(), "zindle-read");
    for (;;) {
        try {
            fill();
        } catch (const std::exception& error) {
            const std::lock_guard lock(mutex_);
            failure_ = error.what();
            return;
        }
        std::unique_lock lock(mutex_);
        // True only once stopping_ is set; a timeout returns false and the rings are topped up
        // again.
        if (wake_.wait_for(lock, refillPeriod_, [this] { return stopping_; }))
            return;
    }
}

} // namespace zindlehost
