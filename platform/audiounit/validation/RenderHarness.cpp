/*
 * Supplies what a host would give a unit's render block: output buffers for bus 0, and input
 * samples pulled on demand, each computed from the sample's position on the timeline. The pull
 * callback fills each requested input buffer with silence, noise or the pulse, as set for that bus
 * in the current call. faultOf classifies output samples by their bits.
 */
#include "platform/audiounit/validation/RenderHarness.h"

#include "platform/audiounit/validation/ReportWriter.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

namespace au::validation {

namespace {

// Deterministic white noise in [-0.5, 0.5), a function of the sample's index on the timeline,
// so a later check can say what any input sample was.
float noiseAt(std::uint64_t seed, std::int64_t index)
{
    // Mixes the bus seed with the timeline index, so a given bus and index always give the same
    // sample, and each bus gets its own sequence.
    std::uint64_t x = seed * 0x9e37'79b9'7f4a'7c15ull + static_cast<std::uint64_t>(index);
    x = (x ^ (x >> 30)) * 0xbf58'476d'1ce4'e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d0'49bb'1331'11ebull;
    x ^= x >> 31;
    // The top 24 bits over 2^24 lie in [0, 1); subtracting 0.5 centres the noise on zero.
    return static_cast<float>(x >> 40) / 16777216.0f - 0.5f;
}

} // namespace

// Only output bus 0 gets buffers, while every input bus gets one buffer per channel. All are
// capacity frames long and are not resized later.
RenderHarness::RenderHarness(AudioUnit& unit, FrameCount capacity) : unit_(unit), capacity_(capacity)
{
    for (std::size_t bus = 0; bus < unit.inputBusses().count(); ++bus) {
        const std::uint32_t channels = unit.inputBusses()[bus].format().channelCount();
        inputs_.emplace_back(channels, std::vector<float>(capacity));
    }
    const std::uint32_t channels = unit.outputBusses()[0].format().channelCount();
    outputs_.assign(channels, std::vector<float>(capacity));
    outputBuffers_.resize(channels);
}

float RenderHarness::noiseInput(std::size_t bus, std::int64_t index) { return noiseAt(bus + 1, index); }

float RenderHarness::pulseInput(std::int64_t index) const
{
    // Example: a half width of 12 frames and an index 6 past the centre give offset 0.5, so 0.25 *
    // (1 + cos(pi/2)) = 0.25. At the centre the value is 0.5, and from one half width out it is 0.
    const double offset = static_cast<double>(index - pulse.centre) / pulse.halfWidth;
    return std::fabs(offset) < 1.0 ? static_cast<float>(0.25 * (1.0 + std::cos(std::numbers::pi * offset))) : 0.0f;
}

Status RenderHarness::render(FrameCount frames, Input input)
{
    return render(frames, std::vector<Input>(inputs_.size(), input));
}

Status RenderHarness::render(FrameCount frames, const std::vector<Input>& inputs)
{
    busInputs_ = inputs;
    for (std::size_t channel = 0; channel < outputs_.size(); ++channel) {
        std::fill(outputs_[channel].begin(), outputs_[channel].end(), 0.0f);
        // Zeroing each call keeps stale output from an earlier call from passing for this one. The
        // byte size is capped at capacity, even when frames exceeds it.
        outputBuffers_[channel] = {1, std::min(frames, capacity_) * std::uint32_t(sizeof(float)),
                                   outputs_[channel].data()};
    }
    outputList_ = {std::uint32_t(outputBuffers_.size()), outputBuffers_.data()};
    RenderActionFlags flags = 0;
    // The timeline moves only on success, so a refused call leaves sampleTime where the next call
    // should start.
    const AudioTimeStamp timestamp{static_cast<double>(sampleTime), 0};
    auto pull = [this](RenderActionFlags&, const AudioTimeStamp& time, FrameCount count, std::int64_t bus,
                       AudioBufferList* list) { return this->pull(time, count, bus, list); };
    const Status status = unit_.renderBlock()(flags, timestamp, frames, 0, &outputList_, nullptr, pull);
    if (status == status::ok)
        sampleTime += frames;
    return status;
}

const float* RenderHarness::output(std::size_t channel) const
{
    // The unit may swap in its own buffer pointer; that pointer is read back, and the harness's
    // own buffer is used when it is null.
    return channel < outputList_.numberBuffers && outputList_.buffers[channel].data ? outputList_.buffers[channel].data
                                                                                    : outputs_[channel].data();
}

Status RenderHarness::pull(const AudioTimeStamp& time, FrameCount count, std::int64_t bus, AudioBufferList* list)
{
    // A pull for an unknown bus, a missing list or more frames than the buffers hold is refused,
    // never written.
    if (bus < 0 || std::size_t(bus) >= inputs_.size() || !list)
        return status::noConnection;
    if (count > capacity_)
        return status::tooManyFramesToProcess;
    auto& channels = inputs_[std::size_t(bus)];
    const Input input = std::size_t(bus) < busInputs_.size() ? busInputs_[std::size_t(bus)] : Input::silence;
    const auto start = static_cast<std::int64_t>(time.sampleTime);
    std::size_t index = 0;
    for (AudioBuffer& buffer : list->span()) {
        // A null data pointer asks the host for memory: the bus's own channel buffer is given,
        // wrapping if the list has more buffers than the bus has channels.
        if (!buffer.data)
            buffer.data = channels[index % channels.size()].data();
        for (FrameCount i = 0; i < count; ++i) {
            switch (input) {
            case Input::silence: buffer.data[i] = 0.0f; break;
            case Input::noise: buffer.data[i] = noiseInput(std::size_t(bus), start + i); break;
            case Input::pulse: buffer.data[i] = pulseInput(start + i); break;
            }
        }
        buffer.dataByteSize = count * std::uint32_t(sizeof(float));
        ++index;
    }
    return status::ok;
}

std::optional<std::string> faultOf(float sample)
{
    const auto bits = std::bit_cast<std::uint32_t>(sample);
    const std::uint32_t exponent = bits & 0x7f80'0000u;
    const std::uint32_t mantissa = bits & 0x007f'ffffu;
    // An all-ones exponent means infinity when the mantissa is zero and NaN otherwise. A zero
    // exponent with a non-zero mantissa is denormal, while zero itself passes.
    if (exponent == 0x7f80'0000u)
        return mantissa ? "NaN" : "infinite";
    if (exponent == 0 && mantissa != 0)
        return "denormal (" + number(sample) + ")";
    return std::nullopt;
}

} // namespace au::validation
