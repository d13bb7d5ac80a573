#include "tools/zindle-host/OfflineRenderer.h"

#include "tools/zindle-host/HostError.h"
#include "tools/zindle-host/InputFeeder.h"

#include "platform/audiounit/AudioFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace zindlehost {

namespace {

std::string secondsText(std::int64_t frame, double rate)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f s", static_cast<double>(frame) / rate);
    return text;
}

// The effect's latency in whole frames at rate, as a host compensates it. A figure that is not
// a positive number counts as none, and one past an hour as an hour, which no frame count
// overflows.
std::size_t latencyFrames(const au::AudioUnit& unit, double rate)
{
    constexpr double mostSeconds = 3600.0;
    const double seconds = unit.latency();
    return seconds > 0.0 ? static_cast<std::size_t>(std::llround(std::min(seconds, mostSeconds) * rate)) : 0;
}

} // namespace

OfflineRenderer::OfflineRenderer(au::AudioUnit& unit, au::FrameCount blockSize) : unit_(unit), blockSize_(blockSize) {}

std::size_t OfflineRenderer::outputChannelCount() const { return zindlehost::outputChannelCount(unit_); }

std::size_t OfflineRenderer::render(SignalReader& voice, LoopResampler& carrier, std::vector<ScheduledChange> changes,
                                    const TreeSetter& setThroughTree, const Sink& sink, const Progress& progress)
{
    const double rate = voice.sampleRate();
    prepareToRender(unit_, rate, voice.channelCount(), carrier.channelCount(), blockSize_);
    struct Deallocate {
        au::AudioUnit& unit;
        ~Deallocate() { unit.deallocateRenderResources(); }
    } deallocate{unit_};
    // Asked once, with the buses at the render's rate and the starting settings in force.
    const std::size_t latency = latencyFrames(unit_, rate);

    std::stable_sort(changes.begin(), changes.end(),
                     [](const ScheduledChange& a, const ScheduledChange& b) { return a.frame < b.frame; });

    const auto block = [&](std::size_t channels) {
        return AudioData{rate, std::vector<std::vector<float>>(channels, std::vector<float>(blockSize_, 0.0f))};
    };
    AudioData output = block(outputChannelCount());
    const std::vector<const float*> rendered = channelPointers(std::as_const(output));
    std::vector<const float*> kept = rendered; // a call's output past the frames dropped
    std::vector<au::AudioBuffer> buffers(output.channelCount());
    // The next call's stretch of each input. The voice is read ahead a block: a call cut short
    // leaves the rest for the next.
    AudioData voiceBlock = block(voice.channelCount());
    AudioData carrierBlock = block(carrier.channelCount());
    std::vector<float*> voiceTail = channelPointers(voiceBlock);
    const std::vector<float*> carrierStretch = channelPointers(carrierBlock);
    InputFeeder feeder(voiceBlock, carrierBlock, blockSize_);

    std::size_t held = 0; // frames of the voice in voiceBlock, from now on
    std::size_t next = 0; // first change not yet applied
    std::int64_t now = 0;
    bool voiceEnded = false;
    std::size_t tail = 0;        // frames still to render past the voice's end, once it is reached
    std::size_t drop = latency; // output frames still to drop from the start
    for (;;) {
        if (!voiceEnded) {
            for (std::size_t c = 0; c < voiceTail.size(); ++c)
                voiceTail[c] = voiceBlock.channels[c].data() + held;
            held += voice.read(voiceTail.data(), blockSize_ - held);
            if (held == 0) {
                // The voice's end, however long its header said it was: the latency's worth of
                // silence follows it, and no change is due any more.
                voiceEnded = true;
                tail = latency;
                changes.erase(changes.begin() + static_cast<std::ptrdiff_t>(next), changes.end());
                for (auto& channel : voiceBlock.channels)
                    std::fill(channel.begin(), channel.end(), 0.0f);
            }
        }
        if (voiceEnded) {
            if (tail == 0)
                break;
            held = std::min<std::size_t>(blockSize_, tail);
        }

        // Tree sets due by now go in before the call; the effect applies them at its start.
        // Render events due by now are late: they go first in this call's list.
        events_.clear();
        while (next < changes.size() && changes[next].frame <= now) {
            const ScheduledChange& change = changes[next++];
            if (change.throughTree)
                setThroughTree(change.address, change.value);
            else
                events_.addParameter(now, change.address, change.value);
        }
        std::int64_t end = now + static_cast<std::int64_t>(held);
        for (std::size_t i = next; i < changes.size() && changes[i].frame < end; ++i) {
            if (changes[i].throughTree) {
                end = changes[i].frame; // cut here; the set comes before the next call
                break;
            }
        }
        while (next < changes.size() && changes[next].frame < end && !changes[next].throughTree) {
            events_.addParameter(changes[next].frame, changes[next].address, changes[next].value);
            ++next;
        }

        const auto frames = static_cast<au::FrameCount>(end - now);
        carrier.read(carrierStretch.data(), frames);
        feeder.setOrigin(now);
        for (std::size_t c = 0; c < buffers.size(); ++c)
            buffers[c] = au::AudioBuffer{1, frames * au::AudioFormat::bytesPerFrame, output.channels[c].data()};
        au::AudioBufferList list{static_cast<std::uint32_t>(buffers.size()), buffers.data()};
        au::RenderActionFlags flags = 0;
        const au::AudioTimeStamp timestamp{static_cast<double>(now), 0};
        const au::Status status = unit_.renderBlock()(flags, timestamp, frames, 0, &list, events_.head(), feeder);
        if (status != au::status::ok)
            throw HostError(ExitCode::effect, "the effect failed to render at " + secondsText(now, rate)
                                                  + " (status " + std::to_string(status) + ")");
        const std::size_t dropped = std::min<std::size_t>(drop, frames);
        drop -= dropped;
        if (dropped < frames) {
            for (std::size_t c = 0; c < kept.size(); ++c)
                kept[c] = rendered[c] + dropped;
            sink(kept.data(), frames - dropped);
        }

        held -= frames;
        for (auto& channel : voiceBlock.channels)
            std::copy_n(channel.begin() + frames, held, channel.begin());
        now = end;
        if (voiceEnded)
            tail -= frames;
        else if (progress)
            progress(static_cast<std::size_t>(now));
    }
    return latency;
}

} // namespace zindlehost
