/*
 * Turns a command line into one of the host's commands and an exit status. run hands the arguments
 * to runCommand inside reportingFailures, which turns each thrown HostError, other exception or
 * HelpAsked into a printed line or help text and a status. runCommand picks the command by its
 * first argument. Each command walks its own arguments with an ArgumentReader, whose bad values
 * and unknown options throw usage errors, and only then opens the effect, files or output. The
 * full help and a single command's help both come from the one commandHelp table.
 */
#include "tools/zindle-host/Cli.h"

#include "tools/zindle-host/AudioFile.h"
#include "tools/zindle-host/CarrierGenerator.h"
#include "tools/zindle-host/EffectInstance.h"
#include "tools/zindle-host/HostError.h"
#include "tools/zindle-host/ParameterArguments.h"
#include "tools/zindle-host/ProgressBar.h"
#include "tools/zindle-host/RemoveOnSignal.h"
#include "tools/zindle-host/RenderCommand.h"
#include "tools/zindle-host/ShowSession.h"

#include "platform/audiounit/ValidationProcess.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Printable.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>
#include <sstream>
#include <string_view>

namespace zindlehost {

namespace {

// Used in usage messages, help, the version line and in front of every reported failure.
constexpr const char* programName = "zindle-host";

// Each command's help: its synopsis (after the program's name) and the lines below it. The
// whole help lists them all; `<command> --help` shows one.
struct CommandHelp {
    // Matched against the argument after help, and against the command a HelpAsked carries.
    std::string_view name;
    std::string_view synopsis;
    std::string_view text;
};

// The full help lists the commands in this order. An unknown help name prints the names from here,
// leaving out those that start with '-'.
constexpr std::array commandHelp{
    CommandHelp{"render", "render <voice> <carrier> -o <out.wav> [options]",
                R"(        Renders the voice (input bus 0) against the carrier (the side chain, input bus 1)
        and writes the effect's output as a 32-bit float WAV at the voice's sample rate
        (RF64, the WAV with 64-bit sizes, past 4 GiB).
        The carrier is resampled to the voice's rate and looped or cut to its length.
        The effect's latency, as it reports it with the --set settings, is compensated:
        the render goes on that long past the voice's end (the voice silent, the carrier
        going on) and drops as much from the start, so the output lines up with the voice
        and keeps its length; the summary says how much.
        Inputs: mono or stereo files in any format libsndfile reads (WAV, AIFF, FLAC, Ogg).
        Either may be a pipe (a named pipe, <(...), /dev/stdin), but not the same pipe both
        (it is read once); a carrier from one, which cannot be read again, is kept in memory
        as it is read, at most 2^25 samples (128 MiB, 12 minutes of 44.1 kHz mono), and
        refused past that. A pipe's format is told from its first bytes as they come, at
        most 1 MiB of them. FLAC, MP3 and the other formats read only from a file, and any
        whose format does not show within that MiB, are first saved from a pipe to an
        unnamed file in TMPDIR, at most 128 MiB.
        The output appears only when the render succeeds, and may not be one of the inputs
        under any name, whatever kind of file it is (a named pipe too);
        an interrupted render (Ctrl-C, SIGTERM, SIGHUP, SIGQUIT, SIGALRM, SIGUSR1, SIGUSR2,
        or SIGXCPU as a CPU-time limit is reached) leaves no file behind and an old output
        as it was. An output that replaces a file keeps its permission bits (and its group).
    --set <id>=<value>
        Sets a parameter before rendering, the way a host does. The value is a number or
        one of the parameter's value strings: --set mainMode=Retro --set formantShift=-300.
        Settings apply in the order given (a mode loads a preset that later ones may change).
    --automate <id>=<seconds>:<value>[,<seconds>:<value>...]
        From each time on the parameter holds its value, from that exact sample:
        --automate formantShift=0:0,2.5:-1200 (times increase; later ones win). Times count
        from the voice's start. A point that changes the latency (formantShift, crush, a
        mode) keeps the compensation the render began with.
    --block-size <frames>
        Frames per render call, 1 to 8192 (default 512).
)"},
    CommandHelp{"validate", "validate [--timeout <seconds>]",
                R"(        Validates the installed effect and prints the report. The effect runs in a
        process of its own: one that crashes fails the validation, one that takes longer
        than the timeout (default 30 s) is stopped and fails it as timed out. The verdict
        counts only when that process then ends by itself, so an effect whose library
        crashes or hangs as the process ends fails too.
)"},
    CommandHelp{"list", "list",
                R"(        Lists the installed effects: codes, name, version and bundle. Where two bundles
        offer the same effect, says which one the other commands use: the one found first.
)"},
    CommandHelp{"params", "params",
                R"(        Lists the effect's parameters: identifier, name, unit, range, default and value
        strings.
)"},
    CommandHelp{"carrier", "carrier -o <out.wav> [--seconds <s>] [--rate <Hz>]",
                R"(        Writes the example carrier, a sawtooth chord that loops seamlessly (default 4 s
        at 44100 Hz, 16-bit mono).
)"},
    CommandHelp{"show", "show [--voice <file>] [--carrier <file>] [--set <id>=<value>...]",
                R"(        Opens the effect's view in a window while the voice and the carrier play through
        it in an endless loop, to turn its controls and watch its meters. The sound goes to
        a running JACK server (connected to its playback ports); without one the effect
        renders silently in real time. The first line printed says which; a line more
        when the server goes away (the effect renders on silently) and when it plays there
        again, looked for about once a second. The files play as they are read, resampled
        to the output's rate; one from a pipe is kept whole first, as for render. Files
        default to the examples in share/zindle/examples; --set as for render.
)"},
    CommandHelp{"help", "help [<command>]",
                R"(        Shows this text, or one command's help alone (as <command> --help does).
)"},
    // Not a command, but asked about as one ("--version --help", "help --version").
    CommandHelp{"--version", "--version",
                R"(        Prints the program's name and version.
)"},
};

