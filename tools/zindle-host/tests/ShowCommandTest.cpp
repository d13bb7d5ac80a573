/*
 * Tests the show command end to end. In most tests `runInProcess` runs the command with a window
 * function that records what it sees of the `ShowSession` into a `WindowView`, and that function's
 * return value is the window's status. The tests then check the exit code, standard output and a
 * one-line error message. The first test drives a `LoopPlayer` directly against an effect
 * instance. The JACK test runs the program as its own process against a private server that it
 * stops and restarts.
 */
#include "PlaybackTestSupport.h"
#include "PluginTestSupport.h"
#include "PrivateJackServer.h"
#include "RunningProgram.h"

#include "tools/zindle-host/AudioDataReader.h"
#include "tools/zindle-host/CarrierGenerator.h"
#include "tools/zindle-host/LoopPlayer.h"
#include "tools/zindle-host/ShowSession.h"
#include "tools/zindle-host/SilentOutput.h"

#include "extension/AudioUnitViewController.h"

#include <QCoreApplication>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace zindlehost {
namespace {

using test::runInProcess;
using test::waitUntil;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// `waitUntil` calls this between its checks, so queued main-thread work, such as the view's poll,
// gets to run while the test waits.
void runMainThread() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

// The effect's model, as its view sees it, follows the playback: its 60 Hz poll takes the
// kernel's meter readings into the three levels.
TEST(LivePlayback, TheEffectsMetersFollowThePlayback)
{
    zindle::AudioUnitViewController principal;
    const auto unit = principal.createAudioUnit(zindle::ZindleAudioUnit::description);
    const zindle::Settings& settings = *principal.settings();
    const AudioData voice = readAudioFile(ZINDLE_EXAMPLE_VOICE, "voice file", 2);
    const AudioData carrier = makeCarrierChord(voice.sampleRate, 1.0);
    // The levels start at zero, so the later checks that they are above zero show that the
    // playback moved them.
    ASSERT_EQ(settings.voiceInLevel(), 0.0);

    AudioDataReader voiceReader(voice);
    AudioDataReader carrierReader(carrier);
    // `SilentOutput` renders blocks of 512 frames at the voice's rate with no device, so this runs
    // on any machine.
    LoopPlayer player(*unit, LoopSource{voiceReader, voice.frames()}, LoopSource{carrierReader, carrier.frames()},
                      std::make_unique<SilentOutput>(voice.sampleRate, 512));
    player.start();
    // All three levels must rise. On failure, the message gives the levels and how many blocks
    // were rendered by then.
    EXPECT_TRUE(waitUntil(
        [&] { return settings.synthInLevel() > 0.0 && settings.voiceInLevel() > 0.0 && settings.outLevel() > 0.0; },
        runMainThread))
        << "levels " << settings.synthInLevel() << ", " << settings.voiceInLevel() << ", " << settings.outLevel()
        << " after " << player.blocksRendered() << " blocks";
    player.stop();
    // This is checked after `stop`, so the count is final.
    EXPECT_EQ(player.failedRenderCalls(), 0u);
}

// What the window sees of the session it is handed, while it runs.
struct WindowView {
    // `called` stays false when the command fails before it opens the window, and the failure test
    // relies on that.
    bool called = false;
    bool playing = false;
    bool allocated = false;
    std::uint64_t blocks = 0;
    float outputGain = 0.0f;
    std::filesystem::path voice;
    std::filesystem::path carrier;
    std::size_t voiceFrames = 0;
};

// `view` is captured by reference and must outlive the call. The fixture's member does. `exitCode`
// becomes the window's status, which the command passes on as its own exit code.
ShowWindow watchingWindow(WindowView& view, int exitCode = 0)
{
    return [&view, exitCode](ShowSession& session, const Console&) {
        view.called = true;
        view.playing = session.isPlaying();
        view.allocated = session.effect().unit().renderResourcesAllocated();
        // Waiting for ten blocks shows that the player keeps rendering while the window runs. The
        // result is not checked here; the tests check `blocks` afterwards.
        waitUntil([&] { return session.player().blocksRendered() >= 10; });
        view.blocks = session.player().blocksRendered();
        view.outputGain = findParameter(session.effect().parameterTree(), "outputGain")->value();
        view.voice = session.voicePath();
        view.carrier = session.carrierPath();
        // The examples test compares this with the frame count of the example voice.
        view.voiceFrames = session.voiceFile().framesClaimed();
        return exitCode;
    };
}

class HostShowCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        AudioData example = readAudioFile(ZINDLE_EXAMPLE_VOICE, "voice file", 2);
        // Cuts the first channel to 22050 samples, so the file written is short.
        example.channels[0].resize(22050);
        voicePath = directory.writeAudio("voice.wav", example);
        // Half a second at 44100 Hz gives 22050 frames.
        carrierPath = directory.writeAudio("carrier.wav", makeCarrierChord(44100, 0.5));
    }

    test::TempDirectory directory;
    std::filesystem::path voicePath;
    std::filesystem::path carrierPath;
    WindowView window;
};

