#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zindlehost {

/// Frames of a few channels handed from one thread to another without a lock: one thread
/// writes, one reads, each moving only its own count (an atomic the other reads). Its capacity
/// is fixed when it is made, so neither side allocates.
class FrameRing {
public:
    FrameRing(std::size_t channels, std::size_t capacity);

    std::size_t channelCount() const { return channels_.size(); }
    std::size_t capacity() const { return capacity_; }

    /// The frames there is room for. The writer's thread.
    std::size_t writable() const noexcept;
    /// Appends frames frames, at most writable(), channel c from channels[c]. The writer's
    /// thread.
    void write(const float* const* channels, std::size_t frames) noexcept;

    /// Takes up to frames frames, channel c into channels[c]; returns how many it had. The
    /// reader's thread: allocates nothing, takes no lock, makes no system call.
    std::size_t read(float* const* channels, std::size_t frames) noexcept;

    /// Empties it. Only while neither thread uses it.
    void clear() noexcept;

private:
    std::size_t capacity_;
    std::vector<std::vector<float>> channels_;
    std::atomic<std::uint64_t> written_{0}; // frames ever written: the writer's
    std::atomic<std::uint64_t> read_{0};    // frames ever read: the reader's
    static_assert(std::atomic<std::uint64_t>::is_always_lock_free);
};

} // namespace zindlehost
