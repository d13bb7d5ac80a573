/*
 * Tests OfflineRenderer by driving a probe unit with ramp inputs and checking what the unit was
 * asked for and what came out. The fixture's render builds a renderer with blocks of 256, reads
 * the voice directly and loops the carrier through a LoopResampler at its own rate, then gathers
 * the three callbacks: tree sets, output blocks and progress. Each test compares unit.calls (pairs
 * of start sample and frame count), out0, out1 and progress against numbers traced from the
 * schedule of changes. The expectations assert that output channel 0 is the voice's channels
 * summed and scaled by the gain in force, and that channel 1 is the carrier.
 */
#include "ProbeUnit.h"

#include "tools/zindle-host/AudioDataReader.h"
#include "tools/zindle-host/HostError.h"
#include "tools/zindle-host/OfflineRenderer.h"

#include "platform/audiounit/AudioFormat.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace zindlehost {
namespace {

using ::testing::ElementsAre;
using ::testing::Pair;
using test::ProbeUnit;
using test::ramp;

class OfflineRendererTest : public ::testing::Test {
protected:
    // Renders a ramp voice (1, 2, 3 ...) against a ramp carrier (-1, 0, 1 ...), each 1000
    // frames unless a test changes them, in blocks of 256, collecting both output channels.
    void render(std::vector<ScheduledChange> changes)
    {
        OfflineRenderer renderer(unit, 256);
        AudioDataReader voiceReader(voice);
        AudioDataReader carrierReader(carrier);
        // The target rate is the carrier's own, so the resampler only repeats it, and its length
        // is given, so the repetition starts without a cold start.
        LoopResampler carrierLoop(carrierReader, carrier.frames(), carrier.sampleRate, "carrier");
        renderer.render(
            voiceReader, carrierLoop, std::move(changes),
            [this](au::ParameterAddress address, au::AUValue value) {
                // Each tree set is recorded and handed to the probe as its gain, so out0 shows the
                // sample where the renderer applied it.
                treeSets.emplace_back(address, value);
                unit.setPendingGain(value);
            },
            [this](const float* const* channels, std::size_t frames) {
                // Only the block's first frames are appended, so out0 and out1 grow by exactly
                // what the renderer hands out and end at the voice's length.
                out0.insert(out0.end(), channels[0], channels[0] + frames);
                out1.insert(out1.end(), channels[1], channels[1] + frames);
            },
            [this](std::size_t done) { progress.push_back(done); });
    }

    // at() throws on an index past what was rendered instead of reading beyond the vector.
    float out(std::size_t i) const { return out0.at(i); }