TEST_F(HostShowCommand, PlaysTheFilesThroughTheSetEffectWhileTheWindowRuns)
{
    const auto result = runInProcess(
        {"show", "--voice", voicePath.string(), "--carrier", carrierPath.string(), "--set", "outputGain=-6"},
        watchingWindow(window, 7));
    // 7 can only come from `watchingWindow`, so this proves that the exit code is the window's
    // status.
    EXPECT_EQ(result.exitCode, 7) << result.err << "the window's status";
    // No audio device is available to the test, so show reports silent real-time rendering.
    EXPECT_EQ(result.out, "audio: none, rendering silently in real time\n");
    EXPECT_EQ(result.err, "");
    ASSERT_TRUE(window.called);
    EXPECT_TRUE(window.playing);
    EXPECT_TRUE(window.allocated);
    EXPECT_GE(window.blocks, 10u);
    // -6 from `--set outputGain=-6` is in the parameter tree before the window runs.
    EXPECT_EQ(window.outputGain, -6.0f);
    EXPECT_EQ(window.voice, voicePath);
    EXPECT_EQ(window.carrier, carrierPath);
}

TEST_F(HostShowCommand, TheExamplesPlayWhenNoFilesAreGiven)
{
    const auto result = runInProcess({"show"}, watchingWindow(window));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(window.voice, exampleVoicePath());
    EXPECT_EQ(window.carrier, exampleCarrierPath());
    // The default voice is looked up in a directory named `examples`.
    EXPECT_EQ(window.voice.parent_path().filename(), "examples");
    EXPECT_EQ(window.voiceFrames, readAudioFile(ZINDLE_EXAMPLE_VOICE, "voice file", 2).frames());
    EXPECT_GE(window.blocks, 10u);
}

TEST_F(HostShowCommand, FailuresSayWhyInOneLineAndOpenNoWindow)
{
    const auto text = directory.writeText("words.wav", "not a sound\n");
    const auto missing = (directory / "missing.wav").string();
    // A rate the effect does not run at: an input error, as for a render.
    const auto belowTheRange = directory.writeAudio("7999Hz.wav", makeCarrierChord(7999, 0.25));
    const std::string voice = voicePath.string();
    const std::string carrier = carrierPath.string();
    // Exit code 3 marks input-file problems and 2 marks usage errors. Messages that end in "(" or
    // "," are prefixes, because the rest (the reader's reason, the parameter list) is not pinned
    // down here.
    const struct {
        std::vector<std::string> arguments;
        int exitCode;
        std::string message;
    } cases[] = {
        {{"show", "--voice", missing}, 3, "voice file '" + missing + "' does not exist"},
        {{"show", "--voice", voice, "--carrier", text.string()}, 3,
         "carrier file '" + text.string() + "' is not an audio file this tool can read ("},
        {{"show", "--carrier", missing}, 3, "carrier file '" + missing + "' does not exist"},
        {{"show", "--voice", belowTheRange.string()}, 3,
         "voice file '" + belowTheRange.string() + "' runs at 7999 Hz; the effect runs at 8000 to 768000 Hz"},
        {{"show", "--voice", voice, "--carrier", belowTheRange.string()}, 3,
         "carrier file '" + belowTheRange.string() + "' runs at 7999 Hz; the effect runs at 8000 to 768000 Hz"},
        {{"show", "--set", "formantShifts=3"}, 2, "unknown parameter 'formantShifts' (the effect has mainMode,"},
        {{"show", "--set", "mainMode=Disco"}, 2, "bad value 'Disco' for mainMode"},
        {{"show", "--set", "formantShift"}, 2, "bad setting 'formantShift'"},
        {{"show", "--voice", voice, "--voice", voice}, 2, "show: the voice file given twice"},
        {{"show", "--carrier"}, 2, "show: option --carrier needs a value"},
        {{"show", voice}, 2, "show takes no argument '" + voice + "'"},
        {{"show", "--loud"}, 2, "show: unknown option '--loud'"},
    };
    // One `window` serves every case. Nothing resets `called`, so once it is set by one case,
    // every later case fails its check too.
    for (const auto& c : cases) {
        const auto result = runInProcess(c.arguments, watchingWindow(window));
        EXPECT_EQ(result.exitCode, c.exitCode) << c.message;
        EXPECT_THAT(result.err, StartsWith("zindle-host: "));
        EXPECT_THAT(result.err, HasSubstr(c.message));
        // The message must be exactly one line.
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_EQ(result.out, "");
        EXPECT_FALSE(window.called) << c.message;
    }
}

