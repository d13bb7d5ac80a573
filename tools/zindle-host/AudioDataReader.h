#pragma once

#include "tools/zindle-host/AudioData.h"
#include "tools/zindle-host/SignalReader.h"

#include <algorithm>

namespace zindlehost {

/// A signal in memory, read as a file would be. The signal must outlive the reader and stay
/// unchanged.
class AudioDataReader final : public SignalReader {
public:
    explicit AudioDataReader(const AudioData& audio) : audio_(audio) {}

    double sampleRate() const override { return audio_.sampleRate; }
    std::size_t channelCount() const override { return audio_.channelCount(); }

    std::size_t read(float* const* channels, std::size_t frames) override
    {
        const std::size_t count = std::min(frames, audio_.frames() - position_);
        for (std::size_t c = 0; c < audio_.channelCount(); ++c)
            std::copy_n(audio_.channels[c].data() + position_, count, channels[c]);
        position_ += count;
        return count;
    }

    void seek(std::size_t frame) override { position_ = std::min(frame, audio_.frames()); }

private:
    const AudioData& audio_;
    std::size_t position_ = 0;
};

} // namespace zindlehost
