#pragma once

#include "platform/audiounit/AudioUnit.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace au::validation {

enum class Input { silence, noise, pulse };

/// Drives the unit's render block as a host does: output bus 0 into buffers of its own, every
/// input bus pulled from its own signal (the same on every channel of a bus: silence, noise
/// seeded by the bus number, or silence but for one pulse), on a sample timeline that advances
/// with each successful call. Its buffers take one frame more than the maximum, so a unit that
/// ignores the limit writes into memory that exists. Sized for the unit's bus formats when made.
class RenderHarness {
public:
    RenderHarness(AudioUnit& unit, FrameCount capacity);

    std::int64_t sampleTime = 0;

    /// Where Input::pulse has its one pulse: a raised cosine of peak 0.5 centred on a point of
    /// the timeline, halfWidth frames each side (a fraction of a frame where the rate asks).
    struct Pulse {
        std::int64_t centre = 0;
        double halfWidth = 1.0;
    };
    Pulse pulse;

    /// The sample of an input bus at a point of the timeline while it plays noise.
    static float noiseInput(std::size_t bus, std::int64_t index);
    /// The sample of a bus at a point of the timeline while it plays the pulse.
    float pulseInput(std::int64_t index) const;

    /// Every input bus plays input.
    Status render(FrameCount frames, Input input);
    /// Input bus b plays inputs[b]; a bus beyond the list, silence.
    Status render(FrameCount frames, const std::vector<Input>& inputs);

    std::size_t outputChannels() const { return outputs_.size(); }
    /// What the unit left in output channel of the last call: the buffer it was handed, or
    /// the one it put in its place.
    const float* output(std::size_t channel) const;

private:
    Status pull(const AudioTimeStamp& time, FrameCount count, std::int64_t bus, AudioBufferList* list);

    AudioUnit& unit_;
    FrameCount capacity_;
    std::vector<Input> busInputs_; // what each bus plays in this call
    std::vector<std::vector<std::vector<float>>> inputs_; // bus, channel, frame
    std::vector<std::vector<float>> outputs_;
    std::vector<AudioBuffer> outputBuffers_;
    AudioBufferList outputList_{};
};

/// What is wrong with an output sample: "NaN", "infinite" or "denormal (...)", nothing for a
/// sound one. Classified by its bits, so a flush-to-zero mode of the calling thread cannot hide
/// one.
std::optional<std::string> faultOf(float sample);

} // namespace au::validation
