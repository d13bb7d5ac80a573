#include "TestHost.h"

#include "extension/ModePresets.h"

#include "dsp/tests/TestSignals.h"
#include "platform/audiounit/RenderEventList.h"

#include "testing/AllocationCounter.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace zindle {
namespace {

using A = ParameterAddress;

// Both tests count from the very first render call after allocateRenderResources: the plug-in
// prepares its DSP for the largest block there, so no render call warms anything up. What the
// host itself needs (its event lists, signals and output buffers) is made before counting.

/// One change between two blocks: parameter values set together, as render events at the
/// next block's first sample or, from the user interface, between the calls.
struct Step {
    std::string what;
    std::vector<PresetValue> values;
    bool fromUserInterface = false;
};

/// Every parameter moved one at a time and back to its default; then every mode preset, and
/// back from the last to the defaults; the shift and crush also in each other's company.
std::vector<Step> everyParameterOneAtATime()
{
    struct Move {
        std::uint64_t address;
        std::vector<float> values; // each in turn, then back to the default
    };
    const Move moves[] = {
        {A::quality, {1.0f, 12.0f, 30.0f}},
        {A::whiteNoiseLevel, {-60.0f, 0.0f}},
        {A::whiteNoiseThreshold, {0.05f, 0.9f}},
        {A::highPassFilter, {1.0f}},
        {A::outputGain, {-24.0f, 12.0f}},
        {A::voiceInputGain, {-12.0f, 12.0f}},
        {A::synthInputGain, {-12.0f, 12.0f}},
        {A::voiceMode, {1.0f, 2.0f, 3.0f}},
        {A::formantShift, {300.0f, -1200.0f, 1200.0f}},
        {A::lowPassFilter, {1.0f}},
        {A::crush, {1.0f}},
        {A::compress, {1.0f}},
        {A::mainMode, {0.0f}},
        {A::retroMode, {0.0f, 1.0f}},
        {A::freeze, {1.0f}},
    };
    std::vector<Step> steps;
    bool fromUserInterface = false;
    const auto add = [&](std::string what, std::vector<PresetValue> values) {
        steps.push_back({std::move(what), std::move(values), fromUserInterface});
        fromUserInterface = !fromUserInterface; // the two ways alternate
    };
    for (const Move& move : moves) {
        for (float value : move.values)
            add("address " + std::to_string(move.address) + " to " + std::to_string(value), {{move.address, value}});
        add("address " + std::to_string(move.address) + " back", {{move.address, test::defaultParameterValues[move.address]}});
    }

    std::vector<PresetValue> defaults;
    for (std::uint64_t address = 0; address < A::count; ++address)
        defaults.push_back({address, test::defaultParameterValues[address]});
    add("Retro skin", {retroSkinPreset.begin(), retroSkinPreset.end()});
    for (std::size_t voicing = 0; voicing < 3; ++voicing) {
        std::vector<PresetValue> values;
        for (const VoicingRow& row : retroVoicingPreset)
            values.push_back({row.address, row.values[voicing]});
        add("retro voicing " + std::to_string(voicing), values);
        add("freeze in voicing " + std::to_string(voicing), {{A::freeze, 1.0f}});
        add("freeze off in voicing " + std::to_string(voicing), {{A::freeze, 0.0f}});
    }
    add("back to the defaults", defaults);
    add("shift on", {{A::formantShift, 500.0f}});
    add("crush on under the shift", {{A::crush, 1.0f}});
    add("shift moved while crushed", {{A::formantShift, -700.0f}});
    add("crush off under the shift", {{A::crush, 0.0f}});
    add("shift off", {{A::formantShift, 0.0f}});
    return steps;
}

/// The block lengths rendered after every step, for the largest block `largest`.
std::array<au::FrameCount, 5> blockLengths(au::FrameCount largest) { return {1, 7, 333, largest - 1, largest}; }

struct RenderCase {
    double rate;
    au::FrameCount largest;
};

TEST(RenderAllocation, NothingAllocatesFromTheFirstRenderCallWhateverTheParametersDo)
{
    const RenderCase cases[] = {
        {44100.0, 512}, {44100.0, 4096}, {48000.0, 512},  {48000.0, 4096},  {96000.0, 512},
        {96000.0, 4096}, {8000.0, 512},  {8000.0, 4096},  {768000.0, 512}, {768000.0, 4096},
    };
    const std::vector<Step> steps = everyParameterOneAtATime();

    for (const RenderCase& c : cases) {
        const std::string name = std::to_string(int(c.rate)) + " Hz, largest block " + std::to_string(c.largest);
        SCOPED_TRACE(name);
        ZindleAudioUnit unit;
        test::pushDefaults(unit);
        for (std::size_t bus = 0; bus < 2; ++bus)
            unit.inputBusses()[bus].setFormat(au::AudioFormat::standard(c.rate, bus == 0 ? 2 : 1));
        unit.outputBusses()[0].setFormat(au::AudioFormat::standard(c.rate, 2));
        unit.setMaximumFramesToRender(c.largest);
        unit.allocateRenderResources();

        test::TestHost host(unit);
        const int signalLength = int(c.rate);
        host.setInput(0, {dsp::test::resonantPulseVoice(signalLength, 140.0, c.rate, {700.0, 1800.0}),
                          dsp::test::resonantPulseVoice(signalLength, 141.0, c.rate, {650.0, 1700.0})});
        host.setInput(1, {dsp::test::sawtooth(signalLength, 110.0, c.rate)});
        host.prepareOutput(2, c.largest);

        // The host's lists, one for each block, built before the first call: a step's values are
        // events at the first sample of the block after it, or set between the calls.
        const auto lengths = blockLengths(c.largest);
        std::vector<au::RenderEventList> lists(steps.size());
        std::vector<std::vector<au::FrameCount>> blocks(steps.size());
        std::int64_t time = 0;
        for (std::size_t s = 0; s < steps.size(); ++s) {
            if (!steps[s].fromUserInterface) {
                for (const PresetValue& v : steps[s].values)
                    lists[s].addParameter(time, v.address, v.value);
            }
            for (au::FrameCount n : lengths)
                time += n;
        }

        int failures = 0;
        std::vector<std::string> allocatingSteps;
        long total = 0;
        const testing_support::AllocationCounter allocations;
        for (std::size_t s = 0; s < steps.size(); ++s) {
            const long before = allocations.count();
            if (steps[s].fromUserInterface) {
                for (const PresetValue& v : steps[s].values)
                    unit.setParameter(v.address, v.value);
            }
            for (std::size_t b = 0; b < lengths.size(); ++b)
                failures += host.render(lengths[b], b == 0 ? lists[s].head() : nullptr) != au::status::ok;
            if (const long made = allocations.count() - before; made != 0)
                allocatingSteps.push_back(steps[s].what + ": " + std::to_string(made));
        }
        total = allocations.count();

        EXPECT_EQ(failures, 0);
        EXPECT_EQ(total, 0) << [&] {
            std::string list;
            for (const std::string& s : allocatingSteps)
                list += "\n  " + s;
            return list;
        }();
        EXPECT_TRUE(test::allFinite(host.output(0)));
    }
}

TEST(RenderAllocation, SteadyStateRenderingAllocatesNothing)
{
    constexpr au::FrameCount frames = 512;
    constexpr int measured = 1000;

    ZindleAudioUnit unit;
    test::pushDefaults(unit);
    unit.setParameter(A::compress, 1.0f);
    unit.setMaximumFramesToRender(frames);
    unit.allocateRenderResources();
    test::TestHost host(unit);
    host.setInput(0, {dsp::test::resonantPulseVoice(44100, 140.0, 44100.0, {700.0, 1800.0})});
    host.setInput(1, {dsp::test::sawtooth(44100, 110.0, 44100.0)});
    host.prepareOutput(2, frames);

    // Every render call brings events that split it, move gains and the formant shift, switch
    // crush and freeze, and shorten the last call of a cycle; the host's lists are built first.
    std::vector<au::RenderEventList> lists(measured);
    std::vector<au::FrameCount> lengths(lists.size());
    std::int64_t time = 0;
    for (std::size_t n = 0; n < lists.size(); ++n) {
        lengths[n] = n % 8 == 7 ? 37 : frames;
        lists[n].addParameter(time + 64, A::outputGain, -float(n % 12));
        lists[n].addParameter(time + 200, A::formantShift, float(int(n % 5) * 300 - 600));
        lists[n].addParameter(time + 300, A::voiceInputGain, -float(n % 3));
        if (n % 16 == 0)
            lists[n].addParameter(time + 100, A::crush, float((n / 16) % 2));
        if (n % 24 == 0)
            lists[n].addParameter(time + 5, A::freeze, float((n / 24) % 2));
        time += lengths[n];
    }

    auto renderCall = [&](std::size_t n) {
        // The user interface sets values between the calls; they wait in the pending mask.
        unit.setParameter(A::whiteNoiseLevel, -float(n % 40));
        unit.setParameter(A::voiceMode, float(n % 4));
        return host.render(lengths[n], lists[n].head());
    };

    int failures = 0;
    long allocated = 0;
    {
        const testing_support::AllocationCounter allocations;
        for (int n = 0; n < measured; ++n)
            failures += renderCall(std::size_t(n)) != au::status::ok;
        allocated = allocations.count();
    }

    EXPECT_EQ(failures, 0);
    EXPECT_EQ(allocated, 0);
    EXPECT_TRUE(test::allFinite(host.output(0)));
}

} // namespace
} // namespace zindle
