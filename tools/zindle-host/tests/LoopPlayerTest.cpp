/*
 * Tests LoopPlayer, which renders a voice loop and a carrier loop through a probe effect into an
 * audio output, together with its helpers FrameRing and BlockPacer and the choice of output. The
 * LoopPlayerTest fixture builds a player over a SteppedOutput whose blocks the test pulls by hand,
 * so rendering runs on the test thread and the played samples can be compared with repeatAtRate.
 * SilentPlaybackTest uses a SilentOutput with its own real-time thread, waits with waitUntil, and
 * then checks that stop or destruction ends rendering. The last tests cover the ring's wraparound,
 * the pacer's deadlines and the fall back to silent output when no JACK server answers.
 */
#include "PlaybackTestSupport.h"
#include "ProbeUnit.h"
#include "TempDirectory.h"

#include "tools/zindle-host/AudioDataReader.h"
#include "tools/zindle-host/AudioFileReader.h"
#include "tools/zindle-host/BlockPacer.h"
#include "tools/zindle-host/FrameRing.h"
#include "tools/zindle-host/HostError.h"
#include "tools/zindle-host/LoopPlayer.h"
#include "tools/zindle-host/LoopResampler.h"
#include "tools/zindle-host/SilentOutput.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include <unistd.h>

namespace zindlehost {
namespace {

using namespace std::chrono_literals;
using test::ProbeUnit;
using test::ramp;
using test::SteppedOutput;
using test::TempDirectory;
using test::waitUntil;
using ::testing::ElementsAre;
using ::testing::Pair;

// A player of a ramp voice (1, 2, 3 ...) and a ramp carrier (-1, 0, 1 ...) through the probe,
// whose outputs are its inputs: the test steps the output itself and sees what was fed.
class LoopPlayerTest : public ::testing::Test {
protected:
    // Builds the readers anew on each call, so a test that replaces voice before calling gets
    // readers over the new data.
    LoopPlayer& makePlayer(double outputRate = 22050, au::FrameCount blockSize = 256)
    {
        auto output = std::make_unique<SteppedOutput>(outputRate, blockSize);
        // Only a borrowed pointer: ownership moves into the player, so stepped is usable while
        // player lives.
        stepped = output.get();
        voiceReader.emplace(voice);
        carrierReader.emplace(carrier);
        // The sources are built on the readers, and player is declared after them, so it is
        // destroyed before the readers it reads from.
        player.emplace(unit, LoopSource{*voiceReader, voice.frames()}, LoopSource{*carrierReader, carrier.frames()},
                       std::move(output));
        return *player;
    }

