// The command line, its output files and its listing, through the real program as a user runs
// it: what it prints, its exit status, and what it leaves on disk.

#include "PluginTestSupport.h"
#include "RunningProgram.h"

#include "tools/zindle-host/CarrierGenerator.h"
#include "tools/zindle-host/EffectInstance.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <regex>

#include <sys/wait.h>

namespace zindlehost {
namespace {

using test::runProgram;
using ::testing::ContainsRegex;
using ::testing::HasSubstr;

class HostCommandLine : public ::testing::Test {
protected:
    test::TempDirectory directory;
};

// Every option in every place, however odd, gets the help, the version or a usage error (exit
// 2), never an exception out of main (SIGABRT): help, version and --help in any order, global
// options after a command, empty words, a lone dash, a double dash, options without values.
TEST_F(HostCommandLine, OddOptionsGetTheHelpTheVersionOrAUsageError)
{
    const std::string version = "zindle-host " ZINDLE_PROJECT_VERSION "\n";
    const std::string versionHelp = "Usage: zindle-host --version\n        Prints the program's name and version.\n";
    const std::string out = (directory / "out.wav").string();
    const auto usage = [](const std::string& message) { return "zindle-host: " + message + "\n"; };
    const auto seeHelp = [&](const std::string& message) { return usage(message + " (see 'zindle-host help')"); };
    const struct {
        std::vector<std::string> arguments;
        int exitCode;
        std::string out;
        std::string err;
    } cases[] = {
        // The version, and its help however it is asked for.
        {{"--version"}, 0, version, ""},
        {{"--version", "-h"}, 0, versionHelp, ""},
        {{"--version", "--help"}, 0, versionHelp, ""},
        {{"--help", "--version"}, 0, versionHelp, ""},
        {{"-h", "--version"}, 0, versionHelp, ""},
        {{"help", "--version"}, 0, versionHelp, ""},
        // The help, and a command's help in place of any of its options.
        {{"-h"}, 0, helpText(), ""},
        {{"-h", "-h"}, 0, commandHelpText("help"), ""},
        {{"--help", "render"}, 0, commandHelpText("render"), ""},
        {{"render", "-o", out, "--help"}, 0, commandHelpText("render"), ""},
        {{"carrier", "--seconds", "1", "-h"}, 0, commandHelpText("carrier"), ""},
        {{"list", "--help"}, 0, commandHelpText("list"), ""},
        {{"params", "-h"}, 0, commandHelpText("params"), ""},
        {{"validate", "--timeout", "5", "-h"}, 0, commandHelpText("validate"), ""},
        {{"show", "--set", "outputGain=-6", "-h"}, 0, commandHelpText("show"), ""},
        // Global options after a command or before another: the first thing wrong is said.
        {{"--version", "render"}, 2, "", usage("--version takes no arguments, got 'render'")},
        {{"--version", "--version"}, 2, "", seeHelp("--version: unknown option '--version'")},
        {{"list", "--version"}, 2, "", seeHelp("list: unknown option '--version'")},
        {{"render", "--version", "--help"}, 2, "", seeHelp("render: unknown option '--version'")},
        {{"show", "--version", "-h"}, 2, "", seeHelp("show: unknown option '--version'")},
        {{"help", "render", "--help"}, 2, "", usage("help takes one command, got '--help'")},
        // Empty words, a lone dash, a double dash.
        {{}, 2, "", seeHelp("no command given")},
        {{""}, 2, "", seeHelp("unknown command ''")},
        {{"-"}, 2, "", seeHelp("unknown command '-'")},
        {{"--"}, 2, "", seeHelp("unknown command '--'")},
        {{"--", "--help"}, 2, "", seeHelp("unknown command '--'")},
        {{"help", ""}, 2, "",
         usage("help: no command '' (the commands are render, validate, list, params, carrier, show, help)")},
        {{"help", "-"}, 2, "",
         usage("help: no command '-' (the commands are render, validate, list, params, carrier, show, help)")},
        {{"render", "--"}, 2, "", seeHelp("render: unknown option '--'")},
        {{"render", "-o"}, 2, "", usage("render: option -o needs a value")},
        {{"render", "-o", ""}, 2, "", usage("render: the output's name is empty")},
        {{"params", ""}, 2, "", usage("params takes no arguments, got ''")},
        {{"validate", "--timeout", "--help"}, 2, "",
         usage("bad value '--help' for --timeout: expected a number from 0.1 to 3600")},
        {{"carrier", "-"}, 2, "", usage("carrier takes no argument '-'")},
        {{"carrier", "-o", ""}, 2, "", usage("carrier: the output's name is empty")},
        {{"carrier", "-o", out, "--seconds", ""}, 2, "",
         usage("bad value '' for --seconds: expected a number from 0.01 to 600")},
        {{"carrier", "-o", out, "--rate="}, 2, "",
         usage("bad value '' for --rate: expected a number from 8000 to 384000")},
        {{"show", ""}, 2, "", usage("show takes no argument ''")},
        {{"show", "--carrier="}, 2, "", usage("show: the carrier file's name is empty")},
    };
    const std::vector<std::string> noDisplay{"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "QT_QPA_PLATFORM"};
    for (const auto& c : cases) {
        std::string line;
        for (const std::string& argument : c.arguments)
            line += " '" + argument + "'";
        SCOPED_TRACE("zindle-host" + line);
        const auto result = runProgram(c.arguments, directory, noDisplay);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
        EXPECT_EQ(result.out, c.out);
        EXPECT_EQ(result.err, c.err);
    }
    EXPECT_FALSE(std::filesystem::exists(out));
}

// Under a file-size limit (ulimit -f) a write fails as on a full disk: an output error (exit 4)
// that says so, the temporary output removed and an old output kept, or, for results on
// standard output, exit 1. The limit's signal, SIGXFSZ, used to end the program silently
// (exit 153 at a shell) and leave the hidden temporary file behind each time.
TEST_F(HostCommandLine, AFileSizeLimitIsAnOutputError)
{
    const auto voice = directory.writeAudio("voice.wav", makeCarrierChord(22050, 8.0)); // 1.4 MB rendered
    std::filesystem::create_directory(directory / "out");
    const auto output = directory / "out" / "result.wav";
    const std::string oldOutput = "the previous output\n";
    const auto tooLarge = "zindle-host: cannot write output '" + output.string() + "': File too large\n";
    const struct {
        std::vector<std::string> arguments;
        const char* limit;
        int exitCode;
        std::string err;
    } cases[] = {
        {{"render", voice.string(), voice.string(), "-o", output.string()}, "--fsize=1048576", 4, tooLarge},
        {{"carrier", "-o", output.string(), "--seconds", "30", "--rate", "44100"}, "--fsize=1048576", 4, tooLarge},
        {{"params"}, "--fsize=200", 1, "zindle-host: cannot write standard output: File too large\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        std::ofstream(output, std::ios::binary | std::ios::trunc) << oldOutput;
        const auto result = runProgram(c.arguments, directory, {}, ZINDLE_HOST_PROGRAM, {"prlimit", c.limit, "--"});
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
        EXPECT_EQ(result.err, c.err);
        EXPECT_EQ(test::TempDirectory::entriesOf(directory / "out"), std::vector<std::string>{"result.wav"})
            << "no hidden temporary file";
        EXPECT_EQ(test::fileBytes(output), oldOutput);
    }
}

// carrier makes its chord a block at a time: its memory is the same for a minute of it as for
// ten. Summed whole into a buffer of doubles, then copied into floats and interleaved, ten
// minutes at 8 kHz took some 60 MB more than one (the largest, ten minutes at 384 kHz, 3.6 GB).
TEST_F(HostCommandLine, CarrierMemoryDoesNotGrowWithItsLength)
{
    const auto peak = [&](const std::string& seconds) {
        test::RunningProgram carrier(
            {"carrier", "-o", (directory / (seconds + ".wav")).string(), "--seconds", seconds, "--rate", "8000"},
            directory);
        const int status = carrier.wait();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << test::statusText(status) << carrier.errors();
        return carrier.peakResidentBytes();
    };
    const std::size_t minute = peak("60");
    const std::size_t tenMinutes = peak("600");
    EXPECT_EQ(std::filesystem::file_size(directory / "600.wav") - std::filesystem::file_size(directory / "60.wav"),
              540u * 8000 * 2);
    // What the sanitizers keep beside each allocation grows with it: ThreadSanitizer's shadow is
    // several times what is held.
#if defined(__SANITIZE_THREAD__)
    constexpr std::size_t margin = std::size_t{48} << 20;
#else
    constexpr std::size_t margin = std::size_t{16} << 20;
#endif
    EXPECT_LT(tenMinutes, minute + margin) << tenMinutes / 1'000'000 << " MB against " << minute / 1'000'000 << " MB";
}

// At a terminal carrier shows render's progress bar while it sums the chord (twice: through, to
// find its level, then as it writes it) and erases it before its summary; interrupted, it
// leaves no file and ends the bar's line, saying so.
TEST_F(HostCommandLine, CarrierShowsItsProgressAndAnInterruptLeavesNothing)
{
    test::RunOptions atATerminal;
    atATerminal.terminal = true;
    const auto output = directory / "out" / "chord.wav";
    std::filesystem::create_directory(directory / "out");
    {
        test::RunningProgram carrier({"carrier", "-o", output.string(), "--seconds", "20", "--rate", "96000"},
                                     directory, atATerminal);
        const int status = carrier.wait();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << test::statusText(status);
        // The terminal turns each line feed into a carriage return and a line feed.
        const std::string text = carrier.output();
        EXPECT_THAT(text, ContainsRegex("generating \\[[#.]+\\] 50%"));
        EXPECT_THAT(text, ::testing::EndsWith("generating [" + std::string(40, '#') + "] 100%\r\033[KWrote the "
                                              "carrier chord to " + output.string() + " (20.000 s at 96000 Hz)\r\n"));
        EXPECT_TRUE(std::filesystem::exists(output));
    }
    std::filesystem::remove(output);

    // Ten minutes at the highest rate take minutes: the interrupt finds it summing.
    test::RunningProgram carrier({"carrier", "-o", output.string(), "--seconds", "600", "--rate", "384000"},
                                 directory, atATerminal);
    ASSERT_TRUE(carrier.waitForOutput("%")) << carrier.output();
    carrier.signal(SIGINT);
    const int status = carrier.wait();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << test::statusText(status);
    EXPECT_THAT(carrier.output(), ::testing::EndsWith("%\r\nzindle-host: interrupted\r\n"));
    EXPECT_TRUE(std::filesystem::is_empty(directory / "out"));
}

// Installed twice, as by the README's install into ~/.local beside the build tree, the effect
// is listed twice, and list says which copy render, show, validate and params use: the one the
// search finds first. The other copy's library is cut short here, so that params shows which
// one it loads.
TEST_F(HostCommandLine, ListMarksTheCopyOfAnEffectThatTheCommandsUse)
{
    namespace fs = std::filesystem;
    const au::ComponentManifest built = findInstalledEffect(au::ComponentRegistry(), zindleEffect);
    const fs::path prefix = directory / "home" / ".local";
    const fs::path copy = prefix / "lib" / "zindle" / "Components" / built.bundlePath.filename();
    fs::create_directories(copy.parent_path());
    fs::copy(built.bundlePath, copy, fs::copy_options::recursive);
    const fs::path library = copy / built.libraryPath.filename();
    fs::resize_file(library, fs::file_size(library) / 2);

    const std::string notUsed = "no, another copy is found first";
    const std::string footnote = "\nWhere two bundles offer the same effect, render, show, validate and params use "
                                 "the one found\nfirst: in ZINDLE_COMPONENT_PATH, then in this program's tree, then "
                                 "in ~/.local.\n";
    const auto row = [](const fs::path& bundle, const std::string& used) {
        const std::string path = std::regex_replace(bundle.string(), std::regex("\\."), "\\.");
        return "aufx voco Vart +Vart: Zindle +1\\.0\\.0 +" + path + " +" + used + "\n";
    };
    const struct {
        const char* installed;
        std::vector<std::string> environment;
        std::string firstRow;
        std::string secondRow;
        int paramsExitCode; // the damaged copy used or not
    } cases[] = {
        {"in ~/.local, searched after the build tree", {"HOME=" + (directory / "home").string()},
         row(built.bundlePath, "yes"), row(copy, notUsed), 0},
        {"in ZINDLE_COMPONENT_PATH, searched first",
         {"HOME=" + (directory / "home").string(), "ZINDLE_COMPONENT_PATH=" + copy.parent_path().string()},
         row(copy, "yes"), row(built.bundlePath, notUsed), 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.installed);
        const auto list = runProgram({"list"}, directory, c.environment);
        EXPECT_EQ(list.exitCode, 0) << list.err;
        EXPECT_THAT(list.out, ContainsRegex("^codes +name +version +bundle +used\n" + c.firstRow + c.secondRow));
        EXPECT_THAT(list.out, ::testing::EndsWith(footnote));
        const auto params = runProgram({"params"}, directory, c.environment);
        EXPECT_EQ(params.exitCode, c.paramsExitCode) << params.err;
        if (c.paramsExitCode != 0) {
            EXPECT_THAT(params.err, HasSubstr("its library " + library.string() + " is truncated"));
        }
    }

    // Installed once, the list has no such column and no note.
    const auto once = runProgram({"list"}, directory, {"HOME=" + (directory / "nowhere").string()});
    EXPECT_EQ(once.exitCode, 0) << once.err;
    EXPECT_THAT(once.out, ContainsRegex("^codes +name +version +bundle\n"));
    EXPECT_THAT(once.out, ::testing::Not(HasSubstr("used")));
}

} // namespace
} // namespace zindlehost
