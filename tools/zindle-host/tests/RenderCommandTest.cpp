#include "PluginTestSupport.h"
#include "SoundFiles.h"

#include "tools/zindle-host/AudioFileReader.h"
#include "tools/zindle-host/CarrierGenerator.h"
#include "tools/zindle-host/LevelMeter.h"
#include "tools/zindle-host/LoopResampler.h"

#include "dsp/tests/TestSignals.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <regex>

#include <unistd.h>

namespace zindlehost {
namespace {

using A = zindle::ParameterAddress;
using test::CommandResult;
using test::runInProcess;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// These renders load the installed effect and compare its output sample for sample, so it
// must be a pure function of input and settings. Two generators in it are seeded afresh for
// every instance: the vocoder's noise (from the clock) and the spectral shifter's (from the
// random device). The noise is drawn only in the Unvoiced mode and for unvoiced blocks in
// Auto Noise (LPCVocoderProcessor::blockStep): the renders here stay in Voiced (the default,
// and what the Retro preset loads) or Auto Voice, and keep the noise level at -60 dB where
// they can. The spectral shifter keeps its generator for time stretching, which it never does,
// so formant shifts render the same every time.
class HostRenderCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directory(directory / "in");
        std::filesystem::create_directory(directory / "out");
        // Two seconds of the example voice and a short chord at the voice's rate.
        AudioData example = readAudioFile(ZINDLE_EXAMPLE_VOICE, "voice file", 2);
        example.channels[0].resize(44100);
        voice = example;
        carrier = makeCarrierChord(22050, 0.75);
        voicePath = directory.writeAudio("in/voice.wav", voice);
        carrierPath = directory.writeAudio("in/carrier.wav", carrier);
    }

    CommandResult render(const std::vector<std::string>& options, const std::string& output = "out/result.wav")
    {
        std::vector<std::string> arguments{"render", voicePath.string(), carrierPath.string(), "-o",
                                           (directory / output).string()};
        arguments.insert(arguments.end(), options.begin(), options.end());
        return runInProcess(arguments);
    }

    // Renders with options and returns both output channels.
    std::vector<std::vector<float>> rendered(const std::vector<std::string>& options)
    {
        const CommandResult result = render(options);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        if (result.exitCode != 0)
            return {};
        const AudioData output = readAudioFile(directory / "out/result.wav", "output", 2);
        EXPECT_EQ(output.sampleRate, voice.sampleRate);
        EXPECT_EQ(output.frames(), voice.frames());
        return output.channels;
    }

    test::TempDirectory directory;
    AudioData voice;
    AudioData carrier;
    std::filesystem::path voicePath;
    std::filesystem::path carrierPath;
};

using test::Settings;

// The frames the summary's latency line says the render compensated; 0 without one.
std::size_t compensatedFrames(const std::string& summary)
{
    const std::regex line("\n  latency  [0-9]+\\.[0-9] ms \\(([0-9]+) frames\\) compensated\n");
    std::smatch match;
    return std::regex_search(summary, match, line) ? std::stoul(match[1]) : 0;
}

const std::vector<std::string> deterministic{"--set", "voiceMode=Voiced", "--set", "whiteNoiseLevel=-60",
                                             "--set", "formantShift=0"};
const Settings deterministicSettings{{A::voiceMode, 0.0f}, {A::whiteNoiseLevel, -60.0f}, {A::formantShift, 0.0f}};

// Retro, as the mode preset loads it after mainMode itself.
const Settings retroSettings{{A::mainMode, 0.0f},        {A::retroMode, 2.0f},           {A::voiceMode, 0.0f},
                             {A::whiteNoiseLevel, -20.0f}, {A::whiteNoiseThreshold, 0.3f}, {A::quality, 30.0f},
                             {A::formantShift, -200.0f},   {A::crush, 1.0f},               {A::compress, 1.0f},
                             {A::lowPassFilter, 1.0f},     {A::highPassFilter, 1.0f}};

