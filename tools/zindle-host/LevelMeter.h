#pragma once

#include "tools/zindle-host/AudioData.h"

#include <cstddef>

namespace zindlehost {

/// Peak and RMS level of everything added to it, over all channels, in dB relative to full
/// scale (1.0). Silence reads minus infinity. Samples that are not numbers or are infinite are
/// counted, not measured: one of them would make every level meaningless. Allocates nothing,
/// so it may meter each block as it is rendered.
class LevelMeter {
public:
    void add(const float* const* channels, std::size_t channelCount, std::size_t frames);
    void add(const AudioData& audio);

    /// Over the finite samples.
    double peakDb() const;
    double rmsDb() const;
    /// The samples left out of the levels.
    std::size_t notANumberCount() const { return notANumber_; }
    std::size_t infiniteCount() const { return infinite_; }

private:
    double peak_ = 0.0;
    double sumOfSquares_ = 0.0;
    std::size_t finite_ = 0;
    std::size_t notANumber_ = 0;
    std::size_t infinite_ = 0;
};

} // namespace zindlehost
