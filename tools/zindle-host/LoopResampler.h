#pragma once

#include "tools/zindle-host/AudioData.h"
#include "tools/zindle-host/SignalReader.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct SRC_STATE_tag;

namespace zindlehost {

/// Throws HostError (inputFile) when libsamplerate cannot bridge the two rates (a ratio beyond
/// 256), naming the signal by its role ("carrier").
void checkResampling(double from, double to, const std::string& role);

/// The endless repetition of a loop, read block by block at a rate of one's choosing, in
/// memory that does not grow with what is read. At the loop's own rate it is the loop itself,
/// sample for sample, from its start, again and again. At another rate it is resampled with
/// libsamplerate's streaming interface as the endless signal it stands for: the converter is
/// fed the repetition itself, from a little before the start (long enough for the widest sinc
/// filter, which widens by the factor of a downsampling), so every seam is filtered like any
/// other place, and no period is ever rounded to whole frames: a loop whose period is not a
/// whole number of frames at the new rate neither jumps at its seams nor drifts against the
/// signal it stands for.
///
/// A loop whose length is not known beforehand (a file played as it is read, whose length only
/// its end tells) is the same, but for its very start: with nothing before it to filter, the
/// converter starts from silence, as any stream does; its seams are as seamless as ever.
///
/// One thread at a time (the one that reads it).
class LoopResampler {
public:
    /// The loop is read from loop, period frames long (as many as it gave when read through:
    /// a file's header may claim another length), or as long as its reader finds it when the
    /// period is not given, from its start and around again as often as it takes; it must
    /// outlive the resampler and be left to it. Throws as checkResampling, and what the
    /// reader's seek to the loop's start throws.
    LoopResampler(SignalReader& loop, std::optional<std::size_t> period, double rate, std::string role);
    ~LoopResampler();

    LoopResampler(const LoopResampler&) = delete;
    LoopResampler& operator=(const LoopResampler&) = delete;

    std::size_t channelCount() const { return channels_; }
    /// The rate it reads the loop at.
    double rate() const { return rate_; }

    /// The next frames frames, channel c into channels[c]; always all of them. Throws what
    /// the loop's reader throws, and HostError (inputFile) when the loop has no frames left
    /// to repeat (a file emptied while it is read).
    void read(float* const* channels, std::size_t frames);

    /// Back to the start: the reads that follow give what they gave after it was made. Throws
    /// as the constructor.
    void rewind();

private:
    // The loop's own frames, around its seam as often as it takes.
    void readLoop(float* const* channels, std::size_t frames);
    // One chunk of the loop through the converter, onto the end of pending_.
    void convertChunk();

    SignalReader& loop_;
    std::size_t period_; // SIZE_MAX until the end of a loop of no known length is read
    bool startsCold_;    // no period was known: no lead-in from the loop's end
    std::string role_;
    std::size_t channels_;
    double rate_;
    std::size_t position_ = 0; // the loop's frame read next
    std::vector<float*> shifted_;

    // Resampling only.
    double ratio_ = 1.0;
    std::size_t leadIn_ = 0;       // frames of the loop before its start the converter is fed
    std::size_t leadInOutput_ = 0; // the converter's frames for them
    std::unique_ptr<SRC_STATE_tag, SRC_STATE_tag* (*)(SRC_STATE_tag*)> converter_;
    AudioData chunk_;                 // the loop's frames for one conversion
    std::vector<float*> chunkPointers_;
    std::vector<float> input_;        // the same, interleaved
    std::vector<float> output_;       // one call's output, interleaved
    std::vector<float> pending_;      // converted and not yet read, interleaved
    std::size_t pendingStart_ = 0;    // frames of pending_ already read
    std::size_t toDrop_ = 0;          // frames of the lead-in still to come out of the converter
};

/// The first frames frames of the endless repetition of a loop in memory at rate, in memory
/// (see LoopResampler). Throws as checkResampling.
AudioData repeatAtRate(const AudioData& loop, double rate, std::size_t frames, const std::string& role);

/// One period of a loop in memory resampled to rate: its length rounded to whole frames.
/// Throws as checkResampling.
AudioData resampleLoop(const AudioData& loop, double rate, const std::string& role);

} // namespace zindlehost
