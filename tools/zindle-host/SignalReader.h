#pragma once

#include <cstddef>

namespace zindlehost {

/// A signal read in order, a block at a time: a file as it is read, or a signal in memory. Its
/// rate and channel count are known before the first read, its length only once a read comes
/// back short. One thread at a time.
class SignalReader {
public:
    virtual ~SignalReader() = default;

    virtual double sampleRate() const = 0;
    virtual std::size_t channelCount() const = 0;

    /// Reads the next frames frames, channel c into channels[c], and returns how many it read:
    /// fewer only at the end, and 0 from then on.
    virtual std::size_t read(float* const* channels, std::size_t frames) = 0;

    /// Goes to frame (counted from the start), where the next read begins; a frame past the
    /// end is the end.
    virtual void seek(std::size_t frame) = 0;
};

} // namespace zindlehost
