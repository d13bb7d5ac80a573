/*
 * Runs an effect from two looping inputs on the output's real-time thread. The constructor sizes
 * the per-input blocks before anything plays. start() prepares the effect, fills the rings and
 * then starts the output; stop() undoes these in reverse, so the effect is deallocated only after
 * the output's thread has left it. Each render() cuts the output's request into pieces of at most
 * the output's block size, takes each loop's piece from its ring, has the effect render it and
 * copies its channels out, counting shortfalls and refusals in atomics.
 */
#include "tools/zindle-host/LoopPlayer.h"

#include "platform/audiounit/AudioFormat.h"
#include "platform/audiounit/HostTime.h"

#include <algorithm>
#include <chrono>

namespace zindlehost {

namespace {

// What the reading keeps ready: half a second, and at least a few of the output's blocks.
std::size_t readAheadFrames(const AudioOutput& output)
{
    // At 48000 Hz with 256-frame blocks: max(24000, 2048) = 24000 frames; with 8192-frame blocks,
    // 65536 instead.
    return std::max<std::size_t>(static_cast<std::size_t>(output.sampleRate() / 2),
                                 8 * std::size_t{output.blockSize()});
}

// The reading tops the rings up four times in the time they last.
std::chrono::nanoseconds refillPeriod(const AudioOutput& output)
{
    // 24000 frames at 48000 Hz last 0.5 s, so the period is 0.125 s, 125000000 ns.
    return std::chrono::nanoseconds(
        static_cast<std::int64_t>(static_cast<double>(readAheadFrames(output)) / output.sampleRate() / 4 * 1e9));
}

AudioData block(double rate, std::size_t channels, au::FrameCount frames)
{
    // Zeroed, channels × frames.
    return AudioData{rate, std::vector<std::vector<float>>(channels, std::vector<float>(frames, 0.0f))};
}

} // namespace

// Initialisers follow the members' declared order: output_ comes before the resamplers that read
// its rate, voice_ and carrier_ before readAhead_, which keeps pointers to them, and the blocks
// before feeder_.
LoopPlayer::LoopPlayer(au::AudioUnit& unit, LoopSource voice, LoopSource carrier, std::unique_ptr<AudioOutput> output)
    : unit_(unit), output_(std::move(output)), voice_(voice.reader, voice.period, output_->sampleRate(), "voice"),
      carrier_(carrier.reader, carrier.period, output_->sampleRate(), "carrier"),
      readAhead_({&voice_, &carrier_}, readAheadFrames(*output_), refillPeriod(*output_)),
      maxFrames_(output_->blockSize()), voiceBlock_(block(output_->sampleRate(), voice_.channelCount(), maxFrames_)),
      carrierBlock_(block(output_->sampleRate(), carrier_.channelCount(), maxFrames_)),
      voicePointers_(channelPointers(voiceBlock_)), carrierPointers_(channelPointers(carrierBlock_)),
      feeder_(voiceBlock_, carrierBlock_, maxFrames_)
{
}

LoopPlayer::~LoopPlayer() { stop(); }

void LoopPlayer::start()
{
    if (playing_)
        return;
    // The effect's output channel count is read only after it is prepared, so its buffers are
    // sized here, before the output starts, leaving render() nothing to allocate.
    prepareToRender(unit_, output_->sampleRate(), voice_.channelCount(), carrier_.channelCount(), maxFrames_);
    const std::size_t channels = outputChannelCount(unit_);
    effectOutput_.assign(channels, std::vector<float>(maxFrames_, 0.0f));
    // Placeholders: render() repoints each entry at effectOutput_ on every call.
    outputBuffers_.assign(channels, au::AudioBuffer{1, 0, nullptr});
    // Each start renders from sample time zero, as the loops restart from their start.
    sampleTime_ = 0;
    try {
        readAhead_.start(); // both loops from their start
        output_->start(*this);
    } catch (...) {
        readAhead_.stop();
        unit_.deallocateRenderResources();
        throw;
    }
    playing_ = true;
}

void LoopPlayer::stop()
{
    if (!playing_)
        return;
    // First, so that no render call is taking from the rings or using the effect while they are
    // stopped and freed.
    output_->stop();
    readAhead_.stop();
    unit_.deallocateRenderResources();
    playing_ = false;
}

void LoopPlayer::takeInput(std::size_t loop, const std::vector<float*>& block, au::FrameCount frames) noexcept
{
    const std::size_t got = readAhead_.take(loop, block.data(), frames);
    if (got == frames)
        return;
    // Asked for 256 and given 200: frames 200 to 255 of each channel are zeroed and framesShort_
    // grows by 56.
    for (float* channel : block)
        std::fill(channel + got, channel + frames, 0.0f);
    framesShort_.fetch_add(frames - got, std::memory_order_relaxed);
}

void LoopPlayer::render(float* const* channels, au::FrameCount frames) noexcept
{
    const au::RenderBlock& renderBlock = unit_.renderBlock();
    const auto effectChannels = static_cast<std::uint32_t>(outputBuffers_.size());
    for (au::FrameCount done = 0; done < frames;) {
        // With maxFrames_ 256, a request of 300 frames runs as 256 then 44.
        const au::FrameCount count = std::min(frames - done, maxFrames_);
        takeInput(0, voicePointers_, count);
        takeInput(1, carrierPointers_, count);
        // Tells the feeder the sample time of this piece before the effect pulls its inputs
        // through it.
        feeder_.setOrigin(sampleTime_);
        for (std::uint32_t c = 0; c < effectChannels; ++c)
            outputBuffers_[c] = au::AudioBuffer{1, count * au::AudioFormat::bytesPerFrame, effectOutput_[c].data()};
        au::AudioBufferList list{effectChannels, outputBuffers_.data()};
        au::RenderActionFlags flags = 0;
        const au::AudioTimeStamp time{static_cast<double>(sampleTime_), au::currentHostTime()};
        const au::Status status = renderBlock(flags, time, count, 0, &list, nullptr, feeder_);
        // Output channels past the effect's last take its last: a mono effect fills both from
        // buffer 0. A refused call, or an effect with no outputs, gives silence.
        for (std::size_t c = 0; c < AudioOutput::channelCount; ++c) {
            float* destination = channels[c] + done;
            // The effect may have answered with buffers of its own: read what the list says.
            if (status == au::status::ok && effectChannels > 0)
                std::copy_n(list.buffers[std::min<std::size_t>(c, effectChannels - 1)].data, count, destination);
            else
                std::fill_n(destination, count, 0.0f);
        }
        // Counted per piece, so one output block may count several refusals.
        if (status != au::status::ok)
            failures_.fetch_add(1, std::memory_order_relaxed);
        sampleTime_ += count;
        done += count;
    }
    frames_.fetch_add(frames, std::memory_order_relaxed);
    // Released last, so that a thread which acquires blocks_ also sees frames_ and the other
    // counters as they stood after this block.
    blocks_.fetch_add(1, std::memory_order_release);
}

} // namespace zindlehost
