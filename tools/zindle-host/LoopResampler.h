#pragma once

#include "tools/zindle-host/AudioData.h"
#include "tools/zindle-host/SignalReader.h"

#include <cstddef>
#include <memory>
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
/// signal it stands for. Main thread (one reader, one thread).
class LoopResampler {
public:
    /// The loop is read from loop, period frames long (as many as it gave when read through:
    /// a file's header may claim another length), from its start and around again as often as
    /// it takes; it must outlive the resampler and be left to it. Throws as checkResampling.
    LoopResampler(SignalReader& loop, std::size_t period, double rate, std::string role);
    ~LoopResampler();

    LoopResampler(const LoopResampler&) = delete;
    LoopResampler& operator=(const LoopResampler&) = delete;

    std::size_t channelCount() const { return channels_; }

    /// The next frames frames, channel c into channels[c]; always all of them. Throws what
    /// the loop's reader throws, and HostError (inputFile) when the loop has no frames left
    /// to repeat (a file emptied while it is read).
    void read(float* const* channels, std::size_t frames);

private:
    // The loop's own frames, around its seam as often as it takes.
    void readLoop(float* const* channels, std::size_t frames);
    // One chunk of the loop through the converter, onto the end of pending_.
    void convertChunk();

    SignalReader& loop_;
    std::size_t period_;
    std::string role_;
    std::size_t channels_;
    std::size_t position_ = 0; // the loop's frame read next
    std::vector<float*> shifted_;

    // Resampling only.
    double ratio_ = 1.0;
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

/// One period of the loop at rate: the loop itself, sample for sample, when it already has
/// that rate, else resampleLoop. Throws as resampleLoop.
AudioData loopAtRate(const AudioData& loop, double rate, const std::string& role);

} // namespace zindlehost