/// Thrown where a command's arguments ask for its help ("--help" or "-h" in place of an
/// option): the command prints its help instead of running.
struct HelpAsked {
    // The name the ArgumentReader was built with, looked up again in commandHelp.
    std::string command;
};

// Names of au::ParameterUnit, by code.
constexpr std::array<const char*, 27> unitNames{
    "generic",  "indexed",     "boolean",       "percent",           "seconds",
    "sample frames", "phase",  "rate",          "hertz",             "cents",
    "relative semitones", "MIDI note", "MIDI controller", "decibels", "linear gain",
    "degrees",  "equal-power crossfade", "mixer fader curve", "pan", "meters",
    "absolute cents", "octaves", "BPM",        "beats",             "milliseconds",
    "ratio",    "custom"};

// Each bad command line goes through here as a HostError with the usage exit code, which
// reportingFailures prints as one line.
[[noreturn]] void usageError(const std::string& message) { throw HostError(ExitCode::usage, message); }

/// Walks one command's arguments: options with a value ("-o x", "--output x", "--output=x")
/// and positional arguments.
class ArgumentReader {
public:
    // Keeps a reference to arguments, which must outlive the reader. Reading starts at the second
    // element, since the first is the command's name.
    ArgumentReader(const std::vector<std::string>& arguments, std::string command)
        : arguments_(arguments), command_(std::move(command))
    {
    }

    bool atEnd() const { return index_ >= arguments_.size(); }
    // Valid only while atEnd is false; every caller tests atEnd before it.
    const std::string& current() const { return arguments_[index_]; }

    /// When the current argument is the option, consumes it and its value.
    std::optional<std::string> option(std::string_view longName, std::string_view shortName = {})
    {
        // The value is taken from the next argument whatever it looks like, so '-o --set' sets the
        // output to '--set'. An option given as the last argument is a usage error, not a miss.
        const std::string& argument = current();
        if (argument == longName || (!shortName.empty() && argument == shortName)) {
            if (index_ + 1 >= arguments_.size())
                usageError(command_ + ": option " + argument + " needs a value");
            index_ += 2;
            return arguments_[index_ - 1];
        }
        // Only the long name takes the '=' form. '--output=x' yields 'x' and '--output=' an empty
        // value, while '-o=x' is not matched here and falls through to positional as an unknown
        // option.
        if (argument.size() > longName.size() && argument.starts_with(longName) && argument[longName.size()] == '=') {
            ++index_;
            return argument.substr(longName.size() + 1);
        }
        // Consumes nothing, so the caller can try the next option on the same argument.
        return std::nullopt;
    }