TEST_F(HostRenderCommand, OutputIsWhatTheUnitGivesInProcess)
{
    for (const au::FrameCount blockSize : {512u, 100u}) {
        auto options = deterministic;
        options.insert(options.end(), {"--set", "outputGain=-3", "--block-size", std::to_string(blockSize)});
        auto settings = deterministicSettings;
        settings.emplace_back(A::outputGain, -3.0f);
        const auto expected = test::renderInProcess(voice, carrier, settings, blockSize);
        EXPECT_EQ(rendered(options), expected) << "block size " << blockSize;
        EXPECT_GT(zindle::test::peak(expected[0]), 0.01f) << "the comparison is of sound, not silence";
    }
    EXPECT_THAT(directory.entries(), ElementsAre("in", "out"));
    EXPECT_EQ(std::vector<std::string>{"result.wav"}, [&] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(directory / "out"))
            names.push_back(entry.path().filename().string());
        return names;
    }()) << "no temporary file stays beside the output";
}

TEST_F(HostRenderCommand, AModeSetThroughTheTreeLoadsItsPreset)
{
    EXPECT_EQ(rendered({"--set", "mainMode=Retro"}), test::renderInProcess(voice, carrier, retroSettings));
}

TEST_F(HostRenderCommand, ValueStringsMeanTheirIndex)
{
    const auto named = rendered({"--set", "mainMode=Retro", "--set", "retroMode=Nuvo"});
    EXPECT_EQ(named, rendered({"--set", "mainMode=0", "--set", "retroMode=0"}));
    EXPECT_EQ(named, rendered({"--set", "mainMode=retro", "--set", "retroMode=NUVO"})) << "any case";
    EXPECT_NE(named, rendered({"--set", "mainMode=Retro", "--set", "retroMode=Talkbox"})) << "the names choose";
}

TEST_F(HostRenderCommand, AutomationStepsAtItsExactSample)
{
    // 0.5 s is frame 11025 at 22050 Hz: within the 22nd render call of 512 frames. The output
    // gain acts on the effect's output, which the render moves earlier by the latency.
    const std::size_t step = 11025 - test::latencyFrames(deterministicSettings, 22050);
    auto automated = deterministic;
    automated.insert(automated.end(), {"--automate", "outputGain=0:0,0.5:-12"});
    auto quieter = deterministic;
    quieter.insert(quieter.end(), {"--set", "outputGain=-12"});

    const auto withStep = rendered(automated);
    const auto before = rendered(deterministic);
    const auto after = rendered(quieter);
    ASSERT_EQ(withStep.size(), 2u);
    for (std::size_t c = 0; c < 2; ++c) {
        EXPECT_EQ(test::firstDifference(withStep[c], before[c]), step);
        EXPECT_TRUE(std::equal(withStep[c].begin() + step, withStep[c].end(), after[c].begin() + step));
    }
}

// A point at or past the end is never due, however far past: its frame must not wrap round to
// the start.
TEST_F(HostRenderCommand, AutomationPastTheEndIsNeverDue)
{
    const auto plain = rendered(deterministic);
    for (const char* late : {"2", "1e15", "1e20"}) {
        auto automated = deterministic;
        automated.insert(automated.end(), {"--automate", std::string("outputGain=") + late + ":-12"});
        EXPECT_EQ(rendered(automated), plain) << late << " s";
    }
}

TEST_F(HostRenderCommand, AnAutomatedModeLoadsItsPresetAtItsSample)
{
    // A mode's preset is loaded by the effect's model, which only a set through the tree
    // reaches: the render is cut at the step and the preset takes effect from its sample, in
    // the output the latency earlier (the Modern one the render began with).
    constexpr std::size_t step = 11025;
    const auto automated = rendered({"--automate", "mainMode=0:Modern,0.5:Retro"});
    const auto expected = test::renderInProcess(voice, carrier, {{A::mainMode, 1.0f}}, 512,
                                                test::MidwaySettings{step, retroSettings});
    EXPECT_EQ(automated, expected);
    EXPECT_EQ(test::firstDifference(automated[0], rendered({})[0]),
              step - test::latencyFrames({{A::mainMode, 1.0f}}, 22050));
}