    ProbeUnit unit;
    AudioData voice{22050, {ramp(1000, 1.0f)}};
    AudioData carrier{22050, {ramp(700, -1.0f)}};
    std::optional<AudioDataReader> voiceReader;
    std::optional<AudioDataReader> carrierReader;
    SteppedOutput* stepped = nullptr;
    std::optional<LoopPlayer> player;
};

TEST_F(LoopPlayerTest, BothInputsLoopSeamlesslyEachAtItsOwnLength)
{
    LoopPlayer& loop = makePlayer();
    loop.start();
    // Blocks that end nowhere near a wrap, one longer than the effect may render at once (a
    // server whose period grew) and one short: over three voice loops and four carrier loops.
    const std::vector<au::FrameCount> blocks{256, 256, 256, 600, 37, 256, 256, 256, 256, 256, 256, 256};
    // The blocks add up to 768 + 600 + 37 + 1792 = 3197 frames: past three 1000-frame voice loops
    // and four 700-frame carrier loops.
    std::size_t total = 0;
    for (const au::FrameCount frames : blocks) {
        stepped->pull(frames);
        total += frames;
    }
    EXPECT_EQ(stepped->played[0], repeatAtRate(voice, 22050, total, "voice").channels[0]);
    EXPECT_EQ(stepped->played[1], repeatAtRate(carrier, 22050, total, "carrier").channels[0]);
    // Calls 0 to 2 are the first three blocks at 0, 256 and 512; the 600-frame block at 768 is
    // split into 256 + 256 + 88 (768 + 512 = 1280), and the 37-frame block follows at 1368. Each
    // pair is sample time and frame count.
    EXPECT_THAT(std::vector(unit.calls.begin() + 3, unit.calls.begin() + 7),
                ElementsAre(Pair(768, 256), Pair(1024, 256), Pair(1280, 88), Pair(1368, 37)))
        << "the long block in calls of at most the block size, on one sample timeline";
    EXPECT_EQ(loop.blocksRendered(), blocks.size());
    EXPECT_EQ(loop.framesRendered(), total);
    EXPECT_EQ(loop.failedRenderCalls(), 0u);
}

TEST_F(LoopPlayerTest, TheLoopsAreResampledToTheOutputsRateAsTheyPlay)
{
    // At 11025 Hz the voice is at half the output rate and must be resampled up; the carrier is
    // already at 22050 Hz.
    voice = AudioData{11025, {ramp(500, 1.0f)}};
    LoopPlayer& loop = makePlayer(22050);
    loop.start();
    // The effect's input bus takes the output's rate, not the loop file's rate.
    EXPECT_EQ(unit.inputBusses()[0].format(), au::AudioFormat::standard(22050, 1));
    for (int i = 0; i < 10; ++i)
        stepped->pull(256);
    EXPECT_EQ(stepped->played[0], repeatAtRate(voice, 22050, 2560, "voice").channels[0])
        << "the repetition of the loop, resampled seamlessly";
    EXPECT_EQ(stepped->played[1], repeatAtRate(carrier, 22050, 2560, "carrier").channels[0])
        << "a loop at the rate already is played as it is";
    EXPECT_EQ(loop.framesShort(), 0u) << "what was read ahead at the start lasts these pulls";
}

// A file plays as it is read, its loop as long as the reading finds it: nothing of it is held
// beyond what is read ahead.
TEST_F(LoopPlayerTest, AFilePlaysAsItIsRead)
{
    const TempDirectory directory;
    const auto path = directory.writeAudio("voice.wav", AudioData{11025, {ramp(500, 1.0f)}});
    AudioFileReader file(path, "voice file", 2);
    carrierReader.emplace(carrier);
    auto output = std::make_unique<SteppedOutput>(22050, 256);
    stepped = output.get();
    // No length is given for the file, so the loop's length is learned as the reader reaches its
    // end.
    LoopPlayer loop(unit, LoopSource{file, std::nullopt}, LoopSource{*carrierReader, carrier.frames()},
                    std::move(output));
    loop.start();
    for (int i = 0; i < 10; ++i)
        stepped->pull(256);
    // Cold at its very start (nothing before the file to filter), seamless at every seam: as
    // a resampler of the file that learns its length as it goes gives it.
    AudioFileReader again(path, "voice file", 2);
    // A second reader of the same file keeps the expected samples independent of the player's
    // reader.
    LoopResampler expected(again, std::nullopt, 22050, "voice");
    std::vector<float> samples(2560);
    float* channels[] = {samples.data()};
    expected.read(channels, samples.size());
    EXPECT_EQ(stepped->played[0], samples);
    loop.stop();
    EXPECT_FALSE(loop.inputFailure());
}

TEST_F(LoopPlayerTest, StartAllocatesForTheOutputAndStopDeallocates)
{
    LoopPlayer& loop = makePlayer(22050, 128);
    EXPECT_FALSE(unit.renderResourcesAllocated());
    loop.start();
    EXPECT_TRUE(loop.isPlaying());
    EXPECT_TRUE(stepped->running());
    EXPECT_TRUE(unit.renderResourcesAllocated());
    EXPECT_EQ(unit.maximumFramesToRender(), 128u);
    EXPECT_EQ(unit.inputBusses()[1].format(), au::AudioFormat::standard(22050, 1));
    EXPECT_EQ(unit.outputBusses()[0].format(), au::AudioFormat::standard(22050, 2));
    // A start while already playing must not allocate render resources again.
    loop.start();
    EXPECT_EQ(unit.allocations, 1) << "a second start does nothing";
    stepped->pull(100);

    loop.stop();
    EXPECT_FALSE(loop.isPlaying());
    // The output is already stopped here, after the render resources were checked as allocated
    // while it ran.
    EXPECT_FALSE(stepped->running()) << "the output stops first";
    EXPECT_FALSE(unit.renderResourcesAllocated());
    loop.stop();

    loop.start();
    EXPECT_EQ(unit.allocations, 2);
    stepped->pull(50);
    // played keeps the 100 frames of the first run, so index 100 is the restart's first frame:
    // sample time 0, and the ramp's first value, 1.0.
    EXPECT_THAT(unit.calls.back(), Pair(0, 50)) << "a new start plays the loops from their start";
    EXPECT_EQ(stepped->played[0][100], 1.0f);
}

TEST_F(LoopPlayerTest, AnEffectThatRefusesToRenderStartsNothing)
{
    // The probe refuses allocation; start must turn that into a HostError naming the rate and the
    // probe's reason, and leave the output stopped.
    unit.refuseAllocation = true;
    LoopPlayer& loop = makePlayer();
    try {
        loop.start();
        FAIL() << "no error";
    } catch (const HostError& error) {
        EXPECT_EQ(error.code(), ExitCode::effect);
        EXPECT_STREQ(error.what(), "the effect cannot render at 22050 Hz: the probe refuses");
    }
    EXPECT_FALSE(loop.isPlaying());
    EXPECT_FALSE(stepped->running());
}

TEST_F(LoopPlayerTest, ARefusedRenderCallGoesOutSilentAndIsCounted)
{
    // The second render call fails: frame 255 of the first block holds ramp value 256, frames 256
    // to 511 are silent on both channels, and the third block at 512 plays normally.
    unit.failAtCall = 2;
    LoopPlayer& loop = makePlayer();
    loop.start();
    for (int i = 0; i < 3; ++i)
        stepped->pull(256);
    EXPECT_EQ(loop.failedRenderCalls(), 1u);
    EXPECT_EQ(stepped->played[0][255], 256.0f);
    EXPECT_EQ(stepped->played[0][256], 0.0f);
    EXPECT_EQ(stepped->played[1][511], 0.0f);
    EXPECT_EQ(stepped->played[0][512], voice.channels[0][512]) << "playback goes on";
}

// The silent output's own thread, in real time.
class SilentPlaybackTest : public ::testing::Test {
protected:
    // The probe does not record each call here, since blocks are rendered on the output's own
    // thread.
    SilentPlaybackTest() { unit.recordCalls = false; }