    ProbeUnit unit;
    // Both inputs are at 22050 Hz, so the carrier is never resampled; tests shorten the carrier or
    // add voice channels before calling render.
    AudioData voice{22050, {ramp(1000, 1.0f)}};
    AudioData carrier{22050, {ramp(1000, -1.0f)}};
    std::vector<float> out0, out1;
    std::vector<std::pair<au::ParameterAddress, au::AUValue>> treeSets;
    std::vector<std::size_t> progress;
};

TEST_F(OfflineRendererTest, PullsBothInputsInBlocksOnTheSampleTimeline)
{
    render({});
    // 1000 frames in blocks of 256 give three full calls and a last one of 1000 - 768 = 232.
    EXPECT_THAT(unit.calls, ElementsAre(Pair(0, 256), Pair(256, 256), Pair(512, 256), Pair(768, 232)));
    EXPECT_EQ(out0, voice.channels[0]);
    EXPECT_EQ(out1, carrier.channels[0]);
    EXPECT_THAT(progress, ElementsAre(256, 512, 768, 1000));

    // The buses took the files' shape and rate; the unit is left deallocated.
    EXPECT_EQ(unit.inputBusses()[0].format(), au::AudioFormat::standard(22050, 1));
    EXPECT_EQ(unit.inputBusses()[1].format(), au::AudioFormat::standard(22050, 1));
    EXPECT_EQ(unit.outputBusses()[0].format(), au::AudioFormat::standard(22050, 2));
    EXPECT_EQ(unit.maximumFramesToRender(), 256u);
    EXPECT_FALSE(unit.renderResourcesAllocated());
}

// A call cut short by a tree set leaves the rest of the voice it read for the next call; the
// carrier is read a call's stretch at a time and repeats; the voice's end ends the render.
TEST_F(OfflineRendererTest, TheInputsStayOnOneTimelineAcrossCutsAndLoops)
{
    // A 300-frame carrier is shorter than the voice, so it wraps at output frames 300 and 600.
    carrier.channels[0].resize(300);
    render({{300, ProbeUnit::gainAddress, 1.0f, true}, {600, ProbeUnit::gainAddress, 1.0f, true},
            {601, ProbeUnit::gainAddress, 1.0f, true}});
    // Each tree set ends the call before its sample: 256, then 300 - 256 = 44, a full 256 to 556,
    // 44 to 600, a single frame to 601, then 256 and the last 143.
    EXPECT_THAT(unit.calls, ElementsAre(Pair(0, 256), Pair(256, 44), Pair(300, 256), Pair(556, 44), Pair(600, 1),
                                        Pair(601, 256), Pair(857, 143)));
    EXPECT_EQ(out0, voice.channels[0]);
    ASSERT_EQ(out1.size(), 1000u);
    for (std::size_t i = 0; i < out1.size(); ++i)
        ASSERT_EQ(out1[i], carrier.channels[0][i % 300]) << i;
    EXPECT_THAT(progress, ElementsAre(256, 300, 556, 600, 601, 857, 1000));
}

TEST_F(OfflineRendererTest, RenderEventsLandOnTheirSampleWithoutCuttingTheCall)
{
    // The events are out of order, and the last one sits at 1000, the voice's length.
    render({{300, ProbeUnit::gainAddress, 0.5f, false}, {0, ProbeUnit::gainAddress, 2.0f, false},
            {700, ProbeUnit::gainAddress, 0.0f, false}, {1000, ProbeUnit::gainAddress, 9.0f, false}});
    EXPECT_THAT(unit.calls, ElementsAre(Pair(0, 256), Pair(256, 256), Pair(512, 256), Pair(768, 232)));
    EXPECT_THAT(unit.eventTimes, ElementsAre(0, 300, 700)) << "sorted by time; the one at the end is never due";
    // The gain is 2 from frame 0, 0.5 from 300 and 0 from 700: frame 299 holds ramp value 300
    // times 2, frame 300 holds 301 times 0.5.
    EXPECT_EQ(out(0), 1.0f * 2.0f);
    EXPECT_EQ(out(299), 300.0f * 2.0f);
    EXPECT_EQ(out(300), 301.0f * 0.5f);
    EXPECT_EQ(out(699), 700.0f * 0.5f);
    EXPECT_EQ(out(700), 0.0f);
    // Render events reach the unit only as events and never pass through the tree-set callback.
    EXPECT_TRUE(treeSets.empty());
}

TEST_F(OfflineRendererTest, TreeSetsCutTheCallAtTheirSample)
{
    render({{300, ProbeUnit::gainAddress, 0.5f, true}, {0, ProbeUnit::gainAddress, 3.0f, true}});
    // The set at 0 cuts nothing, since a call already starts there; the set at 300 splits the
    // second call into 256 and 44.
    EXPECT_THAT(unit.calls,
                ElementsAre(Pair(0, 256), Pair(256, 44), Pair(300, 256), Pair(556, 256), Pair(812, 188)));
    EXPECT_THAT(treeSets, ElementsAre(Pair(ProbeUnit::gainAddress, 3.0f), Pair(ProbeUnit::gainAddress, 0.5f)));
    EXPECT_EQ(out(0), 3.0f);
    EXPECT_EQ(out(299), 300.0f * 3.0f);
    EXPECT_EQ(out(300), 301.0f * 0.5f);
}

TEST_F(OfflineRendererTest, EventsAndTreeSetsMix)
{
    render({{100, ProbeUnit::gainAddress, 4.0f, false}, {200, ProbeUnit::gainAddress, 0.25f, true},
            {210, ProbeUnit::gainAddress, 8.0f, false}});
    // Only the tree set at 200 cuts a call; the events at 100 and 210 land inside calls of 200 and
    // 256.
    EXPECT_THAT(unit.calls, ElementsAre(Pair(0, 200), Pair(200, 256), Pair(456, 256), Pair(712, 256), Pair(968, 32)));
    EXPECT_EQ(out(99), 100.0f);
    EXPECT_EQ(out(100), 101.0f * 4.0f);
    EXPECT_EQ(out(200), 201.0f * 0.25f);
    EXPECT_EQ(out(209), 210.0f * 0.25f);
    EXPECT_EQ(out(210), 211.0f * 8.0f);
}

// The effect's latency, asked once the starting settings are in, is rendered past the voice's
// end, the voice silent and the carrier going on, and dropped from the output's start: the
// output keeps the voice's length. Changes at or past the voice's end stay never due, and
// progress counts the voice's frames.
TEST_F(OfflineRendererTest, TheLatencyIsRenderedPastTheVoiceAndDroppedFromTheStart)
{
    // 300 frames of latency, given in seconds at 22050 Hz; the 700-frame carrier wraps inside the
    // extra stretch.
    unit.reportedLatency = 300.0 / 22050.0;
    carrier.channels[0].resize(700);
    std::size_t compensated = 0;
    {
        OfflineRenderer renderer(unit, 256);
        AudioDataReader voiceReader(voice);
        AudioDataReader carrierReader(carrier);
        LoopResampler carrierLoop(carrierReader, carrier.frames(), carrier.sampleRate, "carrier");
        compensated = renderer.render(
            voiceReader, carrierLoop,
            {{1000, ProbeUnit::gainAddress, 0.0f, false}, {1100, ProbeUnit::gainAddress, 0.0f, true}},
            [](au::ParameterAddress, au::AUValue) { ADD_FAILURE() << "a set past the voice's end"; },
            [this](const float* const* channels, std::size_t frames) {
                out0.insert(out0.end(), channels[0], channels[0] + frames);
                out1.insert(out1.end(), channels[1], channels[1] + frames);
            },
            [this](std::size_t done) { progress.push_back(done); });
    }
    EXPECT_EQ(compensated, 300u);
    // The voice's 1000 frames go as usual, then 256 + 44 = 300 more to cover the latency.
    EXPECT_THAT(unit.calls, ElementsAre(Pair(0, 256), Pair(256, 256), Pair(512, 256), Pair(768, 232), Pair(1000, 256),
                                        Pair(1256, 44)));
    EXPECT_TRUE(unit.eventTimes.empty());
    EXPECT_THAT(progress, ElementsAre(256, 512, 768, 1000));
    ASSERT_EQ(out0.size(), 1000u);
    ASSERT_EQ(out1.size(), 1000u);
    for (std::size_t i = 0; i < 1000; ++i) {
        // Frame i is voice frame i + 300, silent from 700 on, where i + 300 reaches 1000; the
        // carrier keeps looping, e.g. frame 500 is carrier frame 800 mod 700 = 100.
        ASSERT_EQ(out0[i], i < 700 ? voice.channels[0][i + 300] : 0.0f) << i;
        ASSERT_EQ(out1[i], carrier.channels[0][(i + 300) % 700]) << i;
    }
}

TEST_F(OfflineRendererTest, AFailedRenderCallIsAnEffectErrorAndDeallocates)
{
    // The third call fails: two calls of 256 went out first, and the third starts at sample 512,
    // which is 512 / 22050, about 0.023 s, as the message gives.
    unit.failAtCall = 3;
    try {
        render({});
        FAIL() << "no error";
    } catch (const HostError& error) {
        EXPECT_EQ(error.code(), ExitCode::effect);
        EXPECT_STREQ(error.what(), "the effect failed to render at 0.023 s (status -1)");
    }
    EXPECT_EQ(out0.size(), 512u) << "what came before the failure went out";
    EXPECT_FALSE(unit.renderResourcesAllocated());
}

TEST_F(OfflineRendererTest, StereoInputsKeepTheirChannels)
{
    // A second voice channel ramping from 5000 widens input bus 0 to two channels, and the
    // expectation below checks that out0 is their sum.
    voice.channels.push_back(ramp(1000, 5000.0f));
    render({});
    EXPECT_EQ(unit.inputBusses()[0].format(), au::AudioFormat::standard(22050, 2));
    for (std::size_t i = 0; i < 1000; ++i)
        ASSERT_EQ(out(i), voice.channels[0][i] + voice.channels[1][i]) << i;
}

} // namespace
} // namespace zindlehost
