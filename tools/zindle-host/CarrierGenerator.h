#pragma once

#include "tools/zindle-host/AudioData.h"
#include "tools/zindle-host/SignalReader.h"

#include <cstddef>
#include <functional>
#include <vector>

namespace zindlehost {

/// The example carrier: a mono A minor seventh chord of band-limited sawtooth voices, two
/// slightly detuned voices per note, peaking at -6 dBFS. Every partial completes a whole number
/// of cycles in the given length, so the file loops without a seam.
///
/// Made a block at a time, in memory of a fixed size however long the chord: its level comes
/// from its peak, so it is summed twice, once through to find the peak (findLevel) and then as
/// it is read. Each partial turns by repeated multiplication from the chord's start, so the
/// samples are the same bits whatever the blocks read and wherever a seek goes. One thread at
/// a time.
class CarrierChord final : public SignalReader {
public:
    CarrierChord(double sampleRate, double seconds);
    ~CarrierChord() override;

    CarrierChord(const CarrierChord&) = delete;
    CarrierChord& operator=(const CarrierChord&) = delete;

    double sampleRate() const override { return sampleRate_; }
    std::size_t channelCount() const override { return 1; }
    std::size_t frames() const { return frames_; }
    double seconds() const { return static_cast<double>(frames_) / sampleRate_; }

    /// Sums the chord through once to find its peak, which sets the level of what read gives,
    /// calling progress with the frames summed so far after each block. The first read does
    /// it (without progress) when it has not been done; later calls do nothing.
    void findLevel(const std::function<void(std::size_t framesSummed)>& progress = {});

    std::size_t read(float* const* channels, std::size_t frames) override;

    /// Sums again from the start up to frame: a seek takes as long as reading that far.
    void seek(std::size_t frame) override;

private:
    // The partials' phasors back at the chord's start.
    void restart();
    // Sums the next frames (at most blockFrames) of every partial into block_.
    void sumBlock(std::size_t frames);

    double sampleRate_;
    std::size_t frames_;
    std::size_t position_ = 0;
    double gain_ = 0.0;
    bool levelFound_ = false;
    // Each partial's state and step, a partial's in each lane; lanes past the last partial are
    // silent.
    std::vector<double> real_, imaginary_, turnReal_, turnImaginary_, amplitude_;
    std::vector<double> block_;
};

/// The whole chord in memory, as CarrierChord reads it.
AudioData makeCarrierChord(double sampleRate, double seconds);

} // namespace zindlehost