TEST_F(HostRenderCommand, TheCarrierIsResampledToTheVoicesRateAndLooped)
{
    // A 44100 Hz voice against a 0.3 s carrier at 22050 Hz.
    AudioData voice44{44100, {dsp::test::resonantPulseVoice(44100, 120.0, 44100.0, {700.0, 1200.0, 2600.0})}};
    const AudioData shortCarrier = makeCarrierChord(22050, 0.3);
    const auto voicePath44 = directory.writeAudio("in/voice44.wav", voice44);
    const auto shortCarrierPath = directory.writeAudio("in/short.wav", shortCarrier);
    const auto outputPath = directory / "out/resampled.wav";

    const CommandResult result = runInProcess({"render", voicePath44.string(), shortCarrierPath.string(), "-o",
                                               outputPath.string(), "--set", "whiteNoiseLevel=-60"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_THAT(result.out, HasSubstr("resampled to 44100 Hz, looped"));
    const AudioData output = readAudioFile(outputPath, "output", 2);
    EXPECT_EQ(output.sampleRate, 44100);
    ASSERT_EQ(output.frames(), 44100u);
    // Fitted as far as the render goes: the latency past the voice's end.
    const Settings settings{{A::whiteNoiseLevel, -60.0f}};
    const AudioData fitted =
        repeatAtRate(shortCarrier, 44100, 44100 + test::latencyFrames(settings, 44100), "carrier");
    EXPECT_EQ(output.channels, test::renderInProcess(voice44, fitted, settings));
}

// Renders the whole-file render made before the render streamed, kept with their inputs: the
// streaming render gives them sample for sample, moved earlier by the latency the summary says
// it compensated, and the summary says what it said of the carrier. The inputs are short, but
// cross the reader's, the resampler's and the render's block boundaries; the automated one cuts
// calls of an odd size at a tree set.
TEST_F(HostRenderCommand, RendersWhatTheWholeFileRenderDid)
{
    const std::filesystem::path references = ZINDLE_HOST_REFERENCE_RENDERS;
    const struct {
        const char* name;
        const char* voice;
        const char* carrier;
        std::vector<std::string> options;
        std::string carrierLine;
    } cases[] = {
        {"example", "voice-22050-mono.wav", "carrier-44100-0.25s.wav", {}, // the example's files, shortened
         "  carrier  peak    -6.0 dBFS   RMS   -17.6 dBFS   1 ch   44100 Hz     0.250 s   resampled to 22050 Hz, looped"},
        {"other-rate-longer", "voice-16000-stereo.wav", "carrier-11025-stereo.wav", {},
         "  carrier  peak    -6.0 dBFS   RMS   -18.4 dBFS   2 ch   11025 Hz     0.600 s   resampled to 16000 Hz"},
        {"shorter", "voice-22050-mono.wav", "carrier-22050-0.1s.wav", {},
         "  carrier  peak    -6.0 dBFS   RMS   -15.3 dBFS   1 ch   22050 Hz     0.100 s   looped"},
        {"longer", "voice-22050-mono.wav", "carrier-22050-0.6s.wav", {},
         "  carrier  peak    -6.0 dBFS   RMS   -16.5 dBFS   1 ch   22050 Hz     0.600 s"},
        {"automated", "voice-22050-mono.wav", "carrier-44100-0.25s.wav",
         {"--set", "mainMode=Retro", "--set", "formantShift=-300", "--automate", "outputGain=0:0,0.12:-6",
          "--automate", "mainMode=0.25:Modern", "--block-size", "300"},
         "  carrier  peak    -6.0 dBFS   RMS   -17.6 dBFS   1 ch   44100 Hz     0.250 s   resampled to 22050 Hz, looped"},
    };
    for (const auto& c : cases) {
        const auto output = directory / "out" / (std::string(c.name) + ".wav");
        std::vector<std::string> arguments{"render", (references / c.voice).string(), (references / c.carrier).string(),
                                           "-o", output.string()};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const CommandResult result = runInProcess(arguments);
        ASSERT_EQ(result.exitCode, 0) << c.name << ": " << result.err;
        EXPECT_THAT(result.out, HasSubstr(c.carrierLine + "   " + (references / c.carrier).string() + "\n")) << c.name;

        const AudioData rendered = readAudioFile(output, "output", 2);
        const AudioData expected = readAudioFile(references / ("out-" + std::string(c.name) + ".wav"), "reference", 2);
        EXPECT_EQ(rendered.sampleRate, expected.sampleRate) << c.name;
        ASSERT_EQ(rendered.frames(), expected.frames()) << c.name;
        const std::size_t latency = compensatedFrames(result.out);
        ASSERT_GT(latency, 0u) << c.name << ": " << result.out;
        ASSERT_LT(latency, expected.frames()) << c.name;
        for (std::size_t channel = 0; channel < 2; ++channel) {
            const std::vector<float> moved(expected.channels[channel].begin() + static_cast<std::ptrdiff_t>(latency),
                                           expected.channels[channel].end());
            const std::vector<float> kept(rendered.channels[channel].begin(),
                                          rendered.channels[channel].end() - static_cast<std::ptrdiff_t>(latency));
            EXPECT_TRUE(kept == moved) << c.name << ": channel " << channel << " first differs at frame "
                                       << test::firstDifference(kept, moved);
        }
    }
}

// The byte offset of the size of a WAV file's data chunk.
std::size_t dataSizeOffset(const std::string& bytes)
{
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        std::uint32_t size = 0;
        std::memcpy(&size, bytes.data() + at + 4, 4);
        if (bytes.compare(at, 4, "data") == 0)
            return at + 4;
        at += 8 + size + (size & 1);
    }
    ADD_FAILURE() << "no data chunk";
    return 0;
}

// A header whose frame count lies renders what is there: WAV files cut short (whose headers
// claim more than they hold) and WAV files whose data chunk claims less than they hold, as the
// voice and as the carrier, render as sound files of the frames read from them would. So does
// an MP3 carrier cut short, which no error gives away (the encoder's count in its header
// claims twice what is there): resampled, its loop must start where the frames there put it.
TEST_F(HostRenderCommand, AHeaderThatLiesRendersWhatIsThere)
{
    const auto withBytes = [&](const std::string& name, const std::string& bytes) {
        std::ofstream(directory / name, std::ios::binary | std::ios::trunc) << bytes;
        return directory / name;
    };
    struct Case {
        std::string what;
        bool isVoice;
        std::filesystem::path damaged;
        AudioData there; // the frames read from it
    };
    std::vector<Case> cases;
    for (const bool isVoice : {true, false}) {
        const std::string role = isVoice ? "voice" : "carrier";
        AudioData there = isVoice ? voice : carrier;
        there.channels[0].resize(isVoice ? 30000 : 10000);
        const std::size_t keep = there.frames() * sizeof(float);
        const std::string bytes = test::fileBytes(isVoice ? voicePath : carrierPath);
        std::string cut = bytes;
        cut.resize(dataSizeOffset(bytes) + 4 + keep);
        std::string claimingLess = bytes;
        const auto size = static_cast<std::uint32_t>(keep);
        std::memcpy(claimingLess.data() + dataSizeOffset(bytes), &size, 4);
        cases.push_back({"a WAV " + role + " cut short", isVoice, withBytes("in/cut-" + role + ".wav", cut), there});
        cases.push_back({"a WAV " + role + " claiming less", isVoice,
                         withBytes("in/less-" + role + ".wav", claimingLess), there});
    }
    test::writeSoundFile(directory / "in/carrier.mp3", makeCarrierChord(44100, 0.75),
                         SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III);
    const std::string mp3 = test::fileBytes(directory / "in/carrier.mp3");
    const auto cutMp3 = withBytes("in/cut.mp3", mp3.substr(0, mp3.size() / 2));
    cases.push_back({"an MP3 carrier cut short", false, cutMp3, readAudioFile(cutMp3, "carrier file", 2)});
    ASSERT_LT(cases.back().there.frames(), AudioFileReader(cutMp3, "carrier file", 2).framesClaimed());

    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto renderWith = [&](const std::filesystem::path& input, const char* name) {
            const auto output = directory / "out" / name;
            const CommandResult result =
                runInProcess({"render", (c.isVoice ? input : voicePath).string(),
                              (c.isVoice ? carrierPath : input).string(), "-o", output.string(), "--set",
                              "whiteNoiseLevel=-60"});
            EXPECT_EQ(result.exitCode, 0) << result.err;
            return result.exitCode == 0 ? readAudioFile(output, "output", 2) : AudioData{};
        };
        const AudioData fromDamaged = renderWith(c.damaged, "damaged.wav");
        const AudioData fromClean = renderWith(directory.writeAudio("in/clean.wav", c.there), "clean.wav");
        EXPECT_EQ(fromDamaged.frames(), c.isVoice ? c.there.frames() : voice.frames());
        EXPECT_TRUE(fromDamaged.channels == fromClean.channels);
    }
}