    /// Consumes a positional argument; an unknown option is an error, and "--help" or "-h"
    /// throws HelpAsked.
    std::string positional()
    {
        const std::string& argument = current();
        // Help is checked before the unknown-option test, since both start with '-'.
        if (argument == "--help" || argument == "-h")
            throw HelpAsked{command_};
        // A lone '-' passes as a positional, because the test needs more than one character.
        if (argument.size() > 1 && argument.front() == '-')
            usageError(command_ + ": unknown option '" + argument + "' (see '" + programName + " help')");
        ++index_;
        return argument;
    }

private:
    const std::vector<std::string>& arguments_;
    std::string command_;
    std::size_t index_ = 1; // after the command's name
};

// Parses the whole text as Number with std::from_chars. Trailing characters, values the type
// cannot hold and values outside low to high all give the same message naming the range. The
// negated test also refuses a double NaN, which fails both comparisons. Example: '--block-size
// 512x' stops at 'x', so end falls short and it is refused; '--rate 44100.0' stops at '.' when
// parsed as an int and is refused too.
template <typename Number>
Number parseNumberOption(const std::string& option, const std::string& text, Number low, Number high)
{
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !(value >= low && value <= high)) {
        std::ostringstream message;
        message << "bad value '" << text << "' for " << option << ": expected a number from " << low << " to " << high;
        usageError(message.str());
    }
    return value;
}

// target starts empty, so a non-empty one means the option was already given.
void setOnce(std::filesystem::path& target, const std::string& value, const std::string& what)
{
    if (!target.empty())
        usageError(what + " given twice");
    // An empty name would pass for none given: a default file, or "needs an output".
    if (value.empty())
        usageError(what + "'s name is empty");
    target = value;
}

// Options and files may come in any order. The positionals collect in files, the first taken as
// the voice and the second as the carrier. Settings and automation keep their command-line order,
// which the help says matters.
int renderCommand(const std::vector<std::string>& arguments, const Console& console)
{
    RenderOptions options;
    std::vector<std::string> files;
    ArgumentReader reader(arguments, "render");
    while (!reader.atEnd()) {
        if (auto output = reader.option("--output", "-o"))
            setOnce(options.output, *output, "render: the output");
        else if (auto setting = reader.option("--set"))
            options.settings.push_back(parseAssignment(*setting));
        else if (auto lane = reader.option("--automate"))
            options.automation.push_back(parseAutomation(*lane));
        else if (auto blockSize = reader.option("--block-size"))
            options.blockSize = parseNumberOption<au::FrameCount>("--block-size", *blockSize, 1, 8192);
        else
            files.push_back(reader.positional());
    }
    // Checked only after every argument has been read, so a '--help' anywhere still shows the help
    // rather than this error.
    if (files.size() != 2)
        usageError("render needs a voice file and a carrier file (render <voice> <carrier> -o <out.wav>)");
    if (options.output.empty())
        usageError("render needs an output file: -o <out.wav>");
    options.voice = files[0];
    options.carrier = files[1];

    // From before the first input is opened (a pipe's head may keep it waiting) to the summary's
    // last line, a signal that ends the render says so.
    const RemoveOnSignal::Handlers handlers;
    // renderFiles' result goes straight into the summary; its failures leave as exceptions for
    // reportingFailures.
    printSummary(console.out, renderFiles(options, console));
    return static_cast<int>(ExitCode::success);
}

// The command's own name labels the reader, so 'list --help' throws HelpAsked for list. Any other
// argument is a usage error quoting it, or an unknown-option error when it starts with '-', since
// positional runs before usageError does.
void expectNoArguments(const std::vector<std::string>& arguments)
{
    ArgumentReader reader(arguments, arguments.front());
    if (!reader.atEnd())
        usageError(arguments.front() + " takes no arguments, got '" + reader.positional() + "'");
}

