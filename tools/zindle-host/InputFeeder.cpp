/*
 * Answers an effect's pulls of its inputs from in-memory voice and carrier signals, and sets the
 * effect up to render them. Each pull's sample time, less the origin, becomes a frame index into
 * the bus's signal; what exists is copied and the rest is zero-filled. This goes into the effect's
 * own buffers, or the feeder's scratch ones where none are given. The free functions check the
 * input rates against the unit's range, fix the bus formats and allocate render resources.
 */
#include "tools/zindle-host/InputFeeder.h"

#include "tools/zindle-host/AudioFile.h"
#include "tools/zindle-host/HostError.h"

#include "platform/audiounit/AudioFormat.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

namespace zindlehost {

// One scratch buffer per channel of the wider signal, and at least one, each maxFrames long, so
// pulls never allocate.
InputFeeder::InputFeeder(const AudioData& voice, const AudioData& carrier, au::FrameCount maxFrames)
    : voice_(voice), carrier_(carrier), maxFrames_(maxFrames),
      scratch_(std::max<std::size_t>({voice.channelCount(), carrier.channelCount(), 1}),
               std::vector<float>(maxFrames, 0.0f))
{
}

au::Status InputFeeder::operator()(au::RenderActionFlags&, const au::AudioTimeStamp& time, au::FrameCount count,
                                   std::int64_t bus, au::AudioBufferList* list)
{
    // Capping count at maxFrames keeps every write within the scratch buffers' length.
    if (!list || count > maxFrames_)
        return au::status::invalidProperty;
    // Any bus other than 0 or 1 has no source and gets silence.
    const AudioData* source = bus == 0 ? &voice_ : bus == 1 ? &carrier_ : nullptr;
    // With sampleTime 1024 and origin 512, reading starts at frame 512; a time before the origin
    // gives a negative start, which read turns into silence.
    const auto start = static_cast<std::int64_t>(time.sampleTime) - origin_;
    for (std::uint32_t c = 0; c < list->numberBuffers; ++c) {
        au::AudioBuffer& buffer = list->buffers[c];
        if (!buffer.data)
            buffer.data = scratch_[std::min<std::size_t>(c, scratch_.size() - 1)].data();
        buffer.dataByteSize = count * au::AudioFormat::bytesPerFrame;
        if (source)
            read(*source, c, start, count, buffer.data);
        else
            std::fill_n(buffer.data, count, 0.0f);
    }
    return au::status::ok;
}

void InputFeeder::read(const AudioData& source, std::size_t channel, std::int64_t start, std::size_t frames,
                       float* destination) const
{
    const std::size_t length = source.frames();
    // A channel the signal lacks, an empty signal or a start before the origin gives silence.
    if (channel >= source.channelCount() || length == 0 || start < 0) {
        std::fill_n(destination, frames, 0.0f);
        return;
    }
    const float* samples = source.channels[channel].data();
    const auto position = static_cast<std::size_t>(start);
    std::size_t copied = 0;
    // With length 1000, position 900 and 256 frames, it copies 100 and zeroes the 156 after them;
    // a position at or past the end copies nothing.
    if (position < length) {
        copied = std::min(frames, length - position);
        std::copy_n(samples + position, copied, destination);
    }
    std::fill(destination + copied, destination + frames, 0.0f);
}

void checkInputRates(const au::AudioUnit& unit, const std::filesystem::path& voice, double voiceRate,
                     const std::filesystem::path& carrier, double carrierRate)
{
    const auto rates = unit.supportedSampleRates();
    // A unit that reports no rate range skips the check.
    if (!rates)
        return;
    const struct {
        const char* role;
        const std::filesystem::path& path;
        double rate;
    } inputs[] = {{"voice file", voice, voiceRate}, {"carrier file", carrier, carrierRate}};
    for (const auto& input : inputs)
        if (!rates->contains(input.rate))
            inputError(input.role, input.path,
                       "runs at " + hertzText(input.rate) + "; the effect runs at "
                           + std::to_string(std::lround(rates->minimum)) + " to " + hertzText(rates->maximum));
}

void prepareToRender(au::AudioUnit& unit, double rate, std::size_t voiceChannels, std::size_t carrierChannels,
                     au::FrameCount maxFrames)
{
    if (unit.inputBusses().count() < 2 || unit.outputBusses().count() < 1)
        throw HostError(ExitCode::effect, "the effect has no side-chain input for the carrier");
    try {
        unit.inputBusses()[0].setFormat(au::AudioFormat::standard(rate, static_cast<std::uint32_t>(voiceChannels)));
        unit.inputBusses()[1].setFormat(au::AudioFormat::standard(rate, static_cast<std::uint32_t>(carrierChannels)));
        // The output takes the rate but keeps its own channel count.
        unit.outputBusses()[0].setFormat(au::AudioFormat::standard(rate, unit.outputBusses()[0].format().channelCount()));
        unit.setMaximumFramesToRender(maxFrames);
        unit.allocateRenderResources();
    } catch (const std::exception& error) {
        // A failure in any format, the frame limit or allocation becomes one effect error, the
        // rate cut to whole hertz.
        throw HostError(ExitCode::effect, "the effect cannot render at " + std::to_string(static_cast<long>(rate))
                                              + " Hz: " + error.what());
    }
}

std::size_t outputChannelCount(au::AudioUnit& unit) { return unit.outputBusses()[0].format().channelCount(); }

} // namespace zindlehost
