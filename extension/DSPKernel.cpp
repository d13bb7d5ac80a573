#include "extension/DSPKernel.h"

#include "dsp/AudioUtils.h"
#include "dsp/LPCVocoderProcessor.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>
#include <utility>

namespace zindle {

namespace {

using Vocoder = dsp::LPCVocoderProcessor;
using Parameters = DSPKernel::Parameters;
using MeterState = DSPKernel::MeterState;
using A = ParameterAddress;

constexpr bool isOn(float value) { return value > 0.5f; }

// Toward zero, as an integer field wants it; NaN and out-of-range values from a host must not
// reach an undefined float-to-int conversion.
std::int32_t truncated(float value)
{
    if (std::isnan(value))
        return 0;
    constexpr float lowest = static_cast<float>(std::numeric_limits<std::int32_t>::min());
    constexpr float highest = 2147483520.0f; // the largest float below 2^31
    return static_cast<std::int32_t>(std::clamp(value, lowest, highest));
}

// A raw value as a field of its type keeps it: a switch is on above one half, an index is
// truncated toward zero.
template <typename Field>
Field converted(float value)
{
    if constexpr (std::is_same_v<Field, bool>)
        return isOn(value);
    else if constexpr (std::is_same_v<Field, std::int32_t>)
        return truncated(value);
    else {
        static_assert(std::is_same_v<Field, float>);
        return value;
    }
}

// How one parameter reaches the render side: its address, the field it is kept in (converted),
// the vocoder's setters that take that field, and for an input gain the meter it scales.
struct KernelParameter {
    std::uint64_t address;
    void (*store)(Parameters&, float value);
    void (*push)(Vocoder&, const Parameters&);
    void (*scaleMeter)(MeterState&, const Parameters&) = nullptr;
};

template <auto field, auto... setters>
constexpr KernelParameter row(std::uint64_t address)
{
    using Field = std::remove_cvref_t<decltype(std::declval<Parameters&>().*field)>;
    return {address, [](Parameters& p, float value) { p.*field = converted<Field>(value); },
            [](Vocoder& v, const Parameters& p) { ((v.*setters)(p.*field), ...); }};
}

// An input gain scales its meter too, so that the meter shows the input the vocoder takes.
template <auto field, auto meterScale, auto setter>
constexpr KernelParameter inputGainRow(std::uint64_t address)
{
    KernelParameter gain = row<field, setter>(address);
    gain.scaleMeter = [](MeterState& m, const Parameters& p) {
        m.*meterScale = dsp::AudioUtils::decibelToScale(p.*field);
    };
    return gain;
}

// The effect's parameters as the render side reads them, in the order a new vocoder takes
// them. mainMode and retroMode have no row: they belong to the user interface and are only
// mirrored.
constexpr KernelParameter kernelParameters[] = {
    row<&Parameters::quality, &Vocoder::setQuality>(A::quality),
    row<&Parameters::whiteNoiseLevel, &Vocoder::setWhiteNoiseLevel>(A::whiteNoiseLevel),
    row<&Parameters::whiteNoiseThreshold, &Vocoder::setWhiteNoiseThreshold>(A::whiteNoiseThreshold),
    row<&Parameters::outputGain, &Vocoder::setOutputGain>(A::outputGain),
    inputGainRow<&Parameters::voiceInputGain, &MeterState::voiceScale, &Vocoder::setVoiceInGain>(A::voiceInputGain),
    inputGainRow<&Parameters::synthInputGain, &MeterState::synthScale, &Vocoder::setSynthInGain>(A::synthInputGain),
    row<&Parameters::voiceMode, &Vocoder::setVoiceMode>(A::voiceMode),
    row<&Parameters::formantShift, &Vocoder::setFormantShift>(A::formantShift),
    row<&Parameters::highPassFilter, &Vocoder::setHighPassFilter>(A::highPassFilter),
    row<&Parameters::lowPassFilter, &Vocoder::setLowPassFilter>(A::lowPassFilter),
    row<&Parameters::freeze, &Vocoder::setVoiceFreeze>(A::freeze),
    // One switch drives both the 31250 Hz rate and the 16-bit steps.
    row<&Parameters::crush, &Vocoder::setDownsampleTo31Khz, &Vocoder::set16Bit>(A::crush),
    row<&Parameters::compress, &Vocoder::setCompressEnabled>(A::compress),
};

// The row of each address; none for the user interface's own.
constexpr auto kernelParameterAt = [] {
    std::array<const KernelParameter*, ParameterAddress::count> byAddress{};
    for (const KernelParameter& parameter : kernelParameters)
        byAddress[parameter.address] = &parameter;
    return byAddress;
}();
static_assert(std::ranges::count(kernelParameterAt, nullptr) == 2 && kernelParameterAt[A::mainMode] == nullptr
                  && kernelParameterAt[A::retroMode] == nullptr,
              "one row for each parameter but the user interface's own");

float peakOf(const float* samples, std::uint32_t count, float scale)
{
    float peak = 0.0f;
    for (std::uint32_t i = 0; i < count; ++i)
        peak = std::max(peak, std::fabs(samples[i] * scale));
    return peak;
}

float decibelsOf(float peak) { return peak <= 1e-5f ? DSPKernel::meterFloorDb : 20.0f * std::log10(peak); }

} // namespace

DSPKernel::DSPKernel() = default;
DSPKernel::~DSPKernel() = default;

void DSPKernel::initialize(bool voiceOnlyOutput, double sampleRate, std::uint32_t largestBlock, float wetMix,
                           float dryMix, float compressorRatio, float compressorThreshold, float compressorAttackMs,
                           float compressorReleaseMs)
{
    vocoder_.reset();
    sampleRate_ = sampleRate;
    applyPendingParameters(); // into the fields; the new vocoder takes them all below

    // Prepared for the largest block before the first one: the render thread then finds room
    // for every block, at either crush setting, and switching crush builds nothing.
    const int largest = static_cast<int>(std::min<std::uint32_t>(largestBlock, std::numeric_limits<int>::max()));
    vocoder_ = std::make_unique<dsp::LPCVocoderProcessor>(static_cast<float>(sampleRate), largest);
    for (const KernelParameter& parameter : kernelParameters)
        parameter.push(*vocoder_, parameters_);
    vocoder_->setVoiceOnlyOutput(voiceOnlyOutput);
    vocoder_->setWetMix(wetMix);
    vocoder_->setDryMix(dryMix);
    vocoder_->setCompressorSettings(compressorRatio, compressorThreshold, compressorAttackMs, compressorReleaseMs);

    // The meters scale their inputs by the gains in force, also when those were set before.
    meters_ = MeterState{};
    for (const KernelParameter& parameter : kernelParameters) {
        if (parameter.scaleMeter)
            parameter.scaleMeter(*meters_, parameters_);
    }
}

void DSPKernel::releaseVocoder() { vocoder_.reset(); }

void DSPKernel::setParameter(std::uint64_t address, float value, bool notify)
{
    if (address >= parameterCount)
        return;
    const std::uint32_t bit = std::uint32_t(1) << address;
    if (notify) {
        apply(address, value);
        paramValues_[address].store(value, std::memory_order_relaxed);
        changedMask_.fetch_or(bit, std::memory_order_release);
    } else {
        paramValues_[address].store(value, std::memory_order_relaxed);
        pendingMask_.fetch_or(bit, std::memory_order_release);
    }
}

void DSPKernel::applyPendingParameters()
{
    if (pendingMask_.load(std::memory_order_relaxed) == 0)
        return;
    std::uint32_t pending = pendingMask_.exchange(0, std::memory_order_acquire);
    while (pending != 0) {
        const auto address = static_cast<std::uint64_t>(std::countr_zero(pending));
        pending &= pending - 1;
        apply(address, paramValues_[address].load(std::memory_order_relaxed));
    }
}

float DSPKernel::parameterValue(std::uint64_t address) const
{
    return address < parameterCount ? paramValues_[address].load(std::memory_order_relaxed) : 0.0f;
}

double DSPKernel::latency(double sampleRate) const
{
    // The values as the render side converts them; only the shift and crush move the delay.
    Parameters settings;
    for (const std::uint64_t address : {A::formantShift, A::crush})
        kernelParameterAt[address]->store(settings, parameterValue(address));
    return Vocoder::latencySeconds(static_cast<float>(sampleRate), settings.formantShift, settings.crush);
}

std::array<float, 3> DSPKernel::meterDb() const
{
    return {meterDb_[0].load(std::memory_order_relaxed), meterDb_[1].load(std::memory_order_relaxed),
            meterDb_[2].load(std::memory_order_relaxed)};
}

void DSPKernel::apply(std::uint64_t address, float value)
{
    if (appliedValues_[address] == value)
        return;
    appliedValues_[address] = value;

    const KernelParameter* parameter = kernelParameterAt[address];
    if (!parameter)
        return; // the user interface's own: only mirrored
    parameter->store(parameters_, value);
    if (vocoder_)
        parameter->push(*vocoder_, parameters_);
    if (meters_ && parameter->scaleMeter)
        parameter->scaleMeter(*meters_, parameters_);
}

void DSPKernel::process(float* const* inputs, std::size_t inputCount, float* const* outputs, std::size_t outputCount,
                        std::uint32_t frameCount)
{
    if (vocoder_ && !bypass() && inputCount >= 2 && outputCount >= 1) {
        vocoder_->process(inputs[1], inputs[0], outputs[0], outputCount >= 2 ? outputs[1] : outputs[0],
                          static_cast<int>(frameCount));
        updateMeters(inputs[1], inputs[0], outputs[0], frameCount);
        return;
    }
    copyThrough(inputs, inputCount, outputs, outputCount, frameCount);
}

void DSPKernel::copyThrough(float* const* inputs, std::size_t inputCount, float* const* outputs,
                            std::size_t outputCount, std::uint32_t frameCount)
{
    const std::size_t channels = std::min(inputCount, outputCount);
    for (std::size_t i = 0; i < channels && frameCount > 0; ++i) {
        if (inputs[i] != outputs[i])
            std::memmove(outputs[i], inputs[i], std::size_t(frameCount) * sizeof(float));
    }
}

void DSPKernel::updateMeters(const float* synthIn, const float* voiceIn, const float* out, std::uint32_t frameCount)
{
    MeterState& m = *meters_;
    const float block[3] = {peakOf(synthIn, frameCount, m.synthScale), peakOf(voiceIn, frameCount, m.voiceScale),
                            peakOf(out, frameCount, 1.0f)};
    for (int i = 0; i < 3; ++i)
        m.peaks[i] = std::max(block[i], m.peaks[i] * m.decay);

    meterFrameCounter_ += static_cast<std::int32_t>(frameCount);
    if (meterFrameCounter_ >= meterInterval) {
        for (int i = 0; i < 3; ++i)
            meterDb_[i].store(decibelsOf(m.peaks[i]), std::memory_order_relaxed);
        metersReady_.store(1, std::memory_order_release);
        meterFrameCounter_ = 0; // the excess is dropped, not carried over
    }
}

} // namespace zindle