// A non-option argument reaches usageError only after positional has run, so '--help' shows
// validate's help and '-x' reports an unknown option.
int validateCommand(const std::vector<std::string>& arguments, const Console& console)
{
    au::ChildValidationOptions options;
    ArgumentReader reader(arguments, "validate");
    while (!reader.atEnd()) {
        if (auto seconds = reader.option("--timeout"))
            options.timeout = std::chrono::milliseconds(
                std::llround(parseNumberOption<double>("--timeout", *seconds, 0.1, 3600.0) * 1000.0));
        else
            usageError("validate takes no arguments, got '" + reader.positional() + "'");
    }
    const au::ComponentRegistry registry;
    // The manifest comes from what this registry found; a missing effect throws from here, before
    // anything about the library is checked.
    const au::ComponentManifest manifest = findInstalledEffect(registry, zindleEffect);
    // An effect whose library cannot be loaded is exit 5, as for the other commands, not a
    // failed check; that much is found without running any of its code here.
    checkEffectLibrary(manifest);
    // In a child process: an effect that crashes or hangs is a failed validation, not our end.
    const au::ValidationReport report = au::validateInChildProcess(manifest, options, console.out);
    // Only a passed verdict is success and any other result is the failed status. Errors thrown
    // before this point keep their own codes.
    return static_cast<int>(report.result == au::ValidationResult::passed ? ExitCode::success : ExitCode::failed);
}

// Rows of text printed in columns two spaces apart. The cells are the effect's and its bundle's
// names: made printable, so that none moves the cursor, splits its row or turns it around, and
// padded by the columns a terminal gives them (a wide character takes two, a combining one none).
void printTable(std::ostream& out, const std::vector<std::vector<std::string>>& rows)
{
    struct Cell {
        std::string text;
        std::size_t width;
    };
    // A first pass makes every cell printable and measures it, widening each column to its widest
    // cell. Rows may hold different counts of cells.
    std::vector<std::vector<Cell>> cells;
    std::vector<std::size_t> widths;
    for (const auto& row : rows) {
        std::vector<Cell>& shown = cells.emplace_back();
        // widths grows to the longest row seen so far, and each new column starts at 0.
        widths.resize(std::max(widths.size(), row.size()), 0);
        for (std::size_t c = 0; c < row.size(); ++c) {
            std::string text = foundation::printable(row[c]);
            const std::size_t width = foundation::displayWidth(text);
            widths[c] = std::max(widths[c], width);
            shown.push_back({std::move(text), width});
        }
    }
    for (const auto& row : cells) {
        std::string text;
        for (std::size_t c = 0; c < row.size(); ++c) {
            text += row[c].text;
            if (c + 1 < row.size())
                text.append(widths[c] - row[c].width + 2, ' ');
        }
        // Drops trailing spaces, such as those left by an empty last cell. On a row of nothing but
        // spaces, find_last_not_of gives npos, whose +1 wraps to 0 and empties the row.
        text.erase(text.find_last_not_of(' ') + 1);
        out << text << "\n";
    }
}

int listCommand(const std::vector<std::string>& arguments, const Console& console)
{
    expectNoArguments(arguments);
    const au::ComponentRegistry registry;
    // When nothing is found, the command prints where it looked and still succeeds.
    if (registry.components().empty()) {
        std::string searched;
        for (const auto& path : registry.searchPaths())
            searched += "\n  " + foundation::printable(path.string());
        console.out << "No effects installed. Searched:" << searched << "\n";
        return static_cast<int>(ExitCode::success);
    }
    // Where two bundles offer the same codes, the commands load the one the search finds first
    // (findInstalledEffect): say which, or a second install silently hides the first, or loses.
    const std::vector<au::ComponentManifest>& components = registry.components();
    std::vector<bool> used(components.size());
    // used[i] is true when no earlier component has an equal description, so the first of each set
    // of duplicates is marked used. Every pair is compared, so the work grows with the square of
    // the count.
    for (std::size_t i = 0; i < components.size(); ++i)
        used[i] = std::none_of(components.begin(), components.begin() + std::ptrdiff_t(i),
                               [&](const au::ComponentManifest& earlier) {
                                   return earlier.description == components[i].description;
                               });
    // The 'used' column appears only when some component is shadowed, so the usual table keeps
    // four columns.
    const bool repeated = std::find(used.begin(), used.end(), false) != used.end();
    std::vector<std::vector<std::string>> rows{{"codes", "name", "version", "bundle"}};
    if (repeated)
        rows.front().push_back("used");
    for (std::size_t i = 0; i < components.size(); ++i) {
        const au::ComponentManifest& component = components[i];
        rows.push_back({component.codesText(), component.name, component.versionText(), component.bundlePath.string()});
        if (repeated)
            rows.back().push_back(used[i] ? "yes" : "no, another copy is found first");
    }
    printTable(console.out, rows);
    if (repeated)
        console.out << "\nWhere two bundles offer the same effect, render, show, validate and params use the one "
                       "found\nfirst: in ZINDLE_COMPONENT_PATH, then in this program's tree, then in ~/.local.\n";
    return static_cast<int>(ExitCode::success);
}