TEST_F(HostRenderCommand, TheSummaryGivesLevelsLengthAndSpeed)
{
    const CommandResult result = render(deterministic);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "") << "no progress bar off a terminal";

    LevelMeter voiceLevels;
    voiceLevels.add(voice);
    LevelMeter outputLevels;
    outputLevels.add(readAudioFile(directory / "out/result.wav", "output", 2));
    char voiceLine[128], outputLine[128];
    std::snprintf(voiceLine, sizeof voiceLine,
                  "  voice    peak %7.1f dBFS   RMS %7.1f dBFS   1 ch   22050 Hz     2.000 s", voiceLevels.peakDb(),
                  voiceLevels.rmsDb());
    std::snprintf(outputLine, sizeof outputLine,
                  "  output   peak %7.1f dBFS   RMS %7.1f dBFS   2 ch   22050 Hz     2.000 s", outputLevels.peakDb(),
                  outputLevels.rmsDb());
    EXPECT_THAT(result.out, StartsWith("Rendered " + (directory / "out/result.wav").string() + "\n"));
    EXPECT_THAT(result.out, HasSubstr(voiceLine));
    EXPECT_THAT(result.out, HasSubstr(outputLine));
    EXPECT_THAT(result.out, HasSubstr("  carrier  peak    -6.0 dBFS"));
    EXPECT_THAT(result.out, HasSubstr("  0.750 s   looped   "));
    EXPECT_THAT(result.out, HasSubstr("  length   2.000 s (44100 frames)\n"));
    EXPECT_THAT(result.out, HasSubstr("\n  latency  16.3 ms (360 frames) compensated\n")) << "a frame at 22050 Hz";
    EXPECT_THAT(result.out, HasSubstr("x real time\n"));
}

