/*
 * Plays a loop endlessly at another rate. readLoop wraps the reader at the loop's period, or
 * learns that period at the first end of a file of unknown length. When the rates differ,
 * convertChunk passes chunks of 4096 interleaved frames through a libsamplerate sinc converter and
 * queues the result in pending_, which read() deinterleaves into the caller's channels. For a
 * known period, rewind starts reading a whole number of rate-ratio steps before the loop's start
 * and drops the matching output, so that the first frame that comes out is the loop's first, with
 * the converter already filled.
 */
#include "tools/zindle-host/LoopResampler.h"

#include "tools/zindle-host/AudioDataReader.h"
#include "tools/zindle-host/HostError.h"

#include <samplerate.h>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace zindlehost {

namespace {

// Frames of the loop the converter takes at a time. Its output does not depend on how its input
// is cut (a sinc converter keeps its place in the input to the fraction of a frame).
constexpr std::size_t chunkFrames = 4096;

// Rates are compared in whole hertz: 44100.4 and 44100 count as the same, and need no converter.
bool sameRate(double a, double b) { return std::lround(a) == std::lround(b); }

} // namespace

void checkResampling(double from, double to, const std::string& role)
{
    const long source = std::lround(from);
    const long target = std::lround(to);
    // Rejects a rate that rounds to zero or below, and a ratio libsamplerate will not take.
    if (source <= 0 || target <= 0
        || !src_is_valid_ratio(static_cast<double>(target) / static_cast<double>(source)))
        throw HostError(ExitCode::inputFile,
                        "cannot resample the " + role + " from " + hertzText(from) + " to " + hertzText(to));
}

// SIZE_MAX marks a period not yet known; such a loop starts cold, since the lead-in would have to
// come from an end not yet found.
LoopResampler::LoopResampler(SignalReader& loop, std::optional<std::size_t> period, double rate, std::string role)
    : loop_(loop), period_(period.value_or(SIZE_MAX)), startsCold_(!period), role_(std::move(role)),
      channels_(loop.channelCount()), rate_(rate), shifted_(channels_), converter_(nullptr, src_delete)
{
    if (period_ == 0)
        throw HostError(ExitCode::inputFile, "the " + role_ + " holds no audio");
    if (!sameRate(loop.sampleRate(), rate)) {
        checkResampling(loop.sampleRate(), rate, role_);
        const long from = std::lround(loop.sampleRate());
        const long to = std::lround(rate);
        // Output over input frames: 44100 to 48000 gives about 1.0884.
        ratio_ = static_cast<double>(to) / static_cast<double>(from);

        // A lead-in of whole steps of the rate ratio maps to a whole number of output frames,
        // so dropping them lands the result on the loop's first sample.
        const long divisor = std::gcd(from, to);
        // From 44100 to 48000: gcd 300, so steps of 147 in and 160 out; the minimum lead-in 4096
        // rounds up to 28 steps, 4116 frames in, which yield 4480 out to drop.
        const auto inStep = static_cast<std::size_t>(from / divisor);
        const auto outStep = static_cast<std::size_t>(to / divisor);
        // When downsampling, the lead-in grows by the inverse ratio so that it still spans at
        // least 4096 output frames.
        const auto minimumLeadIn = static_cast<std::size_t>(4096.0 * std::max(1.0, 1.0 / ratio_));
        leadIn_ = (minimumLeadIn + inStep - 1) / inStep * inStep;
        leadInOutput_ = leadIn_ / inStep * outStep;

        int error = 0;
        converter_.reset(src_new(SRC_SINC_MEDIUM_QUALITY, static_cast<int>(channels_), &error));
        if (!converter_)
            throw HostError(ExitCode::inputFile, "cannot resample the " + role_ + ": " + src_strerror(error));
        chunk_ = AudioData{loop.sampleRate(),
                           std::vector<std::vector<float>>(channels_, std::vector<float>(chunkFrames))};
        chunkPointers_ = channelPointers(chunk_);
        input_.resize(chunkFrames * channels_);
        // Room for one chunk's output with 16 frames to spare: ceil(4096 × 1.0884) + 16 = 4475
        // frames per channel.
        output_.resize((static_cast<std::size_t>(std::ceil(chunkFrames * ratio_)) + 16) * channels_);
    }
    rewind();
}

void LoopResampler::rewind()
{
    pending_.clear();
    pendingStart_ = 0;
    // Without a converter, or starting cold, reading starts at frame 0 with nothing to drop.
    if (!converter_ || startsCold_) {
        if (converter_)
            src_reset(converter_.get());
        toDrop_ = 0;
        position_ = 0;
        loop_.seek(0);
        return;
    }
    src_reset(converter_.get());
    toDrop_ = leadInOutput_;
    // Period 1000, lead-in 4116: 4116 % 1000 = 116, so reading starts at frame 884 and reaches
    // frame 0 after 4116 frames. A lead-in that is a multiple of the period starts at 0.
    position_ = (period_ - leadIn_ % period_) % period_; // the loop's frame leadIn_ before its start
    loop_.seek(position_);
}