int paramsCommand(const std::vector<std::string>& arguments, const Console& console)
{
    expectNoArguments(arguments);
    const au::ComponentRegistry registry;
    EffectInstance effect(findInstalledEffect(registry, zindleEffect));
    std::vector<std::vector<std::string>> rows{{"identifier", "name", "unit", "range", "default", "value strings"}};
    // The rows follow the order allParameters gives.
    for (const auto& parameter : effect.parameterTree().allParameters()) {
        const auto code = static_cast<std::size_t>(parameter->unit());
        // A code past the 27 names prints as its number, such as 'unit 30'. A parameter's own unit
        // name is added after it in parentheses.
        std::string unit = code < unitNames.size() ? unitNames[code] : "unit " + std::to_string(code);
        if (!parameter->unitName().empty())
            unit += " (" + parameter->unitName() + ")";
        // A fresh instance's value is the default.
        const au::AUValue value = parameter->value();
        // For a parameter with value strings, the default's string follows its number and all the
        // strings are joined with commas.
        std::string defaultText = numberText(value);
        std::string names;
        if (const auto& strings = parameter->valueStrings()) {
            defaultText += " (" + parameter->string(&value) + ")";
            for (const auto& name : *strings)
                names += (names.empty() ? "" : ", ") + name;
        }
        rows.push_back({parameter->identifier(), parameter->displayName(), unit,
                        numberText(parameter->minValue()) + " to " + numberText(parameter->maxValue()), defaultText,
                        names});
    }
    printTable(console.out, rows);
    return static_cast<int>(ExitCode::success);
}

int carrierCommand(const std::vector<std::string>& arguments, const Console& console)
{
    std::filesystem::path output;
    // The defaults are 4 s at 44100 Hz. Both options are range-checked before anything is made.
    double seconds = 4.0;
    int rate = 44100;
    ArgumentReader reader(arguments, "carrier");
    while (!reader.atEnd()) {
        if (auto path = reader.option("--output", "-o"))
            setOnce(output, *path, "carrier: the output");
        else if (auto length = reader.option("--seconds"))
            seconds = parseNumberOption<double>("--seconds", *length, 0.01, 600.0);
        else if (auto sampleRate = reader.option("--rate"))
            rate = parseNumberOption<int>("--rate", *sampleRate, 8000, 384000);
        else
            usageError("carrier takes no argument '" + reader.positional() + "'");
    }
    if (output.empty())
        usageError("carrier needs an output file: -o <out.wav>");

    // The chord's length is rounded to whole frames, so chord.seconds() may differ slightly from
    // the seconds asked for.
    CarrierChord chord(rate, seconds);
    // Opened first: an output that cannot be written is told before the chord is summed.
    AudioFileWriter writer(output, rate, chord.channelCount(), AudioFileWriter::SampleFormat::pcm16);
    {
        // Summed twice, through to find its level and then as it is written.
        ProgressBar bar(console.err, console.progress, 2 * chord.frames(), "generating");
        // findLevel reports up to chord.frames() frames summed, which fills the first half of the
        // bar.
        chord.findLevel([&](std::size_t summed) { bar.update(summed); });
        std::vector<float> block(8192);
        float* const channels[] = {block.data()};
        // Reads until read returns 0 at the chord's end. The bar's second half counts the frames
        // written on top of the first pass's frames.
        for (std::size_t written = 0; const std::size_t frames = chord.read(channels, block.size());) {
            writer.write(channels, frames);
            written += frames;
            bar.update(chord.frames() + written);
        }
    }
    // Runs after the bar's scope has closed, so the bar is gone before the file is committed and
    // the line below is printed.
    writer.commit();
    char text[64];
    // seconds() is frames over rate: 88200 frames at 44100 Hz prints '2.000 s at 44100 Hz'.
    std::snprintf(text, sizeof text, "%.3f s at %d Hz", chord.seconds(), rate);
    console.out << "Wrote the carrier chord to " << foundation::printable(output.string()) << " (" << text << ")\n";
    return static_cast<int>(ExitCode::success);
}

