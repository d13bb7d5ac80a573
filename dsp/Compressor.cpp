#include "dsp/Compressor.h"

#include "dsp/SimpleCompRms.h"

#include <algorithm>

namespace dsp {

Compressor::Compressor(float sampleRate)
    : sampleRate_(sampleRate), comp_(std::make_unique<chunkware_simple::SimpleCompRms>())
{
    comp_->setSampleRate(sampleRate_);
    comp_->initRuntime();
}

Compressor::~Compressor() = default;

void Compressor::compress(float* data, int n) noexcept
{
    // In runs of a work array on the stack, so that no array needs sizing for the longest block.
    // The samples go to double and back a run at a time, in loops of their own: converted one
    // by one inside the sample loop, they cost 2 % of the crushed vocoder's time.
    constexpr int run = 256;
    double work[run];
    for (int start = 0; start < n; start += run) {
        const int count = std::min(run, n - start);
        float* x = data + start;
        for (int i = 0; i < count; ++i)
            work[i] = x[i];
        for (int i = 0; i < count; ++i) {
            double y = work[i];
            // The mono voice is keyed as both channels of a linked pair, and the gain is
            // applied once per channel, so the sample is scaled by its square.
            const double g = comp_->process(y, y);
            y *= g;
            y *= g;
            work[i] = y;
        }
        for (int i = 0; i < count; ++i)
            x[i] = static_cast<float>(work[i]);
    }
}

void Compressor::restart() noexcept { comp_->initRuntime(); }

void Compressor::setRatio(float ratio) { comp_->setRatio(ratio); }

void Compressor::setThreshold(float thresholdDb) { comp_->setThresh(thresholdDb); }

void Compressor::setWindow(float attackMs, float releaseMs) { comp_->setWindow(attackMs, releaseMs); }

} // namespace dsp
