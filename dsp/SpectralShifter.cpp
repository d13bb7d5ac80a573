#include "dsp/SpectralShifter.h"

#include "dsp/SpectralShifterKernels.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

// The spectral shifter's stream and its step schedule: configuration, the silence bypass, the
// input feed, and the block starts and the samples on which their steps are due. The steps
// themselves are in SpectralShifterSteps.cpp, their bin kernels in SpectralShifterKernels.h.
namespace dsp {

namespace {

using shifter_kernels::Complex;
using shifter_kernels::energyFloor;
using shifter_kernels::mul;

constexpr float twoPi = 6.28318530717958647692f;

/// offset - samples, held at INT_MIN: a stream of calls without output must not overflow it.
inline int offsetBefore(int offset, std::size_t samples)
{
    const std::int64_t moved = static_cast<std::int64_t>(offset)
                               - static_cast<std::int64_t>(std::min<std::size_t>(samples, INT_MAX));
    return static_cast<int>(std::max<std::int64_t>(moved, INT_MIN));
}

std::uint32_t randomSeed()
{
    constexpr std::uint32_t modulus = 2147483647u;
    std::uint32_t value = 1;
    try {
        std::random_device device;
        value = device();
    } catch (...) {
        // No entropy source: any fixed seed will do, and the engine must not throw.
    }
    const std::uint32_t seed = value % modulus;
    return seed == 0 ? 1 : seed;
}

} // namespace

SpectralShifter::SpectralShifter() : random_(randomSeed()) {}

void SpectralShifter::Predictions::resize(std::size_t size)
{
    for (std::vector<float>* v : {&energy, &re, &im, &outRe, &outIm, &nearRe, &nearIm, &farRe, &farIm})
        v->resize(size);
}

void SpectralShifter::Predictions::clear()
{
    for (std::vector<float>* v : {&energy, &re, &im, &outRe, &outIm, &nearRe, &nearIm, &farRe, &farIm})
        std::fill(v->begin(), v->end(), 0.0f);
}

void SpectralShifter::LockTerms::resize(std::size_t size)
{
    for (std::vector<float>* v : {&lowerRe, &lowerIm, &farLowerRe, &farLowerIm, &upperRe, &upperIm})
        v->resize(size);
    lead.resize(size);
}

bool SpectralShifter::configure(int channels, int blockSamples, int interval, bool splitComputation)
{
    splitComputation_ = splitComputation;
    channels_ = std::max(channels, 0);
    const std::size_t channelCount = static_cast<std::size_t>(channels_);

    // The STFT takes a quarter block at first; the Kaiser window with the real interval follows.
    configured_ = blockSamples > 0 && interval > 0
                  && stft_.configure(channelCount, channelCount, static_cast<std::size_t>(blockSamples),
                                     static_cast<std::size_t>(interval) + 1, 0)
                  && stft_.setInterval(static_cast<std::size_t>(interval), OverlapAddSTFT::WindowShape::kaiser);
    clearBlockState();
    if (!configured_) {
        stft_ = OverlapAddSTFT();
        bands_ = 0;
        return false;
    }
    stft_.reset(0.1f);

    stashedInput_ = stft_.inputState();
    pendingOutput_.assign(channelCount * stft_.interval(), 0.0f);

    bands_ = static_cast<int>(stft_.bands());
    const std::size_t bands = stft_.bands();
    channelBands_.assign(channelCount * bands, Band{});
    peaks_.clear();
    peaks_.reserve((bands + 1) / 2); // every run of peak bins is ended by a skipped bin
    energy_.assign(bands + 4, 0.0f); // the peak search reads four bins at a time
    aboveBits_.assign((bands + 63) / 64, 0);
    smoothedEnergy_.resize(bands);
    outputMap_.resize(bands + 3); // the map between two peaks is written four bins at a time
    predictions_.resize(channelCount * bands);
    lockTerms_.resize(bands);

    // The rotation's phasor starts at theta_0 and advances bin by bin by complex multiplication;
    // the recurrence only depends on the timing, so it runs here once.
    rotation_.resize(bands);
    const float hop = static_cast<float>(stft_.interval());
    const float size = static_cast<float>(stft_.fftSize());
    const float theta0 = twoPi * hop * 0.5f / size;
    const float delta = twoPi * hop / size;
    Complex phasor(std::cos(theta0), std::sin(theta0));
    const Complex step(std::cos(delta), std::sin(delta));
    for (Complex& r : rotation_) {
        r = phasor;
        phasor = mul(phasor, step);
    }
    return true;
}

void SpectralShifter::restart() noexcept
{
    if (!configured_)
        return;
    clearBlockState();
    stft_.reset(0.1f);
    stashedInput_ = stft_.inputState(); // the same size: the copy reuses its storage
    std::fill(pendingOutput_.begin(), pendingOutput_.end(), 0.0f);
    std::fill(channelBands_.begin(), channelBands_.end(), Band{});
    predictions_.clear();
    smoothingState_ = 0.0f;
    silenceCounter_ = 0;
    silenceFirst_ = true;
    prevInputOffset_ = -1;
}

void SpectralShifter::takeOverStream(const SpectralShifter& previous) noexcept
{
    const int inputOffset = previous.prevInputOffset_;
    const std::uint64_t silence = previous.silenceCounter_;
    const bool silenceFirst = previous.silenceFirst_;
    restart();
    prevInputOffset_ = inputOffset;
    silenceCounter_ = silence;
    silenceFirst_ = silenceFirst;
}

void SpectralShifter::clearBlockState()
{
    samplesSinceBlock_ = ~std::uint64_t(0);
    stepsTotal_ = 0;
    stepsDone_ = 0;
    newSpectrum_ = false;
    analysePrevious_ = false;
    mapFrequencies_ = false;
    processFormants_ = false;
    timeFactor_ = 0.0f;
}

void SpectralShifter::passThrough(const float* const* inputs, std::size_t inputSamples, float* const* outputs,
                                  std::size_t outputSamples) const
{
    for (int c = 0; c < channels_; ++c) {
        const float* in = inputs[c];
        float* out = outputs[c];
        if (inputSamples == 0) {
            std::fill_n(out, outputSamples, 0.0f);
            continue;
        }
        // A longer output repeats the input; in place, the first copy is already there.
        for (std::size_t i = in == out ? inputSamples : 0; i < outputSamples; i += inputSamples)
            std::copy_n(in, std::min(inputSamples, outputSamples - i), out + i);
    }
}

void SpectralShifter::feed(const float* const* inputs, std::size_t& fed, std::size_t upTo)
{
    if (upTo <= fed)
        return;
    // Older samples would be overwritten before any analysis reads them.
    const std::size_t count = std::min(upTo - fed, stft_.interval() + stft_.blockSamples());
    stft_.writeInput(inputs, upTo - count, count);
    fed = upTo;
}

void SpectralShifter::process(const float* const* inputs, int inputSamples, float* const* outputs,
                              int outputSamples) noexcept
{
    const std::size_t inCount = inputSamples > 0 ? static_cast<std::size_t>(inputSamples) : 0;
    const std::size_t outCount = outputSamples > 0 ? static_cast<std::size_t>(outputSamples) : 0;
    if (!configured_) {
        passThrough(inputs, inCount, outputs, outCount);
        return;
    }

    std::size_t fed = 0;

    // The running sum of squares never falls, so the scan stops at the first proof of sound.
    bool sound = false;
    if (channels_ >= 1 && inCount >= 1) {
        float sum = 0.0f;
        for (int c = 0; c < channels_ && !sound; ++c) {
            const float* x = inputs[c];
            for (std::size_t i = 0; i < inCount; ++i) {
                sum = std::fma(x[i], x[i], sum);
                if (!(sum < energyFloor)) {
                    sound = true;
                    break;
                }
            }
        }
    }
    if (sound) {
        silenceCounter_ = 0;
        silenceFirst_ = true;
    } else if (silenceCounter_ < 2 * static_cast<std::uint64_t>(stft_.blockSamples())) {
        silenceCounter_ += inCount;
    } else {
        if (silenceFirst_) {
            silenceFirst_ = false;
            clearBlockState();
            std::fill(channelBands_.begin(), channelBands_.end(), Band{});
        }
        passThrough(inputs, inCount, outputs, outCount);
        feed(inputs, fed, inCount);
        return;
    }

    if (outCount == 0) {
        feed(inputs, fed, inCount);
        prevInputOffset_ = offsetBefore(prevInputOffset_, inCount);
        return;
    }

    const std::uint64_t interval = stft_.interval();
    const std::size_t channels = static_cast<std::size_t>(channels_);
    for (std::size_t i = 0; i < outCount;) {
        if (samplesSinceBlock_ >= interval) {
            const float pos = std::round(static_cast<float>(inCount) * static_cast<float>(i)
                                         / static_cast<float>(outCount));
            startBlock(inputs, fed, std::min(static_cast<std::size_t>(pos), inCount));
        }

        const std::uint64_t at = samplesSinceBlock_;
        const std::uint64_t target = splitComputation_ ? stepsDueAt(at) : (at == 0 ? stepsTotal_ : 0);
        for (; stepsDone_ < target; ++stepsDone_)
            runStep(stepsDone_);

        // The samples after this one up to the next with steps due, or to the block's end, are
        // read and consumed in one run.
        const std::uint64_t end = std::min<std::uint64_t>(interval, at + (outCount - i));
        const std::uint64_t next = splitComputation_ ? nextStepSample(at + 1, end) : end;
        const std::size_t run = static_cast<std::size_t>(next - at);
        if (splitComputation_) {
            for (std::size_t c = 0; c < channels; ++c)
                std::copy_n(pendingOutput_.data() + c * interval + at, run, outputs[c] + i);
        } else {
            for (std::size_t c = 0; c < channels; ++c)
                stft_.readOutput(stft_.outputState(), c, outputs[c] + i, run);
            stft_.moveOutput(run);
        }
        samplesSinceBlock_ = next;
        i += run;
    }

    feed(inputs, fed, inCount);
    prevInputOffset_ = offsetBefore(prevInputOffset_, inCount);
}

// Split computation ends the block's steps on the interval's last sample, evenly spread: by
// sample `at` of the block, this many are done.
inline std::uint64_t SpectralShifter::stepsDueAt(std::uint64_t at) const
{
    if (stepsDone_ >= stepsTotal_)
        return stepsTotal_;
    // Within a block the sample count stays below the interval and the share below
    // stepsTotal + 1, so the signed conversions (cheaper than the unsigned ones) hold them.
    const float share = static_cast<float>(static_cast<std::int64_t>(at + 1)) / intervalSamples_ * stepShare_;
    return std::min(stepsTotal_, static_cast<std::uint64_t>(static_cast<std::int64_t>(share)));
}

/// The first sample from `from` on, below `end`, on which steps are due; end if there is none.
std::uint64_t SpectralShifter::nextStepSample(std::uint64_t from, std::uint64_t end) const
{
    if (stepsDone_ >= stepsTotal_ || from >= end)
        return end;
    // The share only grows with the sample, so the first one is found from an estimate and the
    // exact test on either side of it.
    const auto due = [this](std::uint64_t s) { return stepsDueAt(s) > stepsDone_; };
    const double estimate = std::ceil(static_cast<double>(stepsDone_ + 1) * samplesPerStep_) - 1.0;
    std::uint64_t s = from;
    if (estimate > static_cast<double>(from))
        s = estimate < static_cast<double>(end) ? static_cast<std::uint64_t>(estimate) : end;
    while (s > from && due(s - 1))
        --s;
    while (s < end && !due(s))
        ++s;
    return s;
}

void SpectralShifter::startBlock(const float* const* inputs, std::size_t& fed, std::size_t pos)
{
    samplesSinceBlock_ = 0;
    stepsTotal_ = 0;
    stepsDone_ = 0;

    const std::int64_t prev = prevInputOffset_;
    prevInputOffset_ = static_cast<int>(std::min<std::size_t>(pos, INT_MAX));
    feed(inputs, fed, pos);

    // Every analysis of this block reads this copy, however much input arrives meanwhile.
    // The copy reuses the storage sized by configure.
    stashedInput_ = stft_.inputState();
    if (splitComputation_) {
        // The interval's output is final now: it is read out, while this block's frame goes
        // to the live state one interval further on.
        const std::size_t interval = stft_.interval();
        for (std::size_t c = 0; c < static_cast<std::size_t>(channels_); ++c)
            stft_.readOutput(stft_.outputState(), c, pendingOutput_.data() + c * interval, interval);
        stft_.moveOutput(interval);
    }

    const std::int64_t interval = static_cast<std::int64_t>(stft_.interval());
    const std::int64_t advance = static_cast<std::int64_t>(pos) - prev;
    const std::uint64_t channels = static_cast<std::uint64_t>(channels_);
    newSpectrum_ = advance > 0 || didSeek_;
    analysePrevious_ = newSpectrum_ && (didSeek_ || std::llabs(advance - interval) > 1);
    if (newSpectrum_)
        stepsTotal_ += (channels + 1) * (analysePrevious_ ? 2 : 1);
    mapFrequencies_ = frequencyScaled_ || static_cast<bool>(customFrequencyMap_) || freqMultiplier_ != 1.0f;
    processFormants_ = formantMultiplier_ != 1.0f || (formantCompensation_ && mapFrequencies_);
    timeFactor_ = didSeek_ ? seekTimeFactor_
                           : static_cast<float>(interval) / static_cast<float>(std::max<std::int64_t>(advance, 1));
    didSeek_ = false;

    processSpectrumSteps_ = (newSpectrum_ ? channels + 1 : 0) + (mapFrequencies_ ? 5 : 1)
                            + (processFormants_ ? 3 : 0) + channels + 8;
    stepsTotal_ += channels + processSpectrumSteps_ + 1;
    intervalSamples_ = static_cast<float>(interval);
    stepShare_ = static_cast<float>(static_cast<std::int64_t>(stepsTotal_)) + 0.999f;
    samplesPerStep_ = static_cast<double>(interval) / (static_cast<double>(stepsTotal_) + 0.999);
}

} // namespace dsp