LoopResampler::~LoopResampler() = default;

void LoopResampler::readLoop(float* const* channels, std::size_t frames)
{
    for (std::size_t done = 0; done < frames;) {
        for (std::size_t c = 0; c < channels_; ++c)
            shifted_[c] = channels[c] + done;
        // Never past the period's end; with the period unknown, only the reader's end stops it.
        const std::size_t wanted = std::min(frames - done, period_ - position_);
        const std::size_t got = loop_.read(shifted_.data(), wanted);
        // Nothing read at the loop's start means it is empty, which would otherwise wrap forever
        // without progress.
        if (got == 0 && position_ == 0)
            throw HostError(ExitCode::inputFile, "the " + role_ + " holds no audio any more");
        position_ += got;
        done += got;
        // At the end of the period, or where a file ends sooner than it did when counted (or,
        // of no known length, where it ends: its period from then on).
        if (position_ == period_ || got < wanted) {
            // A file of unknown length ending after 30000 frames takes 30000 as its period from
            // then on.
            if (period_ == SIZE_MAX)
                period_ = position_;
            loop_.seek(0);
            position_ = 0;
        }
    }
}

void LoopResampler::convertChunk()
{
    readLoop(chunkPointers_.data(), chunkFrames);
    // libsamplerate takes interleaved frames.
    interleave(chunkPointers_.data(), channels_, chunkFrames, input_.data());

    SRC_DATA data{};
    data.data_in = input_.data();
    data.input_frames = static_cast<long>(chunkFrames);
    data.src_ratio = ratio_;
    const auto capacity = static_cast<long>(output_.size() / channels_);
    // The converter may not take the whole chunk in one call: each pass writes to the start of
    // output_ and moves data_in past the frames used.
    while (data.input_frames > 0) {
        data.data_out = output_.data();
        data.output_frames = capacity;
        if (const int failure = src_process(converter_.get(), &data); failure != 0)
            throw HostError(ExitCode::inputFile, "cannot resample the " + role_ + ": " + src_strerror(failure));
        const auto generated = static_cast<std::size_t>(data.output_frames_gen);
        // The drop can span calls: with 4480 to drop and 4459 made, all 4459 go and 21 are left
        // for the next.
        const std::size_t dropped = std::min(toDrop_, generated);
        toDrop_ -= dropped;
        pending_.insert(pending_.end(), output_.begin() + static_cast<std::ptrdiff_t>(dropped * channels_),
                        output_.begin() + static_cast<std::ptrdiff_t>(generated * channels_));
        data.data_in += data.input_frames_used * static_cast<long>(channels_);
        data.input_frames -= data.input_frames_used;
    }
}

void LoopResampler::read(float* const* channels, std::size_t frames)
{
    if (!converter_) {
        readLoop(channels, frames);
        return;
    }
    for (std::size_t done = 0; done < frames;) {
        const std::size_t pendingFrames = pending_.size() / channels_;
        // A chunk may yield no frames while the converter fills, so this repeats until some are
        // queued.
        if (pendingStart_ == pendingFrames) {
            pending_.clear(); // keeps its capacity: one chunk's worth
            pendingStart_ = 0;
            convertChunk();
            continue;
        }
        const std::size_t count = std::min(frames - done, pendingFrames - pendingStart_);
        // Into each channel from offset done, after what earlier passes wrote.
        deinterleave(pending_.data() + pendingStart_ * channels_, channels_, count, channels, done);
        pendingStart_ += count;
        done += count;
    }
}

AudioData repeatAtRate(const AudioData& loop, double rate, std::size_t frames, const std::string& role)
{
    // Its rate rounded to whole hertz, as the resampler rounds it.
    AudioData result{static_cast<double>(std::lround(rate)),
                     std::vector<std::vector<float>>(loop.channelCount(), std::vector<float>(frames))};
    AudioDataReader reader(loop);
    // The loop's length as its period, so the warm lead-in applies and the result starts on the
    // loop's first sample.
    LoopResampler resampler(reader, loop.frames(), rate, role);
    resampler.read(channelPointers(result).data(), frames);
    return result;
}

AudioData resampleLoop(const AudioData& loop, double rate, const std::string& role)
{
    checkResampling(loop.sampleRate, rate, role);
    const double ratio = static_cast<double>(std::lround(rate)) / static_cast<double>(std::lround(loop.sampleRate));
    // 44100 frames at 44100 Hz become 48000 at 48000 Hz; never fewer than one frame.
    return repeatAtRate(loop, rate,
                        std::max<std::size_t>(1, static_cast<std::size_t>(std::llround(loop.frames() * ratio))), role);
}

} // namespace zindlehost