// A file that can no longer be read while it plays (here: emptied) plays silence from then on,
// and the show ends as a failure that says so.
TEST_F(HostShowCommand, AFileThatCanNoLongerBeReadFailsTheShow)
{
    const auto result = runInProcess({"show", "--voice", voicePath.string(), "--carrier", carrierPath.string()},
                                     [this](ShowSession& session, const Console&) {
                                         // Emptying the voice file while it plays makes the next
                                         // reads fail. The window then waits until the player has
                                         // recorded that failure.
                                         std::filesystem::resize_file(voicePath, 0);
                                         waitUntil([&] { return session.player().inputFailure().has_value(); });
                                         return 0;
                                     });
    // The window returns 0, yet the exit code is 3: the input failure takes precedence over the
    // window's status.
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_EQ(result.err, "zindle-host: the voice holds no audio any more\n");
}

// show follows its JACK server: when the server goes, stopped or killed, it says so and goes on
// rendering in real time; when a server of that name runs again, it plays there again.
TEST_F(HostShowCommand, FollowsItsJackServerAwayAndBack)
{
    test::PrivateJackServer server(directory / "jackd.log");
    // The test is skipped when no jackd is installed.
    if (!server.available())
        GTEST_SKIP() << "no jackd here (Debian package jackd2)";
    ASSERT_TRUE(server.waitUntilRunning()) << server.log();
    // The server shows a new connection to others from its next cycle on.
    const auto connected = [&] {
        return waitUntil([&] {
            const std::string ports = server.ports().value_or("");
            return ports.find("zindle-host:left\n   system:playback_1\n") != std::string::npos
                && ports.find("zindle-host:right\n   system:playback_2\n") != std::string::npos;
        });
    };
    test::RunOptions offscreen;
    // The offscreen platform lets the real window be made without a display.
    offscreen.environment = {"QT_QPA_PLATFORM=offscreen"};
    test::RunningProgram show({"show", "--voice", voicePath.string(), "--carrier", carrierPath.string()}, directory,
                              offscreen);
    // `said` grows by each expected message in turn, so the final comparison covers the whole
    // output, in order.
    std::string said =
        "audio: JACK (system playback)\nshowing Vart: Zindle; close the window (or press Ctrl-C) to stop\n";
    ASSERT_TRUE(show.waitForOutput(said)) << show.output() << show.errors();
    EXPECT_TRUE(connected()) << server.ports().value_or("no server");

    // A graceful stop and a kill must both be noticed, and both must be followed by playing
    // through JACK again.
    for (const int signalNumber : {SIGTERM, SIGKILL}) {
        SCOPED_TRACE(sigabbrev_np(signalNumber));
        server.stop(signalNumber);
        said += "audio: the JACK server went away; rendering silently\n";
        ASSERT_TRUE(show.waitForOutput(said)) << show.output() << show.errors();
        // The restarted server has the same name, which is how show finds it again.
        server.start();
        said += "audio: JACK again (system playback)\n";
        ASSERT_TRUE(show.waitForOutput(said)) << show.output() << show.errors() << server.log();
        EXPECT_TRUE(connected()) << server.ports().value_or("no server");
    }

    // SIGTERM ends show through the signal itself: the status reports termination by SIGTERM
    // rather than an exit code.
    show.signal(SIGTERM);
    const int status = show.wait();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << test::statusText(status);
    EXPECT_EQ(show.output(), said);
    EXPECT_EQ(show.errors(), "");
}

TEST_F(HostShowCommand, AProgramWithoutAWindowSaysSo)
{
    // With no window function given, show fails with status 1 before playing.
    const auto result = runInProcess({"show"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "zindle-host: show: this program has no window to show the effect in\n");
    EXPECT_EQ(result.out, "");
}

} // namespace
} // namespace zindlehost
