#include "tools/zindle-host/OfflineRenderer.h"

#include "tools/zindle-host/HostError.h"
#include "tools/zindle-host/InputFeeder.h"

#include "platform/audiounit/AudioFormat.h"

#include <algorithm>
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

} // namespace

OfflineRenderer::OfflineRenderer(au::AudioUnit& unit, au::FrameCount blockSize) : unit_(unit), blockSize_(blockSize) {}

std::size_t OfflineRenderer::outputChannelCount() const { return zindlehost::outputChannelCount(unit_); }

void OfflineRenderer::render(SignalReader& voice, LoopResampler& carrier, std::vector<ScheduledChange> changes,
                             const TreeSetter& setThroughTree, const Sink& sink, const Progress& progress)
{
    const double rate = voice.sampleRate();
    prepareToRender(unit_, rate, voice.channelCount(), carrier.channelCount(), blockSize_);
    struct Deallocate {
        au::AudioUnit& unit;
        ~Deallocate() { unit.deallocateRenderResources(); }
    } deallocate{unit_};

    std::stable_sort(changes.begin(), changes.end(),
                     [](const ScheduledChange& a, const ScheduledChange& b) { return a.frame < b.frame; });

    const auto block = [&](std::size_t channels) {
        return AudioData{rate, std::vector<std::vector<float>>(channels, std::vector<float>(blockSize_, 0.0f))};
    };
    AudioData output = block(outputChannelCount());
    const std::vector<const float*> rendered = channelPointers(std::as_const(output));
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
    for (;;) {
        for (std::size_t c = 0; c < voiceTail.size(); ++c)
            voiceTail[c] = voiceBlock.channels[c].data() + held;
        held += voice.read(voiceTail.data(), blockSize_ - held);
        if (held == 0)
            break; // the voice's end, however long its header said it was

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
        sink(rendered.data(), frames);

        held -= frames;
        for (auto& channel : voiceBlock.channels)
            std::copy_n(channel.begin() + frames, held, channel.begin());
        now = end;
        if (progress)
            progress(static_cast<std::size_t>(now));
    }
}

} // namespace zindlehost