    ProbeUnit unit;
    AudioData voice{22050, {ramp(1000, 1.0f)}};
    AudioData carrier{22050, {ramp(700, -1.0f)}};
};

TEST_F(SilentPlaybackTest, RendersBlockAfterBlockUntilStopped)
{
    AudioDataReader voiceReader(voice);
    AudioDataReader carrierReader(carrier);
    LoopPlayer loop(unit, LoopSource{voiceReader, voice.frames()}, LoopSource{carrierReader, carrier.frames()},
                    std::make_unique<SilentOutput>(22050, 256));
    EXPECT_EQ(loop.output().kind(), AudioOutput::Kind::silent);
    EXPECT_EQ(loop.outputDescription(), "audio: none, rendering silently in real time");
    loop.start();
    ASSERT_TRUE(waitUntil([&] { return loop.blocksRendered() >= 20; }));
    // Every silent block is a full 256 frames, so frames and blocks stay in a fixed ratio.
    EXPECT_EQ(loop.framesRendered(), loop.blocksRendered() * 256);
    EXPECT_EQ(loop.failedRenderCalls(), 0u);

    loop.stop();
    EXPECT_FALSE(unit.renderResourcesAllocated());
    const long calls = unit.renderCalls.load();
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(unit.renderCalls.load(), calls) << "nothing renders once stop returns";
    // One render call per block, since a 256-frame block fits the effect's maximum in one call.
    EXPECT_EQ(static_cast<long>(loop.blocksRendered()), calls);
}

TEST_F(SilentPlaybackTest, DestroyingAPlayingPlayerStopsItsThread)
{
    {
        AudioDataReader voiceReader(voice);
        AudioDataReader carrierReader(carrier);
        LoopPlayer loop(unit, LoopSource{voiceReader, voice.frames()}, LoopSource{carrierReader, carrier.frames()},
                        std::make_unique<SilentOutput>(22050, 64));
        loop.start();
        ASSERT_TRUE(waitUntil([&] { return loop.blocksRendered() >= 5; }));
    }
    // Leaving the scope destroys the playing player, which must stop its thread and deallocate
    // like stop.
    EXPECT_FALSE(unit.renderResourcesAllocated());
    const long calls = unit.renderCalls.load();
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(unit.renderCalls.load(), calls);
}

TEST(AudioOutputChoice, WithoutAJackServerTheOutputIsSilent)
{
    // A server name that nothing runs under, whatever runs on this machine.
    const char* previous = std::getenv("JACK_DEFAULT_SERVER");
    const std::string saved = previous ? previous : "";
    // The process id makes the server name unique to this run; the variable is restored right
    // after openAudioOutput, before any assertion can fail.
    setenv("JACK_DEFAULT_SERVER", ("zindle-test-absent-" + std::to_string(getpid())).c_str(), 1);
    const auto output = openAudioOutput(32000, 300);
    if (previous)
        setenv("JACK_DEFAULT_SERVER", saved.c_str(), 1);
    else
        unsetenv("JACK_DEFAULT_SERVER");

    EXPECT_EQ(output->kind(), AudioOutput::Kind::silent);
    EXPECT_EQ(output->description(), "audio: none, rendering silently in real time");
    // The silent output keeps the rate and block size asked for.
    EXPECT_EQ(output->sampleRate(), 32000);
    EXPECT_EQ(output->blockSize(), 300u);
}

// What the read-ahead hands the render thread: frames in order across the ring's end, no more
// than were written, no more written than there is room for.
TEST(FrameRing, HandsOnFramesInOrderAcrossItsEnd)
{
    // Two channels, five frames: writing 3 leaves room for 2, reading 2 frees room for 4.
    FrameRing ring(2, 5);
    float left[8] = {};
    float right[8] = {};
    float* channels[] = {left, right};
    const auto written = [](std::initializer_list<float> values, float offset) {
        std::vector<float> samples(values);
        for (float& sample : samples)
            sample += offset;
        return samples;
    };
    const auto write = [&](std::initializer_list<float> values) {
        const std::vector<float> a = written(values, 0.0f);
        // The right channel is offset by 100 so the two channels cannot be mistaken for each
        // other.
        const std::vector<float> b = written(values, 100.0f);
        const float* in[] = {a.data(), b.data()};
        ring.write(in, a.size());
    };
    write({1, 2, 3});
    EXPECT_EQ(ring.writable(), 2u);
    EXPECT_EQ(ring.read(channels, 2), 2u);
    EXPECT_EQ(ring.writable(), 4u);
    write({4, 5, 6, 7}); // round the end
    EXPECT_EQ(ring.writable(), 0u);
    EXPECT_EQ(ring.read(channels, 8), 5u) << "only what was written";
    EXPECT_EQ(std::vector<float>(left, left + 5), (std::vector<float>{3, 4, 5, 6, 7}));
    EXPECT_EQ(std::vector<float>(right, right + 5), (std::vector<float>{103, 104, 105, 106, 107}));
    EXPECT_EQ(ring.read(channels, 1), 0u);
}

// The silent output's timeline: 480 frames at 48 kHz are 10 ms.
TEST(BlockPacer, DeadlinesLieOnAnAbsoluteTimelineAndFarLagRestartsIt)
{
    using Clock = BlockPacer::Clock;
    const Clock::time_point t0{std::chrono::seconds(1000)};
    // 480 frames at 48000 Hz give a 10 ms period. A deadline already past is returned as it is, so
    // the caller renders without sleeping until it catches up. Four blocks behind is still caught
    // up; at 10 s the timeline restarts from the render time, counted once.
    BlockPacer pacer(480, 48000, t0);
    const struct {
        std::chrono::microseconds renderedAt; // since t0
        std::chrono::microseconds due;        // since t0
        const char* what;
    } steps[] = {
        {1ms, 10ms, "block 1"},
        {10500us, 20ms, "woken late: the next deadline stays put"},
        {45ms, 30ms, "two blocks behind: made up, no sleep"},
        {46ms, 40ms, "still made up"},
        {47ms, 50ms, "back on time"},
        {100ms, 60ms, "four blocks behind: still made up"},
        {10s, 10s, "far behind: the next block is due at once"},
        {10001ms, 10010ms, "and the timeline counts from there"},
    };
    for (const auto& step : steps)
        EXPECT_EQ(pacer.next(t0 + step.renderedAt) - t0, step.due) << step.what;
    EXPECT_EQ(pacer.restarts(), 1u);
}

TEST(BlockPacer, PeriodsThatAreNoWholeNumberOfNanosecondsDoNotDrift)
{
    using Clock = BlockPacer::Clock;
    const Clock::time_point t0{};
    // 512 / 44100 s is 11609977.32 ns, not a whole number of nanoseconds, so adding a rounded
    // period per block would drift; after 44100 blocks the deadline must be exactly 512 s.
    BlockPacer pacer(512, 44100, t0);
    Clock::time_point due{};
    // Each step passes the previous deadline as the render time, so the pacer is never late and
    // never restarts.
    for (int block = 1; block <= 44100; ++block)
        due = pacer.next(due);
    EXPECT_EQ(due - t0, std::chrono::seconds(512)) << "44100 blocks of 512 frames are exactly 512 s";
}

} // namespace
} // namespace zindlehost
