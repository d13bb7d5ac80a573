#pragma once

#include "tools/zindle-host/AudioData.h"

#include "platform/audiounit/AudioUnit.h"
#include "platform/audiounit/RenderBlock.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace zindlehost {

/// Answers an effect's pulls of its inputs from signals in memory: the voice for input bus 0,
/// the carrier (the side chain) for input bus 1, each read at the render call's sample time
/// (from the signals' origin on the render's timeline); silence past their end. Channels a bus
/// has beyond its signal's, and any other bus, get silence. Where the effect hands a pull no
/// buffer of its own, the feeder fills one of its own.
///
/// The signals are read where they are: they must outlive the feeder and change only between
/// render calls (a render hands over each call's stretch of its inputs, its origin the call's
/// sample time).
class InputFeeder {
public:
    /// Makes every buffer it may need for pulls of up to maxFrames frames. Any thread.
    InputFeeder(const AudioData& voice, const AudioData& carrier, au::FrameCount maxFrames);

    /// The pull-input block: fills count frames of bus into list. A missing list or a pull of
    /// more than maxFrames frames is refused with status::invalidProperty. Render thread:
    /// allocates nothing, takes no lock.
    au::Status operator()(au::RenderActionFlags& flags, const au::AudioTimeStamp& time, au::FrameCount count,
                          std::int64_t bus, au::AudioBufferList* list);

    /// The sample time of the signals' first frame (0 until set). The thread that renders,
    /// between render calls.
    void setOrigin(std::int64_t sampleTime) { origin_ = sampleTime; }

private:
    void read(const AudioData& source, std::size_t channel, std::int64_t start, std::size_t frames,
              float* destination) const;

    const AudioData& voice_;
    const AudioData& carrier_;
    au::FrameCount maxFrames_;
    std::int64_t origin_ = 0;
    std::vector<std::vector<float>> scratch_;
};

/// Throws HostError (inputFile) in words when the voice or the carrier file runs at a rate the
/// unit does not run at (the voice is rendered at its own rate; a carrier from beyond that
/// range is refused as well, before anything is resampled). Main thread.
void checkInputRates(const au::AudioUnit& unit, const std::filesystem::path& voice, double voiceRate,
                     const std::filesystem::path& carrier, double carrierRate);

/// Sets up unit to render a voice against a carrier: both input buses at rate with the
/// channel counts of voice and carrier, the output bus at that rate with its own channel
/// count, at most maxFrames frames a call; then allocates its render resources. Throws
/// HostError (effect) when the effect has no side chain or refuses the formats; the unit is
/// then left deallocated. Main thread, while nothing renders.
void prepareToRender(au::AudioUnit& unit, double rate, std::size_t voiceChannels, std::size_t carrierChannels,
                     au::FrameCount maxFrames);

/// The channel count of unit's output bus 0.
std::size_t outputChannelCount(au::AudioUnit& unit);

} // namespace zindlehost
