#include "tools/zindle-host/FrameRing.h"

#include <algorithm>

namespace zindlehost {

FrameRing::FrameRing(std::size_t channels, std::size_t capacity)
    : capacity_(capacity), channels_(channels, std::vector<float>(capacity))
{
}

std::size_t FrameRing::writable() const noexcept
{
    // The reader's count, acquired: the frames it has taken are free for writing.
    return capacity_ - static_cast<std::size_t>(written_.load(std::memory_order_relaxed)
                                                - read_.load(std::memory_order_acquire));
}

void FrameRing::write(const float* const* channels, std::size_t frames) noexcept
{
    const std::uint64_t written = written_.load(std::memory_order_relaxed);
    const auto start = static_cast<std::size_t>(written % capacity_);
    const std::size_t first = std::min(frames, capacity_ - start);
    for (std::size_t c = 0; c < channels_.size(); ++c) {
        std::copy_n(channels[c], first, channels_[c].data() + start);
        std::copy_n(channels[c] + first, frames - first, channels_[c].data());
    }
    // Released: the reader that sees the new count sees the samples.
    written_.store(written + frames, std::memory_order_release);
}

std::size_t FrameRing::read(float* const* channels, std::size_t frames) noexcept
{
    const std::uint64_t read = read_.load(std::memory_order_relaxed);
    const auto available = static_cast<std::size_t>(written_.load(std::memory_order_acquire) - read);
    const std::size_t count = std::min(frames, available);
    const auto start = static_cast<std::size_t>(read % capacity_);
    const std::size_t first = std::min(count, capacity_ - start);
    for (std::size_t c = 0; c < channels_.size(); ++c) {
        std::copy_n(channels_[c].data() + start, first, channels[c]);
        std::copy_n(channels_[c].data(), count - first, channels[c] + first);
    }
    // Released: the writer that sees the new count may overwrite what was copied.
    read_.store(read + count, std::memory_order_release);
    return count;
}

void FrameRing::clear() noexcept
{
    written_.store(0, std::memory_order_relaxed);
    read_.store(0, std::memory_order_relaxed);
}

} // namespace zindlehost