TEST_F(HostRenderCommand, FailuresSayWhyInOneLineAndLeaveNoFileBehind)
{
    const auto text = directory.writeText("in/words.wav", "not a sound\n");
    const auto missing = (directory / "in/missing.wav").string();
    const auto out = (directory / "out/result.wav").string();
    const std::string voiceFile = voicePath.string();
    const std::string carrierFile = carrierPath.string();
    const struct {
        std::vector<std::string> arguments;
        int exitCode;
        std::string message;
    } cases[] = {
        {{"render", missing, carrierFile, "-o", out}, 3, "voice file '" + missing + "' does not exist"},
        {{"render", voiceFile, text.string(), "-o", out}, 3,
         "carrier file '" + text.string() + "' is not an audio file this tool can read ("},
        {{"render", voiceFile, carrierFile, "-o", out, "--set", "formantShifts=3"}, 2,
         "unknown parameter 'formantShifts' (the effect has mainMode, quality, whiteNoiseLevel, "
         "whiteNoiseThreshold, outputGain, voiceInputGain, synthInputGain, voiceMode, formantShift, "
         "highPassFilter, lowPassFilter, crush, compress, retroMode, freeze)"},
        {{"render", voiceFile, carrierFile, "-o", out, "--automate", "shift=0:1"}, 2, "unknown parameter 'shift'"},
        {{"render", voiceFile, carrierFile, "-o", out, "--set", "mainMode=Disco"}, 2,
         "bad value 'Disco' for mainMode: expected one of Retro, Modern or a number from 0 to 1"},
        {{"render", voiceFile, carrierFile, "-o", out, "--set", "formantShift=-3000"}, 2,
         "bad value '-3000' for formantShift: expected a number from -1200 to 1200"},
        {{"render", voiceFile, carrierFile, "-o", out, "--automate", "formantShift=0:0,1:high"}, 2,
         "bad value 'high' for formantShift"},
        {{"render", voiceFile, carrierFile, "-o", out, "--set", "formantShift=+-1"}, 2,
         "bad value '+-1' for formantShift: expected a number from -1200 to 1200"},
        {{"render", voiceFile, carrierFile, "-o", out, "--automate", "formantShift=0:+-1"}, 2,
         "bad value '+-1' for formantShift: expected a number from -1200 to 1200"},
        {{"render", voiceFile, carrierFile, "-o", out, "--automate", "formantShift=0:-+1,1:--1"}, 2,
         "bad value '-+1' for formantShift"},
        {{"render", voiceFile, carrierFile, "-o", out, "--automate", "formantShift=0:0,2.5"}, 2,
         "bad automation 'formantShift=0:0,2.5': point '2.5' has no ':' between time and value"},
        {{"render", voiceFile, carrierFile, "-o", out, "--set", "formantShift"}, 2, "bad setting 'formantShift'"},
        {{"render", voiceFile, carrierFile, "-o", out, "--block-size", "0"}, 2,
         "bad value '0' for --block-size: expected a number from 1 to 8192"},
        {{"render", voiceFile, carrierFile, "-o", out, "--loud"}, 2, "render: unknown option '--loud'"},
        {{"render", voiceFile, carrierFile}, 2, "render needs an output file: -o <out.wav>"},
        {{"render", voiceFile, "-o", out}, 2, "render needs a voice file and a carrier file"},
        {{"render", voiceFile, carrierFile, "-o", (directory / "out/nowhere/x.wav").string()}, 4,
         "nowhere' does not exist"},
        {{"render", voiceFile, carrierFile, "-o", (directory / "out/result.flac").string()}, 4,
         "only WAV files are written"},
        {{"render", voiceFile, carrierFile, "-o", out, "-o", out}, 2, "render: the output given twice"},
        {{"frobnicate"}, 2, "unknown command 'frobnicate' (see 'zindle-host help')"},
        {{}, 2, "no command given"},
    };
    for (const auto& c : cases) {
        const CommandResult result = runInProcess(c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.message;
        EXPECT_THAT(result.err, StartsWith("zindle-host: "));
        EXPECT_THAT(result.err, HasSubstr(c.message));
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_EQ(result.out, "");
        EXPECT_TRUE(std::filesystem::is_empty(directory / "out")) << c.message;
    }
}

TEST_F(HostRenderCommand, AnUnwritableOutputDirectoryIsReported)
{
    // Root may write where the mode bits say no; sysfs refuses new files even to root.
    std::filesystem::path locked = directory / "out";
    if (geteuid() == 0)
        locked = "/sys";
    else
        std::filesystem::permissions(locked, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const CommandResult result = render(deterministic, (locked / "result.wav").string());
    EXPECT_EQ(result.exitCode, 4);
    EXPECT_EQ(result.err,
              "zindle-host: cannot write output '" + (locked / "result.wav").string() + "': Permission denied\n");
    std::filesystem::permissions(directory / "out", std::filesystem::perms::owner_all);
    EXPECT_TRUE(std::filesystem::is_empty(directory / "out"));
}

} // namespace
} // namespace zindlehost
