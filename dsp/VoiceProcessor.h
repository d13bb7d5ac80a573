#pragma once

#include "dsp/SpectralShifter.h"

#include <vector>

namespace dsp {

/// Formant shifter of the vocoder's voice path: shifts every spectral component of a mono
/// block by a number of semitones, in place, with 20 ms analysis blocks, an 8 ms interval and
/// split computation.
///
/// All calls come from the owner's thread (the render thread once processing runs);
/// construction, setSampleRate and setSemitoneShift are meant to run between blocks.
/// Construction and prepare allocate. Once prepared, formantShift allocates nothing for
/// blocks up to the largest prepared, nor does setSampleRate to a rate prepared for;
/// unprepared, formantShift grows its scratch for a block longer than any before and
/// setSampleRate allocates when the engine grows.
class VoiceProcessor {
public:
    explicit VoiceProcessor(float sampleRate);

    /// Runs at sampleRate (as setSampleRate does) with room for blocks of up to largestBlock
    /// samples. The engine's buffers keep the room of every rate prepared before, so one
    /// prepare per rate the owner switches between makes those switches allocate nothing.
    void prepare(float sampleRate, int largestBlock);

    void setSampleRate(float sampleRate);
    /// Forgets the signal so far, keeping the rate and the shift; allocates nothing.
    void restart() noexcept { shifter_.restart(); }
    /// Goes on with the stream that previous has shifted so far, restarted as setSampleRate
    /// restarts it: this one's rate and tables, previous's position since its last block and
    /// its silence count. An owner with a shifter prepared for each of its rates switches so,
    /// on the render thread between blocks, as a re-rate of one shifter would; nothing is built
    /// and nothing allocated. previous may be this one.
    void takeOverStream(const VoiceProcessor& previous) noexcept { shifter_.takeOverStream(previous.shifter_); }
    void setSemitoneShift(float semitones);
    float semitoneShift() const { return semitoneShift_; }

    /// Shifts count samples in place; a shift of exactly 0 leaves them untouched. Below 200 Hz
    /// the block and interval are too short for the STFT: the engine stays unconfigured, the
    /// samples pass unchanged and both latencies are 0.
    void formantShift(float* samples, int count) noexcept;

    /// The delay through a shifter at sampleRate, its input and output latencies added, as one
    /// configured for that rate has them; worked out without making one. Pure; any thread.
    static int delayAt(float sampleRate);

    /// Samples between an input sample and the analysis that first sees all of it.
    int inputLatency() const;
    /// Samples from that analysis to the output, including the interval of split computation.
    int outputLatency() const;

    const SpectralShifter& engine() const { return shifter_; }

private:
    const float* inputChannels_[1] = {nullptr};
    float* outputChannels_[1] = {nullptr};
    float semitoneShift_ = 0.0f;
    std::vector<float> scratch_; // the largest block prepared or met so far, never shrunk
    SpectralShifter shifter_;
};

} // namespace dsp