ShowOptions parseShowOptions(const std::vector<std::string>& arguments)
{
    // Shared by showCommand and checkShowArguments, so both accept the same arguments. A voice or
    // carrier that is not given stays an empty path.
    ShowOptions options;
    ArgumentReader reader(arguments, "show");
    while (!reader.atEnd()) {
        if (auto voice = reader.option("--voice"))
            setOnce(options.voice, *voice, "show: the voice file");
        else if (auto carrier = reader.option("--carrier"))
            setOnce(options.carrier, *carrier, "show: the carrier file");
        else if (auto setting = reader.option("--set"))
            options.settings.push_back(parseAssignment(*setting));
        else
            usageError("show takes no argument '" + reader.positional() + "'");
    }
    return options;
}

int showCommand(const std::vector<std::string>& arguments, const Console& console, const ShowWindow& showWindow)
{
    const ShowOptions options = parseShowOptions(arguments);
    // Arguments are parsed before this test, so a bad option is still reported as a usage error
    // when there is no window.
    if (!showWindow)
        throw HostError(ExitCode::failed, "show: this program has no window to show the effect in");

    ShowSession session(options);
    // start comes before the description, which says where the sound went as it started. std::endl
    // flushes, so the line shows before the window takes over.
    session.start();
    console.out << session.outputDescription() << std::endl;
    const int status = showWindow(session, console);
    // Stopped before inputFailure is read, so no call of the source is still running while it is
    // checked. A failure replaces the window's status with the input-file code.
    session.stop();
    // A file that could no longer be read played silence from then on: the show failed.
    if (const std::optional<std::string> failure = session.player().inputFailure())
        throw HostError(ExitCode::inputFile, *failure);
    return status;
}

int runCommand(const std::vector<std::string>& arguments, const Console& console, const ShowWindow& showWindow)
{
    if (arguments.empty())
        usageError("no command given (see '" + std::string(programName) + " help')");
    const std::string& command = arguments.front();
    // help, --help and -h all print help. Alone they print the full text, with one command that
    // command's help, and with '--help' or '-h' the help command's own. A third argument is
    // refused.
    if (command == "help" || command == "--help" || command == "-h") {
        if (arguments.size() > 2)
            usageError("help takes one command, got '" + arguments[2] + "'");
        const bool aboutHelp = arguments.size() == 2 && (arguments[1] == "--help" || arguments[1] == "-h");
        // 'help render' prints render's help, 'help -h' prints help's own, and an unknown name
        // throws from commandHelpText.
        console.out << (arguments.size() == 1 ? helpText() : commandHelpText(aboutHelp ? "help" : arguments[1]));
        return static_cast<int>(ExitCode::success);
    }
    if (command == "--version") {
        // '--version --help' throws HelpAsked for '--version', which has its own entry in
        // commandHelp.
        expectNoArguments(arguments);
        console.out << versionText() << "\n";
        return static_cast<int>(ExitCode::success);
    }
    if (command == "render")
        return renderCommand(arguments, console);
    if (command == "validate")
        return validateCommand(arguments, console);
    if (command == "list")
        return listCommand(arguments, console);
    if (command == "params")
        return paramsCommand(arguments, console);
    if (command == "carrier")
        return carrierCommand(arguments, console);
    if (command == "show")
        return showCommand(arguments, console, showWindow);
    // usageError never returns, so no status has to follow it.
    usageError("unknown command '" + command + "' (see '" + programName + " help')");
}

