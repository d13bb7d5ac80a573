#include "dsp/SpectralShifter.h"

#include "dsp/SpectralShifterKernels.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

// The spectral shifter's steps and their dispatch: a block's step number to its work, and each
// step's work on the engine's arrays, in the CPU version chosen. The bin kernels
// that the steps run are in SpectralShifterKernels.h; the stream that schedules the steps is in
// SpectralShifter.cpp.
namespace dsp {

using shifter_kernels::Complex;
using shifter_kernels::energyFloor;
using shifter_kernels::lockedOutput;
using shifter_kernels::mul;
using shifter_kernels::mulConj;
using shifter_kernels::norm2;

bool SpectralShifter::analysisStep(std::uint64_t& step, std::size_t offset, Complex Band::*field)
{
    // channels + 1 steps: one analysis per channel, then the spectra are copied into the bands.
    const std::uint64_t channels = static_cast<std::uint64_t>(channels_);
    const std::size_t bands = static_cast<std::size_t>(bands_);
    if (step < channels) {
        stft_.analyse(static_cast<std::size_t>(step), stashedInput_, offset);
        return true;
    }
    if (step == channels) {
        for (std::size_t c = 0; c < channels; ++c) {
            const Complex* spectrum = stft_.spectrum(c);
            Band* band = channelBands_.data() + c * bands;
            for (std::size_t b = 0; b < bands; ++b)
                band[b].*field = spectrum[b];
        }
        return true;
    }
    step -= channels + 1;
    return false;
}

void SpectralShifter::runStep(std::uint64_t step)
{
    const std::uint64_t channels = static_cast<std::uint64_t>(channels_);
    const std::size_t bands = static_cast<std::size_t>(bands_);

    if (newSpectrum_) {
        // No usable previous frame: analyse the one an interval older first.
        if (analysePrevious_ && analysisStep(step, stft_.interval(), &Band::prevInput))
            return;
        if (analysisStep(step, 0, &Band::input))
            return;
    }

    if (step < processSpectrumSteps_) {
        processSpectrum(step);
        return;
    }
    if (step == processSpectrumSteps_) {
        for (std::size_t c = 0; c < channels; ++c) {
            Complex* spectrum = stft_.spectrum(c);
            const Band* band = channelBands_.data() + c * bands;
            for (std::size_t b = 0; b < bands; ++b)
                spectrum[b] = band[b].output;
        }
        return;
    }
    step -= processSpectrumSteps_ + 1;
    if (step < channels)
        stft_.synthesise(static_cast<std::size_t>(step));
}

void SpectralShifter::processSpectrum(std::uint64_t step)
{
    const std::uint64_t channels = static_cast<std::uint64_t>(channels_);

    if (newSpectrum_) {
        if (step < channels) {
            rotate(static_cast<int>(step));
            return;
        }
        step -= channels;
    }

    if (mapFrequencies_) {
        if (step < 3) {
            smoothEnergy(static_cast<int>(step));
            return;
        }
        if (step == 3) {
            findPeaks();
            return;
        }
        if (step == 4) {
            updateOutputMap();
            return;
        }
        step -= 5;
    } else {
        if (step == 0) {
            for (Band& band : channelBands_)
                band.inputEnergy = norm2(band.input);
            for (int b = 0; b < bands_; ++b)
                outputMap_[static_cast<std::size_t>(b)] = {static_cast<float>(b), 1.0f};
            return;
        }
        step -= 1;
    }

    if (processFormants_) {
        // The formant stage is never enabled in this system; its steps are only counted.
        if (step < 3)
            return;
        step -= 3;
    }

    if (step < channels) {
        // One channel predicts its bins in the phase lock's steps, a few ahead of its chain
        // along the bins, where the work runs while the chain waits.
        if (channels == 1)
            predictedTo_ = 0;
        else
            predict(static_cast<int>(step));
        return;
    }
    step -= channels;

    if (step < 8) {
        lockPhases(static_cast<int>(step));
        return;
    }
    step -= 8;

    if (newSpectrum_ && step == 0) {
        for (Band& band : channelBands_)
            band.prevInput = band.input;
    }
}

void SpectralShifter::rotate(int channel)
{
    // Advance the previous frames by one interval at each bin's centre frequency, so that they
    // carry the phase a steady component would have now.
    Band* band = channelBands_.data() + static_cast<std::size_t>(channel) * static_cast<std::size_t>(bands_);
    const Complex* rotation = rotation_.data();
    for (int b = 0; b < bands_; ++b) {
        const Complex r = rotation[b];
        const Complex prevInput = band[b].prevInput;
        const Complex output = band[b].output;
        band[b].prevInput = mul(prevInput, r);
        band[b].output = mul(output, r);
    }
}

ZINDLE_CLONE_INLINE void SpectralShifter::smoothEnergyBody(int step)
{
    const std::size_t bands = static_cast<std::size_t>(bands_);
    if (step == 0) {
        std::fill(energy_.begin(), energy_.end(), 0.0f);
        for (int c = 0; c < channels_; ++c) {
            Band* band = channelBands_.data() + static_cast<std::size_t>(c) * bands;
            float* energy = energy_.data();
            for (std::size_t b = 0; b < bands; ++b) {
                const float e = norm2(band[b].input);
                const float sum = energy[b] + e;
                band[b].inputEnergy = e;
                energy[b] = sum;
            }
        }
        // energy_ has four bins more: a copy of the vector would take new storage for them.
        std::copy_n(energy_.data(), bands, smoothedEnergy_.data());
        smoothingState_ = 0.0f;
        return;
    }

    // One zero-phase pass of a one-pole smoother: down the bins, then up again; the state
    // carries over between directions and passes.
    const float slew = 1.0f / (1.0f + 0.5f * static_cast<float>(stft_.fftSize()) / static_cast<float>(stft_.interval()));
    float state = smoothingState_;
    float* x = smoothedEnergy_.data();
    state = shifter_kernels::smoothRun<true>(x, bands, state, slew);
    state = shifter_kernels::smoothRun<false>(x, bands, state, slew);
    smoothingState_ = state;
}

void SpectralShifter::smoothEnergy(int step)
{
    ZINDLE_CPU_MEMBER_VERSIONS(smoothEnergyBody(step));
}

inline float SpectralShifter::mapFrequency(float frequency) const
{
    if (frequencyScaled_)
        return frequencyScale_ * frequency;
    if (customFrequencyMap_)
        return customFrequencyMap_(frequency);
    if (frequency <= freqTonalityLimit_)
        return frequency * freqMultiplier_;
    return frequency + (freqMultiplier_ - 1.0f) * freqTonalityLimit_;
}

ZINDLE_CLONE_INLINE void SpectralShifter::findPeaksBody()
{
    peaks_.clear();
    const float size = static_cast<float>(stft_.fftSize());
    // energy_ has four zeros past the last bin, for the runs summed four bins at a time.
    shifter_kernels::findPeaks(energy_.data(), smoothedEnergy_.data(), bands_, aboveBits_.data(),
                               [this, size](float input) __attribute__((always_inline)) {
                                   const float frequency = (input + 0.5f) / size;
                                   peaks_.push_back({input, mapFrequency(frequency) * size - 0.5f});
                               });
}

void SpectralShifter::findPeaks()
{
    ZINDLE_CPU_MEMBER_VERSIONS(findPeaksBody());
}

ZINDLE_CLONE_INLINE void SpectralShifter::updateOutputMapBody()
{
    // outputMap_ has three points past the last bin, for the spans written four bins at a time.
    shifter_kernels::updateOutputMap(outputMap_.data(), bands_, peaks_.data(), peaks_.size());
}

void SpectralShifter::updateOutputMap()
{
    ZINDLE_CPU_MEMBER_VERSIONS(updateOutputMapBody());
}

void SpectralShifter::predict(int channel)
{
    ZINDLE_CPU_MEMBER_VERSIONS(predictBins<false>(channel, 0, bands_, 1.0f, 1.0f, 1));
}

inline SpectralShifter::PredictionLanes SpectralShifter::predictionLanes(int channel)
{
    const std::size_t base = static_cast<std::size_t>(channel) * static_cast<std::size_t>(bands_);
    Predictions& p = predictions_;
    return {p.energy.data() + base, p.re.data() + base,     p.im.data() + base,
            p.outRe.data() + base,  p.outIm.data() + base,  p.nearRe.data() + base,
            p.nearIm.data() + base, p.farRe.data() + base,  p.farIm.data() + base};
}

inline SpectralShifter::TermLanes SpectralShifter::termLanes()
{
    LockTerms& t = lockTerms_;
    return {t.lowerRe.data(), t.lowerIm.data(), t.farLowerRe.data(), t.farLowerIm.data(), t.upperRe.data(),
            t.upperIm.data()};
}

// The bindings of a channel's arrays to the bin kernels.
template <bool WithReads>
[[gnu::always_inline]] inline void SpectralShifter::predictBins(int channel, int from, int to, float u, float uHop,
                                                                int hop)
{
    const Band* band = channelBands_.data() + static_cast<std::size_t>(channel) * static_cast<std::size_t>(bands_);
    shifter_kernels::predictBins<WithReads>(band, outputMap_.data(), bands_, predictionLanes(channel), from, to, u, uHop,
                                            hop);
}

[[gnu::always_inline]] inline void SpectralShifter::readShifted(int channel, int from, int to, float u, float uHop)
{
    const Band* band = channelBands_.data() + static_cast<std::size_t>(channel) * static_cast<std::size_t>(bands_);
    shifter_kernels::readShifted(band, outputMap_.data(), bands_, predictionLanes(channel), from, to, u, uHop);
}

template <typename T>
[[gnu::always_inline]] inline void SpectralShifter::lockTermsAt(const PredictionLanes& p, const TermLanes& t, int b,
                                                                int bands, int hop)
{
    shifter_kernels::lockTermsAt<T>(p, t, b, bands, hop);
}

void SpectralShifter::lockPhases(int part)
{
    const int bands = bands_;
    const int begin = part * bands / 8;
    const int end = (part + 1) * bands / 8;
    const int hop = static_cast<int>(std::lround(static_cast<float>(stft_.fftSize()) / static_cast<float>(stft_.interval())));
    // Strong time stretching (u above 2) would randomise u; that mode is not part of this
    // engine, so u is used as it is. Here it only exceeds 2 on the first block after a restart,
    // when the spectral history has been cleared.
    const float u = std::max(timeFactor_, 0.5f);
    const float uHop = u * static_cast<float>(hop);
    if (channels_ == 1)
        lockSingleChannel(begin, end, hop, u, uHop);
    else
        lockChannels(begin, end, hop, u, uHop);
}


ZINDLE_CLONE_INLINE void SpectralShifter::lockSingleChannelBody(int begin, int end, int hop, float u, float uHop)
{
    shifter_kernels::lockSingleChannel(channelBands_.data(), outputMap_.data(), bands_, predictionLanes(0), termLanes(),
                                       predictedTo_, begin, end, hop, u, uHop);
}

void SpectralShifter::lockSingleChannel(int begin, int end, int hop, float u, float uHop)
{
    ZINDLE_CPU_MEMBER_VERSIONS(lockSingleChannelBody(begin, end, hop, u, uHop));
}

void SpectralShifter::lockChannels(int begin, int end, int hop, float u, float uHop)
{
    const int bands = bands_;
    const int channels = channels_;
    const std::size_t stride = static_cast<std::size_t>(bands);
    const TermLanes t = termLanes();
    int* leads = lockTerms_.lead.data();

    // Each bin's phase follows its lower neighbours' final outputs, so the bins form one serial
    // chain. Everything that does not depend on that chain is gathered first: the input read
    // at the positions the terms ask for, and the terms of the loudest channel of every bin,
    // whose upper neighbours still hold their predictions.
    const int readEnd = std::min(end + hop, bands);
    for (int c = 0; c < channels; ++c)
        readShifted(c, begin, readEnd, u, uHop);
    const float* energy = predictions_.energy.data();
    for (int b = begin; b < end; ++b) {
        // The loudest channel leads; the others keep their phase offsets to it.
        int lead = 0;
        float loudest = energy[b];
        for (int c = 1; c < channels; ++c) {
            const float e = energy[static_cast<std::size_t>(c) * stride + static_cast<std::size_t>(b)];
            if (e > loudest) {
                loudest = e;
                lead = c;
            }
        }
        leads[b] = lead;
        lockTermsAt<float>(predictionLanes(lead), t, b, bands, hop);
    }

    const float* re = predictions_.re.data();
    const float* im = predictions_.im.data();
    for (int b = begin; b < end; ++b) {
        const int lead = leads[b];
        const std::size_t at = static_cast<std::size_t>(lead) * stride + static_cast<std::size_t>(b);
        Band* band = channelBands_.data() + static_cast<std::size_t>(lead) * stride;
        const Complex farOutput = b >= hop ? band[b - hop].output : Complex();
        Complex lowerTerm;
        if (b > 0)
            lowerTerm = mul(band[b - 1].output, Complex(t.lowerRe[b], t.lowerIm[b]));
        const Complex sum =
            Complex(t.upperRe[b], t.upperIm[b]) + mul(farOutput, Complex(t.farLowerRe[b], t.farLowerIm[b])) + lowerTerm;
        const Complex p(re[at], im[at]);
        Complex direction;
        float gain = 0.0f;
        const Complex leadOutput = lockedOutput(sum, p, energy[at], direction, gain);
        band[b].output = leadOutput;

        for (int d = 0; d < channels; ++d) {
            if (d == lead)
                continue;
            const std::size_t index = static_cast<std::size_t>(d) * stride + static_cast<std::size_t>(b);
            const Complex other(re[index], im[index]);
            Complex r = mulConj(mul(leadOutput, other), p);
            float r2 = norm2(r);
            if (r2 <= energyFloor) {
                r = other;
                r2 = norm2(other) + energyFloor;
            }
            channelBands_[index].output = r * std::sqrt(energy[index] / r2);
        }
    }
}

} // namespace dsp
