#include "dsp/Compressor.h"

#include "dsp/SimpleCompRms.h"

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
    // Each sample goes to double and back on its own, as it would through a work array of
    // doubles: the same bits, without an array to size for the longest block.
    for (int i = 0; i < n; ++i) {
        double x = data[i];
        // The mono voice is keyed as both channels of a linked pair, and the gain is
        // applied once per channel, so the sample is scaled by its square.
        const double g = comp_->process(x, x);
        x *= g;
        x *= g;
        data[i] = static_cast<float>(x);
    }
}

void Compressor::restart() noexcept { comp_->initRuntime(); }

void Compressor::setRatio(float ratio) { comp_->setRatio(ratio); }

void Compressor::setThreshold(float thresholdDb) { comp_->setThresh(thresholdDb); }

void Compressor::setWindow(float attackMs, float releaseMs) { comp_->setWindow(attackMs, releaseMs); }

} // namespace dsp
