#include "PluginTestSupport.h"
#include "RunningProgram.h"

#include "tools/zindle-host/CarrierGenerator.h"
#include "tools/zindle-host/EffectInstance.h"

#include "dsp/tests/TestSignals.h"
#include "platform/audiounit/tests/ComponentTestSupport.h"
#include "testing/PeakMemory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDeadlineTimer>

#include <sndfile.h>

#include <climits>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zindlehost {
namespace {

using test::runProgram;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// The real program, as a user runs it.
class HostProgram : public ::testing::Test {
protected:
    test::TempDirectory directory;
};

TEST_F(HostProgram, HelpDocumentsTheCommandsAndExitCodes)
{
    const auto result = runProgram({"--help"}, directory);
    EXPECT_EQ(result.exitCode, 0);
    for (const char* text : {"render <voice> <carrier> -o <out.wav>", "--set <id>=<value>", "--automate", "validate",
                             "list", "params", "show [--voice <file>] [--carrier <file>]", "Exit status:", "  0  success", "  2  bad command line",
                             "  3  an input file", "  4  the output", "  5  the effect"})
        EXPECT_THAT(result.out, HasSubstr(text));
}

// A misspelt CPU version is said once, naming those there are, and the render goes on.
TEST_F(HostProgram, AnUnknownCpuVersionIsSaidOnce)
{
    const auto voice = directory.writeAudio("voice.wav", makeCarrierChord(22050, 0.2));
    const auto carrier = directory.writeAudio("carrier.wav", makeCarrierChord(22050, 0.1));
    const auto result = runProgram({"render", voice.string(), carrier.string(), "-o", (directory / "out.wav").string()},
                                   directory, {"ZINDLE_DSP_CPU=bogus"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_THAT(result.err, HasSubstr("zindle: warning: ZINDLE_DSP_CPU 'bogus' names no version of the DSP (x86-64, "
                                      "x86-64-v3, x86-64-v4); running x86-64"));
    std::size_t lines = 0;
    for (std::size_t at = result.err.find("ZINDLE_DSP_CPU"); at != std::string::npos;
         at = result.err.find("ZINDLE_DSP_CPU", at + 1))
        ++lines;
    EXPECT_EQ(lines, 1u) << result.err;
}

// Pointed elsewhere to stay off the network, the effect's check must not read the product's feed.
TEST_F(HostProgram, ARefusedFeedOverrideIsSaidAndReadsNothing)
{
    const auto result = runProgram({"params"}, directory, {"ZINDLE_UPDATE_FEED_URL=http://192.0.2.1/feed.xml"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_THAT(result.err, HasSubstr("zindle: ZINDLE_UPDATE_FEED_URL \u201chttp://192.0.2.1/feed.xml\u201d is not "
                                      "https and not on this machine: no update check reads a feed"));
    EXPECT_THAT(result.err, ::testing::Not(HasSubstr("reading")));
}

TEST_F(HostProgram, VersionIsTheProducts)
{
    const auto result = runProgram({"--version"}, directory);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, "zindle-host " ZINDLE_PROJECT_VERSION "\n");
    EXPECT_EQ(result.err, "");
}

// Each command's help alone, however it is asked for: the command's own section of the whole
// help. show's needs no display.
TEST_F(HostProgram, EachCommandHasItsOwnHelp)
{
    const std::vector<std::string> noDisplay{"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "QT_QPA_PLATFORM"};
    const std::string whole = runProgram({"help"}, directory).out;
    for (const std::string command : {"render", "validate", "list", "params", "carrier", "show", "help"}) {
        const std::vector<std::vector<std::string>> requests{{command, "--help"}, {command, "-h"}, {"help", command}};
        for (const auto& request : requests) {
            const auto result = runProgram(request, directory, noDisplay);
            EXPECT_EQ(result.exitCode, 0) << request[0] << " " << request[1] << "\n" << result.err;
            EXPECT_EQ(result.err, "") << request[0] << " " << request[1];
            EXPECT_THAT(result.out, StartsWith("Usage: zindle-host " + command)) << request[0] << " " << request[1];
            const std::string section = "  " + result.out.substr(std::min(result.out.size(), std::size_t(19)));
            EXPECT_THAT(whole, HasSubstr("\n" + section)) << "the whole help holds the same section";
            EXPECT_LT(section.size() * 2, whole.size()) << "the section alone";
        }
    }
    const auto unknown = runProgram({"help", "frobnicate"}, directory);
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_EQ(unknown.err, "zindle-host: help: no command 'frobnicate' (the commands are render, validate, list, "
                           "params, carrier, show, help)\n");
}

TEST_F(HostProgram, RendersTheExampleAsTheUnitDoesInProcess)
{
    // Voiced with the noise down: the render is a pure function of its inputs (see
    // RenderCommandTest.cpp for why).
    AudioData voice = readAudioFile(ZINDLE_EXAMPLE_VOICE, "voice file", 2);
    voice.channels[0].resize(33075);
    const AudioData carrier = makeCarrierChord(22050, 1.0);
    const auto voicePath = directory.writeAudio("voice.wav", voice);
    const auto carrierPath = directory.writeAudio("carrier.wav", carrier);
    const auto output = directory / "rendered.wav";

    const auto result = runProgram({"render", voicePath.string(), carrierPath.string(), "-o", output.string(), "--set",
                                    "voiceMode=Voiced", "--set", "whiteNoiseLevel=-60", "--automate",
                                    "synthInputGain=0:0,1.25:-6"},
                                   directory);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "") << "no progress bar when standard error is not a terminal";
    EXPECT_THAT(result.out, StartsWith("Rendered " + output.string()));

    // In the voiced mode the vocoder does not care where render calls begin, so the render
    // event at 1.25 s (27562.5 frames, rounded up) matches a call cut there in process.
    using A = zindle::ParameterAddress;
    constexpr std::size_t step = 27563;
    const auto expected = test::renderInProcess(voice, carrier, {{A::voiceMode, 0.0f}, {A::whiteNoiseLevel, -60.0f}},
                                                512, test::MidwaySettings{step, {{A::synthInputGain, -6.0f}}});
    const AudioData rendered = readAudioFile(output, "output", 2);
    EXPECT_EQ(rendered.sampleRate, 22050);
    EXPECT_EQ(rendered.channels, expected);
    const auto unautomated =
        test::renderInProcess(voice, carrier, {{A::voiceMode, 0.0f}, {A::whiteNoiseLevel, -60.0f}});
    EXPECT_GE(test::firstDifference(rendered.channels[0], unautomated[0]), step);
    EXPECT_NE(rendered.channels, unautomated) << "the automation is heard";
}

// The render compensates the effect's latency as a music program's bounce does: a pulse in the
// carrier comes out where it went in, against a steady buzz, at each rate and in each mode
// that moves the latency (crushed, the vocoder runs at 31250 Hz whatever the host's rate). The
// output keeps the voice's length, and its last frames are there: a voice shorter than the
// latency renders to sound.
TEST_F(HostProgram, TheOutputLinesUpWithTheVoice)
{
    const std::vector<std::pair<const char*, std::vector<std::string>>> modes{
        {"plain", {}},
        {"shifted", {"--set", "formantShift=300"}},
        {"crushed", {"--set", "crush=1"}},
        {"retro", {"--set", "mainMode=Retro"}},
    };
    const auto output = directory / "out.wav";
    for (const int rate : {48000, 96000}) {
        // A second and a half of buzz; the carrier silent but for a pulse 0.5 ms wide at 1 s.
        const auto voice =
            directory.writeAudio("voice.wav", test::makeAudio(rate, {dsp::test::sawtooth(3 * rate / 2, 110.0, rate)}));
        const auto pulse = dsp::test::raisedCosinePulse(3 * rate / 2, rate, 0.00025 * rate);
        const auto carrier = directory.writeAudio("carrier.wav", test::makeAudio(rate, {pulse}));
        for (const auto& [mode, settings] : modes) {
            SCOPED_TRACE(std::string(mode) + " at " + std::to_string(rate) + " Hz");
            std::vector<std::string> arguments{"render", voice.string(), carrier.string(), "-o", output.string()};
            arguments.insert(arguments.end(), settings.begin(), settings.end());
            const auto result = runProgram(arguments, directory);
            ASSERT_EQ(result.exitCode, 0) << result.err;
            const AudioData rendered = readAudioFile(output, "output", 2);
            ASSERT_EQ(rendered.frames(), pulse.size());
            const auto& left = rendered.channels[0];
            const auto peakAt = static_cast<double>(
                std::max_element(left.begin(), left.end(), [](float a, float b) { return std::fabs(a) < std::fabs(b); })
                - left.begin());
            EXPECT_NEAR(peakAt / rate, 1.0, 0.001) << result.out;
        }
    }

    // 10 ms of voice against a steady chord.
    const auto shortVoice =
        directory.writeAudio("short.wav", test::makeAudio(48000, {dsp::test::sawtooth(480, 110.0, 48000)}));
    const auto chord = directory.writeAudio("chord.wav", makeCarrierChord(48000, 1.0));
    const auto result = runProgram({"render", shortVoice.string(), chord.string(), "-o", output.string()}, directory);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const AudioData rendered = readAudioFile(output, "output", 2);
    ASSERT_EQ(rendered.frames(), 480u);
    EXPECT_GT(zindle::test::peak(rendered.channels[0]), 0.0f);
}

TEST_F(HostProgram, AFailureExitsWithItsCodeAndLeavesNothing)
{
    const auto voicePath = directory.writeAudio("voice.wav", makeCarrierChord(22050, 0.5));
    std::filesystem::create_directory(directory / "out");
    const auto result = runProgram({"render", voicePath.string(), voicePath.string(), "-o",
                                    (directory / "out/x.wav").string(), "--automate", "formantShift=1:0,0.5:3"},
                                   directory);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.err, "zindle-host: bad automation 'formantShift=1:0,0.5:3': times must increase, but 0.5 "
                          "follows 1 (expected <identifier>=<seconds>:<value>[,<seconds>:<value>...])\n");
    EXPECT_EQ(result.out, "");
    EXPECT_TRUE(std::filesystem::is_empty(directory / "out"));
}

// A WAV file of frames silent 16-bit mono frames at rate that takes no room on disk: a header
// and a hole.
std::filesystem::path writeSparseSilence(const std::filesystem::path& path, std::uint32_t rate, std::uint32_t frames)
{
    const auto little = [](std::string& bytes, std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes += static_cast<char>((value >> (8 * i)) & 0xff);
    };
    const std::uint32_t dataBytes = frames * 2;
    std::string header = "RIFF";
    little(header, 36 + dataBytes, 4);
    header += "WAVEfmt ";
    for (const auto& [value, size] : {std::pair{16u, 4}, {1u, 2}, {1u, 2}, {rate, 4}, {rate * 2, 4}, {2u, 2}, {16u, 2}})
        little(header, value, size);
    header += "data";
    little(header, dataBytes, 4);
    std::ofstream(path, std::ios::binary) << header;
    std::filesystem::resize_file(path, header.size() + dataBytes);
    return path;
}

// An output past 4 GiB, where a WAV header's 32-bit sizes would wrap, is written as RF64 and
// reads back whole; a smaller one stays a plain WAV. The voice is silent and sparse on disk, the
// output takes 4.3 GB while the test runs.
TEST_F(HostProgram, AnOutputPast4GiBIsWrittenAsRf64AndReadsBackWhole)
{
    constexpr std::uint32_t rate = 8000;
    constexpr std::uint32_t frames = 540'000'000; // stereo 32-bit float: 4.32 GB
    constexpr std::uintmax_t outputBytes = std::uintmax_t{frames} * 2 * sizeof(float);
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "under ThreadSanitizer the render of " << frames << " frames takes over half an hour; it runs "
                 << "in the plain and AddressSanitizer builds";
#endif
    const std::uintmax_t available = std::filesystem::space(directory.path()).available;
    if (available < outputBytes + (std::uintmax_t{1} << 30))
        GTEST_SKIP() << "the output takes " << outputBytes / 1'000'000 << " MB, and " << directory.path()
                     << " has only " << available / 1'000'000 << " MB free";
    const auto voice = writeSparseSilence(directory / "voice.wav", rate, frames);
    const auto carrier = directory.writeAudio("carrier.wav", makeCarrierChord(rate, 1.0));
    const auto output = directory / "out.wav";
    const auto result = runProgram({"render", voice.string(), carrier.string(), "-o", output.string()}, directory);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_THAT(result.out, HasSubstr("  length   67500.000 s (540000000 frames)\n"));

    SF_INFO info{};
    SNDFILE* file = sf_open(output.c_str(), SFM_READ, &info);
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    EXPECT_EQ(info.format & SF_FORMAT_TYPEMASK, SF_FORMAT_RF64);
    EXPECT_EQ(info.frames, frames);
    std::vector<float> tail(2 * 2000);
    EXPECT_EQ(sf_seek(file, frames - 1000, SEEK_SET), frames - 1000);
    EXPECT_EQ(sf_readf_float(file, tail.data(), 2000), 1000) << "the last frames are there, and no more";
    sf_close(file);
    std::filesystem::remove(output);

    // Short of the limit: a WAV file as any reader knows it.
    const auto small = directory / "small.wav";
    ASSERT_EQ(runProgram({"render", carrier.string(), carrier.string(), "-o", small.string()}, directory).exitCode, 0);
    const std::string start = test::fileBytes(small).substr(0, 12);
    EXPECT_EQ(start.substr(0, 4), "RIFF");
    EXPECT_EQ(start.substr(8, 4), "WAVE");
}

// The effect's library damaged on disk, cut short or not a library at all, or not even a file:
// every command that opens the effect says so and exits 5, none dies of the cut (SIGBUS in the
// dynamic loader) or hangs opening a pipe.
TEST_F(HostProgram, ADamagedEffectLibraryIsAnErrorOfEveryCommandThatOpensIt)
{
    namespace fs = std::filesystem;
    const au::ComponentManifest installed = findInstalledEffect(au::ComponentRegistry(), zindleEffect);
    const std::string library = test::fileBytes(installed.libraryPath);
    const auto voice = directory.writeAudio("voice.wav", makeCarrierChord(22050, 0.2));
    const auto output = directory / "out.wav";
    const auto write = [](const std::string& bytes) {
        return [bytes](const fs::path& path) { std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes; };
    };
    const std::string notALibrary = " is truncated or not a shared library (";

    const struct {
        const char* what;
        std::function<void(const fs::path&)> make;
        std::string said; // after "its library <path>"
    } damages[] = {
        {"cut short", write(library.substr(0, library.size() / 2)),
         notALibrary + "it is " + std::to_string(library.size() / 2) + " bytes long, but its segment "},
        {"not a library", write("not a library\n"), notALibrary + "it is not an ELF file"},
        {"a folder", [](const fs::path& path) { fs::create_directory(path); }, " is a directory, not a library"},
        {"a named pipe", [](const fs::path& path) { mkfifo(path.c_str(), 0600); }, " is a named pipe, not a library"},
        {"a symbolic link loop", [](const fs::path& path) { fs::create_symlink(path.filename(), path); },
         " cannot be read: Too many levels of symbolic links"},
    };
    for (const auto& damage : damages) {
        const auto components = directory / "Components";
        const auto bundle = components / installed.bundlePath.filename();
        const auto damaged = bundle / installed.libraryPath.filename();
        fs::remove_all(components);
        fs::create_directories(bundle);
        fs::copy_file(installed.bundlePath / "Info.json", bundle / "Info.json");
        damage.make(damaged);
        const std::string expected = "zindle-host: component \"Vart: Zindle\" (aufx voco Vart) cannot be loaded: its "
                                     "library " + damaged.string() + damage.said;
        for (const std::vector<std::string>& command :
             {std::vector<std::string>{"params"}, {"validate"},
              {"render", voice.string(), voice.string(), "-o", output.string()}}) {
            const auto result = runProgram(command, directory, {"ZINDLE_COMPONENT_PATH=" + components.string()});
            EXPECT_EQ(result.exitCode, 5) << damage.what << ", " << command[0] << "\n" << result.err;
            EXPECT_THAT(result.err, StartsWith(expected)) << damage.what << ", " << command[0];
            EXPECT_EQ(result.out, "") << damage.what << ", " << command[0];
        }
        EXPECT_FALSE(fs::exists(output)) << damage.what;
    }
}

// An information file over 1 MiB is no manifest: its bundle is skipped with the usual warning
// before a byte of it is read, however large it is (3 GB, sparse, here).
TEST_F(HostProgram, AManifestOver1MiBIsSkippedUnread)
{
    namespace fs = std::filesystem;
    const auto components = directory / "Components";
    const std::string manifest = R"({"AudioComponents": [{"type": "aufx", "subtype": "pad ", "manufacturer": "Test",)"
                                 R"( "name": "Test: padded", "version": 1, "library": "Padded.so"}]})";
    // The manifest, then spaces (still JSON) or a hole (no disk, and no JSON if read) to size.
    const auto bundle = [&](const std::string& name, std::uintmax_t size, bool padded) {
        const auto path = components / (name + ".component");
        fs::create_directories(path);
        std::ofstream(path / "Info.json") << manifest << std::string(padded ? size - manifest.size() : 0, ' ');
        fs::resize_file(path / "Info.json", size);
        return path;
    };
    const auto atTheLimit = bundle("AtTheLimit", 1 << 20, true);
    const auto huge = bundle("Huge", 3'000'000'000, false);
    const auto over = bundle("Over", (1 << 20) + 1, true);

    const auto result = runProgram({"list"}, directory, {"ZINDLE_COMPONENT_PATH=" + components.string()});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_THAT(result.out, ::testing::ContainsRegex("aufx pad  Test +Test: padded +0\\.0\\.1 +"
                                                     + atTheLimit.string() + "\n"));
    EXPECT_THAT(result.out, ::testing::Not(HasSubstr(huge.string())));
    EXPECT_THAT(result.out, ::testing::Not(HasSubstr(over.string())));
    const auto warning = [](const fs::path& path, const std::string& bytes) {
        return "warning: component bundle " + path.string() + ": Info.json is " + bytes
               + " bytes, more than the 1 MiB an information file may hold; skipped\n";
    };
    EXPECT_EQ(result.err, warning(huge, "3000000000") + warning(over, "1048577"));
}

// Whatever keeps the output from being made is an output error (exit 4) that says why, never a
// library's exception. Root passes every permission: it is refused one without its capabilities.
TEST_F(HostProgram, EveryOutputPathFailureIsAnOutputErrorWithItsReason)
{
    namespace fs = std::filesystem;
    const auto voice = directory.writeAudio("voice.wav", makeCarrierChord(22050, 0.2));
    fs::create_directory_symlink("loop", directory / "loop");
    fs::create_symlink("itself.wav", directory / "itself.wav");
    fs::create_directory(directory / "locked");
    fs::permissions(directory / "locked", fs::perms::owner_read | fs::perms::owner_write);
    std::string pastPathMax = directory.path().string();
    while (pastPathMax.size() <= PATH_MAX)
        pastPathMax += "/.";
    const std::vector<std::string> withoutCapabilities{"setpriv", "--bounding-set=-all", "--inh-caps=-all", "--"};
    const struct {
        fs::path output;
        std::string reason;
        std::vector<std::string> launcher;
    } cases[] = {
        {directory / "loop" / "out.wav", "Too many levels of symbolic links", {}},
        {directory / "itself.wav", "Too many levels of symbolic links", {}},
        {directory / "locked" / "out.wav", "Permission denied",
         geteuid() == 0 ? withoutCapabilities : std::vector<std::string>{}},
        {pastPathMax + "/out.wav", "File name too long", {}},
    };
    for (const auto& c : cases) {
        const auto result = runProgram({"render", voice.string(), voice.string(), "-o", c.output.string()}, directory,
                                       {}, ZINDLE_HOST_PROGRAM, c.launcher);
        EXPECT_EQ(result.exitCode, 4) << c.reason << "\n" << result.err;
        EXPECT_EQ(result.err, "zindle-host: cannot write output '" + c.output.string() + "': " + c.reason + "\n");
        EXPECT_EQ(result.out, "");
    }
    fs::permissions(directory / "locked", fs::perms::owner_all);
    EXPECT_TRUE(fs::is_empty(directory / "locked"));
    EXPECT_EQ(directory.entries(), (std::vector<std::string>{"itself.wav", "locked", "loop", "voice.wav"}));
}

// Any name the file system takes is a name the output can have, however close to its limit of
// 255 bytes: the hidden file it is written to first has a name of bounded length too.
TEST_F(HostProgram, AnOutputNameOfAnyLengthTheFileSystemTakesIsWritten)
{
    const auto voice = directory.writeAudio("voice.wav", makeCarrierChord(22050, 0.2));
    std::string cjk;
    for (int i = 0; i < 83; ++i)
        cjk += "\u58f0"; // three bytes each
    for (const std::string& name : {std::string(251, 'a') + ".wav", cjk + ".wav"}) {
        SCOPED_TRACE(std::to_string(name.size()) + " bytes");
        const auto output = directory / name;
        const auto result = runProgram({"render", voice.string(), voice.string(), "-o", output.string()}, directory);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_TRUE(std::filesystem::is_regular_file(output));
        EXPECT_EQ(directory.entries().size(), 2u) << "the voice and the output, no hidden file";
        std::filesystem::remove(output);
    }
}

// An output that replaces a file keeps who may read it: the old file's permission bits, and its
// group where this user may give it.
TEST_F(HostProgram, AnOutputThatReplacesAFileKeepsItsPermissionsAndGroup)
{
    const auto voice = directory.writeAudio("voice.wav", makeCarrierChord(22050, 0.2));
    // Root may give any group; another user one of its own.
    std::vector<gid_t> groups(static_cast<std::size_t>(std::max(getgroups(0, nullptr), 0)));
    groups.resize(static_cast<std::size_t>(std::max(getgroups(static_cast<int>(groups.size()), groups.data()), 0)));
    std::optional<gid_t> otherGroup;
    if (geteuid() == 0)
        otherGroup = 65534;
    for (const gid_t group : groups)
        if (!otherGroup && group != getegid())
            otherGroup = group;
    const struct {
        const char* what;
        mode_t mode;
        bool ownGroup;
    } cases[] = {
        {"a private file", 0600, false},
        {"a file its group reads", 0640, true},
        {"a file everyone writes", 0666, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto output = directory / "out.wav";
        std::ofstream(output) << "the old output";
        ASSERT_EQ(chmod(output.c_str(), c.mode), 0);
        const gid_t group = c.ownGroup && otherGroup ? *otherGroup : getegid();
        ASSERT_EQ(chown(output.c_str(), static_cast<uid_t>(-1), group), 0);
        const auto result = runProgram({"render", voice.string(), voice.string(), "-o", output.string()}, directory);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        struct stat info {};
        ASSERT_EQ(stat(output.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, c.mode);
        EXPECT_EQ(info.st_gid, group);
        EXPECT_NE(test::fileBytes(output), "the old output");
    }
}

// A rate the effect does not run at, as the header of a small file may claim, is refused in
// words before anything is sized for it or resampled: at 2 GHz the effect alone would take
// gigabytes, and a carrier resampled from 196 MHz to 768 kHz takes a minute a second of voice.
TEST_F(HostProgram, AnInputAtARateTheEffectCannotRunAtIsAnInputError)
{
    const auto file = [&](const std::string& name, double rate) {
        return directory.writeAudio(name, test::makeAudio(rate, {std::vector<float>(1000, 0.25f)}),
                                    test::TempDirectory::SampleFormat::pcm16);
    };
    const auto gigahertz = file("2GHz.wav", 2e9);
    const auto oneHertz = file("1Hz.wav", 1.0);
    const auto belowTheRange = file("7999Hz.wav", 7999.0);
    const auto aboveTheRange = file("768001Hz.wav", 768001.0);
    const auto ordinary = file("ordinary.wav", 22050.0);
    const auto highest = directory.writeAudio("768kHz.wav", test::makeAudio(768000, {std::vector<float>(192000, 0.25f)}),
                                              test::TempDirectory::SampleFormat::pcm16);
    const auto output = directory / "out.wav";
    const std::string range = "; the effect runs at 8000 to 768000 Hz";
    const struct {
        std::filesystem::path voice;
        std::filesystem::path carrier;
        std::string error;
    } cases[] = {
        {gigahertz, gigahertz, "voice file '" + gigahertz.string() + "' runs at 2000000000 Hz" + range},
        {oneHertz, oneHertz, "voice file '" + oneHertz.string() + "' runs at 1 Hz" + range},
        {belowTheRange, ordinary, "voice file '" + belowTheRange.string() + "' runs at 7999 Hz" + range},
        {aboveTheRange, ordinary, "voice file '" + aboveTheRange.string() + "' runs at 768001 Hz" + range},
        // The carrier is resampled to the voice's rate, but from no rate the voice could not have.
        {ordinary, gigahertz, "carrier file '" + gigahertz.string() + "' runs at 2000000000 Hz" + range},
        {ordinary, oneHertz, "carrier file '" + oneHertz.string() + "' runs at 1 Hz" + range},
        {ordinary, belowTheRange, "carrier file '" + belowTheRange.string() + "' runs at 7999 Hz" + range},
        {highest, aboveTheRange, "carrier file '" + aboveTheRange.string() + "' runs at 768001 Hz" + range},
        {highest, file("196MHz.wav", 196607989.0),
         "carrier file '" + (directory / "196MHz.wav").string() + "' runs at 196607989 Hz" + range},
    };
    for (const auto& input : cases) {
        const auto result =
            runProgram({"render", input.voice.string(), input.carrier.string(), "-o", output.string()}, directory);
        EXPECT_EQ(result.exitCode, 3) << input.error;
        EXPECT_EQ(result.err, "zindle-host: " + input.error + "\n");
        EXPECT_EQ(result.out, "");
        EXPECT_FALSE(std::filesystem::exists(output));
    }

    // The ends of the range are rates like any other, for the carrier too.
    const auto lowest = file("8000Hz.wav", 8000.0);
    for (const auto& [voice, carrier] : {std::pair{lowest, highest}, std::pair{highest, lowest}}) {
        const auto result = runProgram({"render", voice.string(), carrier.string(), "-o", output.string()}, directory);
        EXPECT_EQ(result.exitCode, 0) << result.err;
    }
}

// A damaged installation of the effect fails validation, naming the broken file, before a host
// opens the view. A copy of this program and its validator outside the build tree, beside a
// copy of the plug-in bundle, finds the bundle's own resources as a foreign host does.
TEST_F(HostProgram, ValidateReadsTheResourcesTheViewWillReadAndNamesABrokenFile)
{
    namespace fs = std::filesystem;
    const au::ComponentManifest installed = findInstalledEffect(au::ComponentRegistry(), zindleEffect);
    const fs::path program = directory / "program" / "zindle-host";
    fs::create_directories(program.parent_path());
    fs::copy_file(ZINDLE_HOST_PROGRAM, program);
    fs::copy_file(ZINDLE_VALIDATOR_PROGRAM, program.parent_path() / "zindle-validator");
    const fs::path components = directory / "Components";
    const fs::path resources = components / installed.bundlePath.filename() / "Resources";
    const fs::path framework = resources / "Mossbell_Mossbell.bundle";
    const fs::path extension = resources / "zindleExtension_zindleExtension.bundle";
    const auto write = [](const fs::path& file, const std::string& bytes) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    };

    const struct {
        const char* damage;
        std::function<void()> apply;
        std::string line; // the start of the resources line
    } cases[] = {
        {"none", [] {},
         "PASS  resources: Mossbell_Mossbell.bundle: 15 colours, 329 images, 3 fonts; "
         "zindleExtension_zindleExtension.bundle: 6 colours, 499 images\n"},
        {"a font that is none", [&] { write(framework / "Fonts" / "Dosis-Medium.otf", "not a font"); },
         "FAIL  resources: " + (framework / "Fonts" / "Dosis-Medium.otf").string() + " cannot be registered as a font\n"},
        {"an image cut short",
         [&] {
             const fs::path image = extension / "Assets" / "retro-background@2x.png";
             fs::resize_file(image, fs::file_size(image) / 2);
         },
         "FAIL  resources: " + (extension / "Assets" / "retro-background@2x.png").string()
             + " does not read as an image ("},
        {"a colour table cut short", [&] { write(framework / "Assets" / "colors.json", "{\"background\": "); },
         "FAIL  resources: " + (framework / "Assets" / "colors.json").string() + " is not a colour table ("},
        {"no Resources folder", [&] { fs::remove_all(resources); },
         "FAIL  resources: Mossbell_Mossbell.bundle is missing: it is in none of " + program.parent_path().string()
             + ", " + resources.string() + "; zindleExtension_zindleExtension.bundle is missing: "},
    };
    for (const auto& c : cases) {
        fs::remove_all(components);
        fs::create_directories(components);
        fs::copy(installed.bundlePath, components / installed.bundlePath.filename(), fs::copy_options::recursive);
        c.apply();
        const auto result =
            test::runProgram({"validate", "--timeout", au::test::inChildProcessTimeoutOption()}, directory,
                             {"ZINDLE_COMPONENT_PATH=" + components.string()}, program);
        EXPECT_EQ(result.exitCode, std::string(c.damage) == "none" ? 0 : 1) << c.damage << "\n" << result.out;
        EXPECT_THAT(result.out, HasSubstr("\n" + c.line)) << c.damage;
    }
}

TEST_F(HostProgram, RefusesAFractionWhereAParameterTakesWholeNumbers)
{
    const auto voice = directory.writeAudio("voice.wav", makeCarrierChord(22050, 0.25));
    const auto output = (directory / "out.wav").string();
    const struct {
        std::vector<std::string> options;
        std::string message;
    } cases[] = {
        {{"--set", "quality=1.5"}, "bad value '1.5' for quality: expected a whole number from 1 to 48"},
        {{"--automate", "retroMode=0:Nuvo,0.1:0.5"},
         "bad value '0.5' for retroMode: expected one of Nuvo, Tazmania, Talkbox or a whole number from 0 to 2"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments{"render", voice.string(), voice.string(), "-o", output};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const auto result = runProgram(arguments, directory);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(result.err, "zindle-host: " + c.message + "\n");
    }
    EXPECT_FALSE(std::filesystem::exists(output));
}

// Without a display, show still checks its command line first, then says why it opens nothing.
TEST_F(HostProgram, ShowWithoutADisplayChecksItsArgumentsThenSaysSo)
{
    const std::vector<std::string> noDisplay{"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "QT_QPA_PLATFORM"};
    const auto with = [&](const std::string& variable) {
        auto environment = noDisplay;
        environment.push_back(variable);
        return environment;
    };
    const struct {
        std::vector<std::string> arguments;
        std::vector<std::string> env;
        int exitCode;
        std::string message;
    } cases[] = {
        {{"show", "--loud"}, noDisplay, 2, "show: unknown option '--loud' (see 'zindle-host help')"},
        {{"show", "--voice"}, noDisplay, 2, "show: option --voice needs a value"},
        {{"show", "--set", "outputGain"}, noDisplay, 2, "bad setting 'outputGain' (expected <identifier>=<value>)"},
        {{"show"}, noDisplay, 1, "show cannot open a window: no display"},
        {{"show", "--set", "outputGain=-6"}, noDisplay, 1, "show cannot open a window: no display"},
        {{"show"}, with("DISPLAY=:4097"), 1, "show cannot open a window: no display"}, // nobody answers
    };
    for (const auto& c : cases) {
        const auto result = runProgram(c.arguments, directory, c.env);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.message;
        EXPECT_EQ(result.err, "zindle-host: " + c.message + "\n");
        EXPECT_EQ(result.out, "");
    }
}

// The summary's levels are those of the finite samples; the samples that are not numbers or
// are infinite are counted beside them, for each signal its own. A second at -10.5 dBFS peak
// and -13.5 dBFS RMS reads so whatever few samples in it are not finite.
TEST_F(HostProgram, TheSummaryCountsTheSamplesThatAreNotFiniteAndMeasuresTheOthers)
{
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    using Samples = std::vector<std::pair<std::size_t, float>>; // sample, value put there
    const struct {
        const char* what;
        Samples voice;
        Samples carrier;
        std::string voiceNote;
        std::string carrierNote;
    } cases[] = {
        {"a voice sample not a number", {{1000, nan}}, {}, "   1 sample not a number", ""},
        {"a voice sample infinite", {{1000, inf}}, {}, "   1 sample infinite", ""},
        {"carrier samples of each kind", {}, {{10, nan}, {20, -inf}, {30, nan}, {40, inf}}, "",
         "   2 samples not a number, 2 samples infinite"},
    };
    const auto output = directory / "out.wav";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto written = [&](const std::string& name, const Samples& changes) {
            std::vector<float> samples = dsp::test::sine(44100, 441.0, 44100.0, 0.3); // whole cycles
            for (const auto& [at, value] : changes)
                samples[at] = value;
            return directory.writeAudio(name, test::makeAudio(44100, {samples}));
        };
        const auto voice = written("voice.wav", c.voice);
        const auto carrier = written("carrier.wav", c.carrier);
        const auto result = runProgram({"render", voice.string(), carrier.string(), "-o", output.string()}, directory);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        const std::string levels = "peak   -10.5 dBFS   RMS   -13.5 dBFS   1 ch   44100 Hz     1.000 s";
        EXPECT_THAT(result.out, HasSubstr("\n  voice    " + levels + c.voiceNote + "   " + voice.string() + "\n"));
        EXPECT_THAT(result.out, HasSubstr("\n  carrier  " + levels + c.carrierNote + "   " + carrier.string() + "\n"));
        EXPECT_THAT(result.out, ::testing::ContainsRegex("\n  output   peak +-[0-9]+\\.[0-9] dBFS   RMS +-[0-9]+\\.[0-9] "
                                                         "dBFS   2 ch   44100 Hz     1\\.000 s   /"));
    }
}

// Replacing the output would destroy an input that is the same file under another name; the
// refusal comes before anything is read or written.
TEST_F(HostProgram, RefusesAnOutputThatIsOneOfItsInputsByAnyName)
{
    std::filesystem::create_directory(directory / "sub");
    const auto voice = directory.writeAudio("voice.wav", makeCarrierChord(22050, 0.25));
    const auto carrier = directory.writeAudio("carrier.wav", makeCarrierChord(22050, 0.5));
    std::filesystem::create_hard_link(carrier, directory / "linked.wav");
    const std::string voiceBytes = test::fileBytes(voice);
    const std::string carrierBytes = test::fileBytes(carrier);
    const struct {
        std::filesystem::path output;
        std::string message;
    } cases[] = {
        {voice, "is the voice file '" + voice.string() + "'"},
        {directory / "sub/../voice.wav", "is the voice file '" + voice.string() + "'"},
        {directory / "linked.wav", "is the carrier file '" + carrier.string() + "'"},
    };
    for (const auto& c : cases) {
        const auto result = runProgram({"render", voice.string(), carrier.string(), "-o", c.output.string()}, directory);
        EXPECT_EQ(result.exitCode, 2) << c.output;
        EXPECT_EQ(result.err, "zindle-host: render: the output '" + c.output.string() + "' " + c.message
                                  + "; the render would replace it (choose another output)\n");
        EXPECT_EQ(result.out, "");
    }
    EXPECT_EQ(test::fileBytes(voice), voiceBytes);
    EXPECT_EQ(test::fileBytes(carrier), carrierBytes);
    EXPECT_EQ(directory.entries(), (std::vector<std::string>{"carrier.wav", "linked.wav", "sub", "voice.wav"}));
}

// The bytes waiting in a pipe, which either of its ends tells.
int bytesInPipe(int end)
{
    int bytes = 0;
    return ioctl(end, FIONREAD, &bytes) == 0 ? bytes : -1;
}

// How far process pid has read the file at path through a descriptor it holds: 0 while it holds
// none.
std::uintmax_t readPosition(pid_t pid, const std::filesystem::path& path)
{
    const std::filesystem::path process = "/proc/" + std::to_string(pid);
    std::error_code error;
    for (std::filesystem::directory_iterator entry(process / "fd", error), end; !error && entry != end;
         entry.increment(error)) {
        if (std::filesystem::read_symlink(entry->path(), error) != path)
            continue;
        std::ifstream info(process / "fdinfo" / entry->path().filename());
        std::string key;
        std::uintmax_t position = 0;
        if (info >> key >> position && key == "pos:")
            return position;
    }
    return 0;
}

// Ctrl-C, SIGTERM, a closed terminal (SIGHUP), Ctrl-\ (SIGQUIT), the signals schedulers and
// scripts send (SIGALRM, SIGUSR1, SIGUSR2) or a CPU-time limit reached (SIGXCPU, sent by the
// test or by the kernel as the limit passes), at any stage of a render: while the head of a pipe
// that stalls keeps it waiting, while a pipe is saved first, while the carrier is read through
// (a thread relaying the voice's pipe beside it), while the output is being written. Any
// temporary file goes, the old output stays as it was, and the program says why and ends by
// the signal (which a shell reports as 128 plus its number).
TEST_F(HostProgram, ASignalAtAnyStageOfARenderIsSaidAndLeavesTheOldOutput)
{
    // Rendered a frame per call, 30 s of audio take seconds: the signal finds the render running.
    const auto input = directory.writeAudio("long.wav", makeCarrierChord(22050, 30.0));
    // Seconds of CPU time rendered a frame per call: a limit of one second cuts it.
    const auto longSilence = directory.writeAudio("silence.wav", test::makeAudio(8000, {std::vector<float>(4'000'000)}),
                                                  test::TempDirectory::SampleFormat::pcm16);
    // Two hours at 192 kHz, read through in seconds of CPU time (a limit of one second cuts it);
    // a hole on disk.
    const auto longCarrier =
        std::filesystem::canonical(writeSparseSilence(directory / "long-carrier.wav", 192000, 1'500'000'000));
    const auto output = directory / "out/result.wav";
    const auto temporaries = directory / "tmp"; // where a pipe is saved
    std::filesystem::create_directory(temporaries);
    const std::string oldOutput = "the previous render\n";

    enum class Stage { pipeHead, pipeSaved, carrierReadThrough, rendering };
    const struct {
        Stage stage;
        int signalNumber;
        bool byCpuLimit; // else sent by the test
    } cases[] = {
        {Stage::pipeHead, SIGUSR1, false},   {Stage::pipeHead, SIGINT, false},
        {Stage::pipeSaved, SIGTERM, false},  {Stage::carrierReadThrough, SIGHUP, false},
        {Stage::carrierReadThrough, SIGXCPU, true},
        {Stage::rendering, SIGINT, false},   {Stage::rendering, SIGTERM, false},
        {Stage::rendering, SIGHUP, false},   {Stage::rendering, SIGQUIT, false},
        {Stage::rendering, SIGALRM, false},  {Stage::rendering, SIGUSR1, false},
        {Stage::rendering, SIGUSR2, false},  {Stage::rendering, SIGXCPU, false},
        {Stage::rendering, SIGXCPU, true},
    };
    const char* const stageNames[] = {"a pipe's head stalls", "a pipe is saved", "the carrier is read through",
                                      "rendering"};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(stageNames[static_cast<int>(c.stage)]) + ", " + strsignal(c.signalNumber)
                     + (c.byCpuLimit ? ", a CPU-time limit" : ", sent"));
        std::filesystem::remove_all(directory / "out"); // no row sees what another left
        std::filesystem::create_directory(directory / "out");
        std::ofstream(output, std::ios::binary) << oldOutput;

        // The voice's pipe in the pipe stages: what it gives before it stalls, a head that shows
        // no format yet, or that of a format saved first.
        foundation::FileDescriptor pipeRead, pipeWrite;
        test::RunOptions options;
        options.environment = {"TMPDIR=" + temporaries.string()};
        std::vector<std::string> inputs;
        switch (c.stage) {
        case Stage::pipeHead:
        case Stage::pipeSaved: {
            int ends[2];
            ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
            pipeRead = foundation::FileDescriptor(ends[0]);
            pipeWrite = foundation::FileDescriptor(ends[1]);
            const std::string head = c.stage == Stage::pipeHead ? "RIFF" : "fLaC" + std::string(60, '\0');
            ASSERT_TRUE(foundation::writeAll(pipeWrite.get(), head));
            options.standardInput = pipeRead.get();
            inputs = {"/dev/stdin", input.string()};
            break;
        }
        case Stage::carrierReadThrough:
            options.pipedInput = input;
            inputs = {"/dev/stdin", longCarrier.string()};
            break;
        case Stage::rendering:
            inputs = {(c.byCpuLimit ? longSilence : input).string(), input.string(), "--block-size", "1"};
            break;
        }
        std::vector<std::string> arguments{"render", "-o", output.string()};
        arguments.insert(arguments.end(), inputs.begin(), inputs.end());
        test::RunningProgram render(arguments, directory, options);

        // Wait for the stage: the pipe's bytes taken, the carrier read past its head, the
        // temporary output made.
        const auto reached = [&] {
            switch (c.stage) {
            case Stage::pipeHead:
            case Stage::pipeSaved:
                return bytesInPipe(pipeWrite.get()) == 0;
            case Stage::carrierReadThrough:
                return readPosition(render.pid(), longCarrier) > (std::uintmax_t{16} << 20);
            case Stage::rendering:
                for (const auto& entry : std::filesystem::directory_iterator(directory / "out"))
                    if (entry.path().filename().string().starts_with(".result.wav."))
                        return true;
            }
            return false;
        };
        // Only keeps a broken run from hanging.
        const QDeadlineTimer deadline(testing_support::scaledForBuild(std::chrono::seconds(60)));
        while (!reached() && !deadline.hasExpired()) {
            ASSERT_FALSE(render.ended()) << "the render ended unsignalled, " << test::statusText(render.wait());
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(reached());
        if (c.byCpuLimit) {
            // Past the hard limit the kernel kills outright; the soft one warns first.
            const rlimit oneSecond{1, 1 + testing_support::scaledForBuild(std::chrono::seconds(60)).count()};
            ASSERT_EQ(prlimit(render.pid(), RLIMIT_CPU, &oneSecond, nullptr), 0) << std::strerror(errno);
        } else {
            render.signal(c.signalNumber);
        }
        const int status = render.wait();

        EXPECT_TRUE(WIFSIGNALED(status)) << test::statusText(status);
        EXPECT_EQ(WIFSIGNALED(status) ? WTERMSIG(status) : 0, c.signalNumber);
        EXPECT_EQ(render.errors(), c.signalNumber == SIGXCPU ? "zindle-host: CPU time limit reached\n"
                                                             : "zindle-host: interrupted\n");
        EXPECT_EQ(test::TempDirectory::entriesOf(directory / "out"), std::vector<std::string>{"result.wav"});
        EXPECT_EQ(test::fileBytes(output), oldOutput);
        EXPECT_EQ(test::TempDirectory::entriesOf(temporaries), std::vector<std::string>{});
    }
}

// Ctrl-C during a render at a terminal: the progress line is ended and the program says it was
// interrupted, so that the shell's prompt starts a line of its own.
TEST_F(HostProgram, AnInterruptedRenderEndsItsProgressLineAndSaysSo)
{
    const auto input = directory.writeAudio("long.wav", makeCarrierChord(22050, 30.0));
    test::RunOptions atATerminal;
    atATerminal.terminal = true;
    test::RunningProgram render({"render", input.string(), input.string(), "-o", (directory / "out.wav").string(),
                                 "--block-size", "1"},
                                directory, atATerminal);
    ASSERT_TRUE(render.waitForOutput("%")) << render.output();
    render.signal(SIGINT);
    const int status = render.wait();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << test::statusText(status);
    // The terminal turns each line feed into a carriage return and a line feed.
    const std::string text = render.output();
    EXPECT_THAT(text, ::testing::ContainsRegex("rendering \\[[#.]+\\] [0-9]+%"));
    EXPECT_THAT(text, ::testing::EndsWith("%\r\nzindle-host: interrupted\r\n"));
    EXPECT_FALSE(std::filesystem::exists(directory / "out.wav"));
}

// A carrier read from a stream that cannot be read again, a named pipe or a pipe on standard
// input (as <(...) gives), is kept whole as it is read and loops as the same carrier from a file
// does, however long (past 2^20 frames, from where a file's carrier is read again instead); one
// past the bound of what is kept is refused in words. Nothing is opened twice, nothing hangs.
TEST_F(HostProgram, ACarrierFromAPipeIsKeptWholeUpToItsBound)
{
    const auto voice = directory.writeAudio("voice.wav", makeCarrierChord(22050, 0.5));
    // A loop of 2^20 + 4410 frames, at the voice's rate and resampled.
    const auto carrier = directory.writeAudio(
        "carrier.wav", test::makeAudio(22050, {dsp::test::sawtooth((1 << 20) + 4410, 110.0, 22050)}),
        test::TempDirectory::SampleFormat::pcm16);
    const auto carrier16k = directory.writeAudio(
        "carrier16k.wav", test::makeAudio(16000, {dsp::test::sawtooth((1 << 20) + 4410, 110.0, 16000)}),
        test::TempDirectory::SampleFormat::pcm16);
    const auto render = [&](const std::filesystem::path& from, const test::RunOptions& options,
                            const std::string& name) {
        test::RunningProgram program({"render", voice.string(), from.string(), "-o", (directory / name).string(),
                                      "--set", "whiteNoiseLevel=-60"},
                                     directory, options);
        const int status = program.wait();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << test::statusText(status) << program.errors();
        return std::filesystem::exists(directory / name) ? readAudioFile(directory / name, "output", 2) : AudioData{};
    };
    const std::filesystem::path fifo = directory / "carrier.fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const auto& file : {carrier, carrier16k}) {
        SCOPED_TRACE(file.filename().string());
        const AudioData fromFile = render(file, {}, "from-file.wav");
        {
            const test::PipeFeeder feeder(file, fifo);
            EXPECT_TRUE(render(fifo, {}, "from-fifo.wav").channels == fromFile.channels) << "a named pipe";
        }
        test::RunOptions piped;
        piped.pipedInput = file;
        EXPECT_TRUE(render("/dev/stdin", piped, "from-stdin.wav").channels == fromFile.channels) << "a pipe";
    }

    // Past the bound: 2^25 samples (128 MiB) kept at most.
    const auto tooLong = writeSparseSilence(directory / "too-long.wav", 8000, (1 << 25) + 1);
    test::RunOptions piped;
    piped.pipedInput = tooLong;
    test::RunningProgram program(
        {"render", voice.string(), "/dev/stdin", "-o", (directory / "refused.wav").string()}, directory, piped);
    const int status = program.wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << test::statusText(status);
    EXPECT_EQ(program.errors(), "zindle-host: carrier file '/dev/stdin' cannot be read again (a pipe), and a loop "
                                "read from a pipe is kept whole, at most 33554432 samples (128 MiB); this one holds "
                                "more: save it to a file first\n");
    EXPECT_FALSE(std::filesystem::exists(directory / "refused.wav"));
}

// A command whose results cannot be written (standard output on a full disk) fails, saying why,
// instead of ending well having said nothing.
TEST_F(HostProgram, AFailedWriteToStandardOutputIsAnError)
{
    const auto voice = directory.writeAudio("voice.wav", makeCarrierChord(22050, 0.2));
    const std::vector<std::vector<std::string>> commands{
        {"list"}, {"params"}, {"validate", "--timeout", au::test::inChildProcessTimeoutOption()}, {"help"},
        {"render", "--help"}, {"--version"},
        {"render", voice.string(), voice.string(), "-o", (directory / "out.wav").string()}};
    test::RunOptions fullDisk;
    fullDisk.standardOutput = "/dev/full";
    for (const auto& command : commands) {
        SCOPED_TRACE(command[0] + (command.size() > 1 ? " " + command[1] : std::string()));
        test::RunningProgram program(command, directory, fullDisk);
        const int status = program.wait();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << test::statusText(status);
        EXPECT_EQ(program.errors(), "zindle-host: cannot write standard output: No space left on device\n");
    }
}

// Ctrl-C or SIGTERM stops show as closing its window does, and then the program ends by that
// signal (the shell shows 130 or 143), as every command does.
TEST_F(HostProgram, ShowEndsByTheSignalThatStopsIt)
{
    for (const int signalNumber : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(strsignal(signalNumber));
        test::RunOptions offscreen;
        offscreen.environment = {"QT_QPA_PLATFORM=offscreen"};
        test::RunningProgram show({"show"}, directory, offscreen);
        ASSERT_TRUE(show.waitForOutput("close the window (or press Ctrl-C) to stop\n")) << show.errors();
        show.signal(signalNumber);
        const int status = show.wait();
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signalNumber) << test::statusText(status);
        EXPECT_EQ(show.errors(), "");
    }
}

// The peak resident memory of a running process, from the kernel's count.
std::size_t peakResidentBytes(pid_t pid)
{
    const std::optional<long long> peak = testing_support::statusBytes("VmHWM", pid);
    if (!peak)
        ADD_FAILURE() << "no VmHWM for process " << pid;
    return static_cast<std::size_t>(peak.value_or(0));
}

// show streams its files through the readers and the looping resampler that render uses: its
// memory grows neither with the files' lengths nor with the ratio of their rates. A voice at
// 768 kHz against a 3-minute carrier at 8 kHz (2.9 MB) took 1.1 GB, both read and the carrier
// resampled whole, before anything played.
TEST_F(HostProgram, ShowStreamsItsFilesInMemoryOfItsOwn)
{
    const auto voice = directory.writeAudio(
        "v768k.wav", test::makeAudio(768000, {dsp::test::sawtooth(768000 / 4, 220.0, 768000)}),
        test::TempDirectory::SampleFormat::pcm16);
    const auto carrier = directory.writeAudio(
        "c8k-3min.wav", test::makeAudio(8000, {dsp::test::sawtooth(8000 * 180, 110.0, 8000)}),
        test::TempDirectory::SampleFormat::pcm16);
    test::RunOptions offscreen;
    offscreen.environment = {"QT_QPA_PLATFORM=offscreen"};
    test::RunningProgram show({"show", "--voice", voice.string(), "--carrier", carrier.string()}, directory,
                              offscreen);
    ASSERT_TRUE(show.waitForOutput("to stop\n")) << show.errors();
    // The voice loops every quarter of a second: let it go round a few times.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const std::size_t peak = peakResidentBytes(show.pid());
    EXPECT_FALSE(show.ended()) << show.errors();
    show.signal(SIGTERM);
    show.wait();
    EXPECT_EQ(show.errors(), "");

    // The same with the examples, a few seconds each: the window and the effect cost the same,
    // so what the long files add shows beside it, in any build. The sanitizers' shadow memory
    // raises both, so the absolute bound holds in plain builds only.
    test::RunningProgram examples({"show"}, directory, offscreen);
    ASSERT_TRUE(examples.waitForOutput("to stop\n")) << examples.errors();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const std::size_t floor = peakResidentBytes(examples.pid());
    examples.signal(SIGTERM);
    examples.wait();
#if defined(__SANITIZE_THREAD__)
    constexpr std::size_t margin = std::size_t{120} << 20; // its shadow is four times what is held
#else
    constexpr std::size_t margin = std::size_t{40} << 20;
#endif
    EXPECT_LT(peak, floor + margin) << peak / 1'000'000 << " MB against " << floor / 1'000'000 << " MB";
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    EXPECT_LT(peak, std::size_t{150} << 20) << peak / 1'000'000 << " MB";
#endif
}

// A voice or carrier from a pipe, which show cannot read again as it loops, is kept whole as it
// is read, and plays.
TEST_F(HostProgram, ShowPlaysAVoiceFromAPipe)
{
    const auto voice = directory.writeAudio("voice.wav", makeCarrierChord(22050, 0.5));
    test::RunOptions piped;
    piped.environment = {"QT_QPA_PLATFORM=offscreen"};
    piped.pipedInput = voice;
    test::RunningProgram show({"show", "--voice", "/dev/stdin"}, directory, piped);
    ASSERT_TRUE(show.waitForOutput("to stop\n")) << show.errors();
    show.signal(SIGTERM);
    const int status = show.wait();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << test::statusText(status) << show.errors();
    EXPECT_EQ(show.errors(), "");
}

TEST_F(HostProgram, WritesTheCarrier)
{
    const auto output = directory / "chord.wav";
    const auto result =
        runProgram({"carrier", "-o", output.string(), "--seconds", "0.5", "--rate", "22050"}, directory);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const AudioData chord = readAudioFile(output, "carrier", 2);
    EXPECT_EQ(chord.sampleRate, 22050);
    EXPECT_EQ(chord.frames(), 11025u);
    const AudioData expected = makeCarrierChord(22050, 0.5);
    for (std::size_t i = 0; i < chord.frames(); ++i)
        ASSERT_NEAR(chord.channels[0][i], expected.channels[0][i], 1.0 / 32768.0) << i;
}

// The effect runs in a process of its own: one that crashes or hangs fails the validation and
// the program goes on to report it.
TEST_F(HostProgram, ValidateReportsAnEffectThatCrashesOrHangs)
{
    // Only the effects that hang get a short limit; the crash must come however loaded the
    // machine is. The verdict of an effect that passes its checks counts only once the validator
    // has ended by itself.
    const std::string pastTheChecks = std::to_string(
        au::test::limitPastTheChecks(au::readComponentManifests(std::filesystem::path(ZINDLE_MISBEHAVING_COMPONENTS_DIR)
                                                                / "Test_crashesAtExit.component")
                                         .front())
            .count());
    const struct {
        const char* misbehaviour;
        std::string verdict;
        std::string timeout;
    } cases[] = {
        {"crash", "Verdict: Validation probably crashed\n", au::test::inChildProcessTimeoutOption()},
        {"hang", "Verdict: TIMED OUT\n", "1.5"},
        {"crashesAtExit",
         "FAIL  process: the validator crashed on signal 11 (Segmentation fault) after its checks\nVerdict: FAILED\n",
         au::test::inChildProcessTimeoutOption()},
        {"hangsAtExit",
         "FAIL  timeout: the validator did not end within " + pastTheChecks
             + " s after its checks; it was stopped\nVerdict: TIMED OUT\n",
         pastTheChecks},
    };
    for (const auto& [misbehaviour, verdict, timeout] : cases) {
        // Installed under the product's codes, so that validate picks it.
        const std::filesystem::path installed = directory / "Components" / "Zindle.component";
        std::filesystem::remove_all(installed);
        std::filesystem::create_directories(installed);
        const std::string library = std::string("Test_") + misbehaviour + ".so";
        std::filesystem::copy_file(std::filesystem::path(ZINDLE_MISBEHAVING_COMPONENTS_DIR)
                                       / (std::string("Test_") + misbehaviour + ".component") / library,
                                   installed / library);
        au::test::writeFile(installed / "Info.json",
                            au::test::manifestJson(au::test::componentEntry("aufx", "voco", "Vart", "65536",
                                                                            "\"" + library + "\"")));
        const au::test::ScopedEnvironment path("ZINDLE_COMPONENT_PATH", (directory / "Components").string());

        const auto result = runProgram({"validate", "--timeout", timeout}, directory);
        EXPECT_EQ(result.exitCode, 1) << misbehaviour << "\n" << result.out << result.err;
        EXPECT_THAT(result.out, StartsWith("Validating \"An effect\" (aufx voco Vart)")) << misbehaviour;
        EXPECT_THAT(result.out, ::testing::EndsWith(verdict)) << misbehaviour;
        EXPECT_THAT(result.out, ::testing::Not(HasSubstr("PASSED"))) << misbehaviour;
    }
}

} // namespace
} // namespace zindlehost