// Runs body (which returns an exit status) and turns what it throws into one: a help asked for
// is printed as `help <command>` prints it, a failure reported as one line. Nothing leaves: the
// help is printed by run, which catches in turn.
template <typename Body>
int reportingFailures(const Console& console, const Body& body)
{
    try {
        return body();
    } catch (const HelpAsked& asked) {
        // A help request reruns run as 'help <command>', which catches again, so a failure there
        // still ends as one reported line.
        return run({"help", asked.command}, console);
    } catch (const HostError& error) {
        // HostError is caught before std::exception so that its own exit code is kept; anything
        // else becomes the failed code.
        return report(console, error);
    } catch (const std::exception& error) {
        return report(console, HostError(ExitCode::failed, error.what()));
    } catch (...) {
        return report(console, HostError(ExitCode::failed, "an unexpected failure"));
    }
}

} // namespace

std::string helpText()
{
    std::string text = R"(Usage: zindle-host <command> [options]

Opens the installed Zindle effect (aufx voco Vart) the way a music program does and drives
it offline, or live in a window.

Commands ('zindle-host <command> --help' shows one alone):
)";
    // Every table entry is listed, '--version' included, each synopsis indented two spaces with
    // its text below it.
    for (const CommandHelp& command : commandHelp)
        text.append("  ").append(command.synopsis).append("\n").append(command.text);
    text += R"(
Effects are found in the directories of ZINDLE_COMPONENT_PATH (colon-separated), then in
lib/zindle/Components of the tree this program is in, then in ~/.local/lib/zindle/Components.

render and carrier print a progress bar on standard error when that is a terminal. A render
prints a summary on standard output: peak and RMS levels of the inputs and the output in
dBFS, the audio's length, the time taken and the real-time factor.

Exit status:
  0  success
  1  the effect did not pass validation, show cannot open a window or play, standard
     output cannot be written, or an unexpected failure
  2  bad command line: unknown command or option, unknown parameter, bad value, bad automation
  3  an input file is missing, unreadable, not audio, has more than two channels, or
     runs at a sample rate the effect does not run at (8 kHz to 768 kHz)
  4  the output cannot be written
  5  the effect is not installed, does not load, or fails to render
  An interrupted command, or one past its CPU-time limit, ends by that signal (the shell shows
  130 for Ctrl-C, 143 for SIGTERM, 152 for a CPU-time limit).
)";
    return text;
}

std::string versionText()
{
    // The product's version, as its bundle gives it to the effect and the application.
    const std::string version = foundation::Bundle::main().shortVersionString().toStdString();
    // An empty version string prints '(version unknown)' in its place.
    return std::string(programName) + " " + (version.empty() ? "(version unknown)" : version);
}

std::string commandHelpText(std::string_view command)
{
    for (const CommandHelp& help : commandHelp) {
        if (help.name == command)
            return "Usage: " + std::string(programName) + " " + std::string(help.synopsis) + "\n"
                   + std::string(help.text);
    }
    // An unknown name lists the commands without the '--version' entry: render, validate, list,
    // params, carrier, show, help.
    std::string names;
    for (const CommandHelp& help : commandHelp) {
        if (!help.name.starts_with('-'))
            names.append(names.empty() ? "" : ", ").append(help.name);
    }
    usageError("help: no command '" + std::string(command) + "' (the commands are " + names + ")");
}

int report(const Console& console, const HostError& error)
{
    // A failure may quote a bundle's path or an effect's exception.
    console.err << programName << ": " << foundation::printable(error.what()) << "\n";
    // The error's code becomes the exit status.
    return static_cast<int>(error.code());
}

std::optional<int> checkShowArguments(const std::vector<std::string>& arguments, const Console& console)
{
    // Parses the show arguments without opening anything. It returns nullopt when they parse, or
    // else the status reportingFailures gave. When '--help' is among them, show's help is printed
    // and its success status is returned, so the caller stops either way.
    bool good = false;
    const int status = reportingFailures(console, [&] {
        parseShowOptions(arguments);
        good = true;
        return static_cast<int>(ExitCode::success);
    });
    return good ? std::nullopt : std::optional<int>(status);
}

int run(const std::vector<std::string>& arguments, const Console& console, const ShowWindow& showWindow)
{
    // Each command line ends here as a status: whatever the command throws is printed and turned
    // into its code.
    return reportingFailures(console, [&] { return runCommand(arguments, console, showWindow); });
}

} // namespace zindlehost
