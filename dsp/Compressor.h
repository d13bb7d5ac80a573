#pragma once

#include <memory>

namespace dsp {

namespace chunkware_simple {
class SimpleCompRms;
}

/// RMS compressor applied to the mono voice block in place, computed in double precision.
/// All calls come from the owner's thread. compress works through a block in runs of a work
/// array on its own stack: it allocates nothing at any block length from construction on, so
/// there is nothing to prepare beyond the rate it is constructed with.
class Compressor {
public:
    explicit Compressor(float sampleRate);
    ~Compressor();

    void compress(float* data, int n) noexcept;
    /// Forgets the level so far, keeping the settings.
    void restart() noexcept;

    void setRatio(float ratio);
    void setThreshold(float thresholdDb);
    /// Attack and release of the mean-square averager, in ms.
    void setWindow(float attackMs, float releaseMs);

    const chunkware_simple::SimpleCompRms& engine() const { return *comp_; }

private:
    float sampleRate_;
    std::unique_ptr<chunkware_simple::SimpleCompRms> comp_;
};

} // namespace dsp
