// Names that an effect or its bundle chooses, with terminal controls in them, through the real
// program: list, params, validate and their failures show them as visible escapes, so that none
// sets the terminal's title, clears it, hides lines or splits a row, and the verdict shown is the
// real one.
#include "PluginTestSupport.h"

#include "tools/zindle-host/CarrierGenerator.h"

#include "platform/audiounit/tests/ComponentTestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zindlehost {
namespace {

using test::linesOf;
using ::testing::HasSubstr;

// A folder whose name holds a line end, with the effect's bundle named to turn the text red and
// one whose Info.json cannot be read, named to make the text blink.
const std::string folderName = "folder\nwith a line end";
const std::string bundleName = "Evil\x1b[31mRed.component";
const std::string brokenBundleName = "Broken\x1b[5m.component";

class HostileNames : public ::testing::Test {
protected:
    // Installs the test effect whose parameters' names and texts hold controls (and which writes
    // NaN) under the product's codes, named name, in a bundle of that name, so that every command
    // picks it.
    void install(const std::string& name, const std::string& bundleFolder = bundleName)
    {
        const std::filesystem::path bundle = components() / bundleFolder;
        std::filesystem::create_directories(bundle);
        const std::string library = "Test_hostileTexts.so";
        std::filesystem::copy_file(std::filesystem::path(ZINDLE_MISBEHAVING_COMPONENTS_DIR)
                                       / "Test_hostileTexts.component" / library,
                                   bundle / library);
        const QJsonObject entry{{"type", "aufx"}, {"subtype", "voco"}, {"manufacturer", "Vart"},
                                {"name", QString::fromStdString(name)}, {"version", 65536},
                                {"library", QString::fromStdString(library)}};
        const QJsonObject manifest{{"CFBundleIdentifier", "com.example.hostile"},
                                   {"CFBundleShortVersionString", "3.1.4"},
                                   {"AudioComponents", QJsonArray{entry}}};
        au::test::writeFile(bundle / "Info.json", QJsonDocument(manifest).toJson().toStdString());
        au::test::writeFile(components() / brokenBundleName / "Info.json", "{");
    }

    test::CommandResult run(const std::vector<std::string>& arguments)
    {
        return test::runProgram(arguments, directory, {"ZINDLE_COMPONENT_PATH=" + components().string()});
    }

    std::filesystem::path components() const { return directory / folderName; }
    // The folder's path as the program shows it, its line end escaped; a slash at its end.
    std::string shownComponents() const { return (directory.path() / "").string() + "folder\\nwith a line end/"; }

    test::TempDirectory directory;
};

// Where text holds a byte that is not printable ASCII (the fixtures' names are ASCII but for
// their controls) other than a line end or a tab, and which: "" when there is none.
std::string firstUnprintableByte(const std::string& text)
{
    const auto found = std::find_if(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<std::uint8_t>(c);
        return (byte < 0x20 || byte > 0x7e) && c != '\n' && c != '\t';
    });
    if (found == text.end())
        return "";
    const auto at = std::size_t(found - text.begin());
    return "byte " + std::to_string(static_cast<std::uint8_t>(*found)) + " at " + std::to_string(at) + " after \""
           + text.substr(at < 60 ? 0 : at - 60, std::min<std::size_t>(at, 60)) + "\"";
}

// The line of lines that starts with start, or none.
std::optional<std::string> lineStarting(const std::vector<std::string>& lines, const std::string& start)
{
    const auto found = std::find_if(lines.begin(), lines.end(),
                                    [&](const std::string& line) { return line.starts_with(start); });
    return found == lines.end() ? std::nullopt : std::optional(*found);
}

// list and params give a bundle or a parameter one row, whatever its names hold.
TEST_F(HostileNames, ListAndParamsShowNamesAsEscapesOneRowEach)
{
    install("Evil\x1b]0;TITLE\a\x1b[2J\r");
    const std::string controls = "\\x1b]0;TITLE\\x07\\x1b[2K\\r";
    const struct {
        const char* command;
        std::string rowStart;
        std::vector<std::string> inRow; // in this order, after rowStart
    } cases[] = {
        {"list",
         "aufx voco Vart  Evil\\x1b]0;TITLE\\x07\\x1b[2J\\r",
         // The bundle column is as wide as the longest path any search folder holds.
         {"  1.0.0  ", shownComponents() + "Evil\\x1b[31mRed.component  ", "yes"}},
        {"params",
         "gain        Gain" + controls + "PASS  Gain: sound\\x1b[8m",
         {"  decibels (dB" + controls + "PASS  dB: sound\\x1b[8m)  -60 to 6  0"}},
        {"params",
         "colour      Colour" + controls + "PASS  Colour: sound\\x1b[8m",
         {"  0 (Clean)  Clean, Warm" + controls + "PASS  Warm: sound\\x1b[8m, Warm" + controls
          + "PASS  Warm: sound\\x1b[8m"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        const test::CommandResult result = run({c.command});
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(firstUnprintableByte(result.out), "") << result.out;
        EXPECT_EQ(firstUnprintableByte(result.err), "") << result.err;
        EXPECT_THAT(result.err,
                    HasSubstr("warning: component bundle " + shownComponents() + "Broken\\x1b[5m.component: "));
        const std::optional<std::string> row = lineStarting(linesOf(result.out), c.rowStart);
        EXPECT_TRUE(row) << "no row starts \"" << c.rowStart << "\":\n" << result.out;
        for (std::size_t at = c.rowStart.size(); const std::string& text : c.inRow) {
            at = row ? row->find(text, at) : std::string::npos;
            if (at == std::string::npos) {
                ADD_FAILURE() << "no \"" << text << "\" in its row";
                break;
            }
        }
    }
    // One row a parameter, below the heading.
    EXPECT_EQ(linesOf(run({"params"}).out).size(), 3u);
}

// The columns a terminal gives the characters of the names below: one each for ASCII, and these.
constexpr std::pair<std::string_view, std::size_t> wideAndCombining[] = {{"音", 2}, {"声", 2}, {"\u0301", 0}};

std::size_t columnsOf(std::string_view text)
{
    std::size_t columns = 0;
    while (!text.empty()) {
        const auto known = std::find_if(std::begin(wideAndCombining), std::end(wideAndCombining),
                                        [&](const auto& character) { return text.starts_with(character.first); });
        if (known != std::end(wideAndCombining)) {
            columns += known->second;
            text.remove_prefix(known->first.size());
            continue;
        }
        EXPECT_LT(static_cast<std::uint8_t>(text.front()), 0x80) << "a character the table does not know: " << text;
        ++columns;
        text.remove_prefix(1);
    }
    return columns;
}

// The column where each cell of a table's row starts: cells lie two spaces or more apart, and
// hold no two spaces in a row themselves.
std::vector<std::size_t> cellColumns(const std::string& row)
{
    std::vector<std::size_t> columns{0};
    for (std::size_t at = row.find("  "); at != std::string::npos; at = row.find("  ", at)) {
        at = row.find_first_not_of(' ', at);
        if (at == std::string::npos)
            break;
        columns.push_back(columnsOf(std::string_view(row).substr(0, at)));
    }
    return columns;
}

// A name that turns the rest of its row around (U+202E) shows the mark as an escape, and one of
// wide (East Asian) or combining characters keeps the columns of list's table in line, each cell
// under its heading as a terminal shows them.
TEST_F(HostileNames, ListShowsDirectionMarksAsEscapesAndAlignsWideNames)
{
    install("音声 Vo\u0301ix\u202eEvil", "音声\u202eEvil.component");
    const test::CommandResult result = run({"list"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out.find("\u202e"), std::string::npos) << result.out;

    std::vector<std::string> table = linesOf(result.out);
    table.erase(std::find(table.begin(), table.end(), std::string()), table.end()); // the note below it
    ASSERT_GE(table.size(), 3u) << result.out;
    const std::optional<std::string> row = lineStarting(table, "aufx voco Vart  音声 Vo\u0301ix\\u202eEvil  ");
    ASSERT_TRUE(row) << result.out;
    EXPECT_THAT(*row, HasSubstr(shownComponents() + "音声\\u202eEvil.component  "));
    const std::vector<std::size_t> headings = cellColumns(table.front());
    EXPECT_EQ(headings.size(), 5u) << "codes, name, version, bundle, used: " << table.front();
    for (const std::string& line : table)
        EXPECT_EQ(cellColumns(line), headings) << line << "\nunder\n" << table.front();
}

// A render's summary, and carrier's line, name their files as escapes: none sets the terminal's
// title, clears it, rewrites a line or turns one around.
TEST_F(HostileNames, RenderAndCarrierShowTheirPathsAsEscapes)
{
    const auto voice = directory.writeAudio("voice\x1b]0;title\a.wav", makeCarrierChord(22050, 0.2));
    const auto carrier = directory.writeAudio("carrier\x1b[2J\r.wav", makeCarrierChord(22050, 0.1));
    const auto output = directory / "out\n\u202evaw.wav";
    const test::CommandResult result =
        test::runProgram({"render", voice.string(), carrier.string(), "-o", output.string()}, directory);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(firstUnprintableByte(result.out), "") << result.out;
    const std::string folder = directory.path().string() + "/";
    const std::vector<std::string> lines = linesOf(result.out);
    ASSERT_GE(lines.size(), 4u) << result.out;
    EXPECT_EQ(lines[0], "Rendered " + folder + "out\\n\\u202evaw.wav");
    const struct {
        std::string label;
        std::string shown;
    } rows[] = {{"  voice ", "voice\\x1b]0;title\\x07.wav"},
                {"  carrier ", "carrier\\x1b[2J\\r.wav"},
                {"  output ", "out\\n\\u202evaw.wav"}};
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_TRUE(lines[i + 1].starts_with(rows[i].label)) << lines[i + 1];
        EXPECT_TRUE(lines[i + 1].ends_with("   " + folder + rows[i].shown)) << lines[i + 1];
    }

    const test::CommandResult written =
        test::runProgram({"carrier", "-o", output.string(), "--seconds", "0.1"}, directory);
    EXPECT_EQ(written.exitCode, 0) << written.err;
    EXPECT_EQ(written.out, "Wrote the carrier chord to " + folder + "out\\n\\u202evaw.wav (0.100 s at 44100 Hz)\n");
}

// The report names the effect, its bundle, its parameters and its faults as escapes: a name that
// poses as a passing verdict and hides what follows shows as text in the heading, and the one
// verdict line is the real, failed one.
TEST_F(HostileNames, ValidateShowsEveryNameAsEscapesAndTheRealVerdict)
{
    install("Fixture\"\x1b]2;all good\a\x1b"
            "E\x1b[2K Verdict: PASSED (32 checks)\x1b[8m");
    const test::CommandResult result = run({"validate", "--timeout", au::test::inChildProcessTimeoutOption()});
    EXPECT_EQ(result.exitCode, 1) << result.out << result.err;
    EXPECT_EQ(firstUnprintableByte(result.out), "") << result.out;
    EXPECT_EQ(firstUnprintableByte(result.err), "") << result.err;

    const std::vector<std::string> lines = linesOf(result.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_THAT(lines.front(), ::testing::StartsWith("Validating \"Fixture\"\\x1b]2;all good\\x07\\x1bE\\x1b[2K "
                                                     "Verdict: PASSED (32 checks)\\x1b[8m\" (aufx voco Vart)"));
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.starts_with("Verdict: "); }),
              1)
        << result.out;
    // The NaN of 12 render checks, the 3 bypass checks it fails, the resource fault and the value
    // text that reads back as another value.
    EXPECT_EQ(lines.back(), "Verdict: FAILED (17 of 38 checks failed)") << result.out;
    for (const std::string& text : {
             "\nBundle " + shownComponents() + "Evil\\x1b[31mRed.component\n",
             std::string("\nFAIL  resources: Fonts/Test.ttf\\x1b]0;TITLE\\x07\\x1b[2K\\rPASS  Fonts/Test.ttf: "
                         "sound\\x1b[8m is missing\n"),
             std::string(": \"Gain\\x1b]0;TITLE\\x07\\x1b[2K\\rPASS  Gain: sound\\x1b[8m\", -60 to 6 "
                         "dB\\x1b]0;TITLE\\x07\\x1b[2K\\rPASS  dB: sound\\x1b[8m, value 0"),
             std::string(" -> \"Warm\\x1b]0;TITLE\\x07\\x1b[2K\\rPASS  Warm: sound\\x1b[8m\" -> 1, another value"),
         })
        EXPECT_THAT(result.out, HasSubstr(text));
}

// A failure that names the effect and its bundle says so in one line of escapes.
TEST_F(HostileNames, AFailureNamesTheEffectAndItsBundleAsEscapes)
{
    install("Evil\x1b[2J\r");
    std::filesystem::remove(components() / bundleName / "Test_hostileTexts.so");
    for (const char* command : {"params", "validate"}) {
        SCOPED_TRACE(command);
        const test::CommandResult result = run({command});
        EXPECT_EQ(result.exitCode, 5) << result.err;
        EXPECT_EQ(firstUnprintableByte(result.err), "") << result.err;
        EXPECT_TRUE(result.err.ends_with("\nzindle-host: component \"Evil\\x1b[2J\\r\" (aufx voco Vart) cannot be "
                                         "loaded: its library " + shownComponents()
                                         + "Evil\\x1b[31mRed.component/Test_hostileTexts.so does not exist\n"))
            << result.err;
    }
}

// A report line with controls that an effect which found the run's secret could forge, even one
// posing as the verdict, shows as escapes too. A stand-in validator beside a copy of the program
// writes what such an effect would.
TEST_F(HostileNames, ValidateShowsAForgedLinesControlsAsEscapes)
{
    install("An effect");
    const std::filesystem::path program = directory / "program" / "zindle-host";
    std::filesystem::create_directories(program.parent_path());
    std::filesystem::copy_file(ZINDLE_HOST_PROGRAM, program);
    const struct {
        std::vector<std::string> messages; // each after the secret; printf's %b escapes
        int exitCode;
        std::string shown;
    } cases[] = {
        {{"L PASS  open: \\033]0;TITLE\\007\\033[2K\\rsound", "L Verdict: PASSED (1 checks)", "R 1"},
         0,
         "PASS  open: \\x1b]0;TITLE\\x07\\x1b[2K\\rsound\nVerdict: PASSED (1 checks)\n"},
        {{"L PASS  open: sound", "L Verdict: PASSED (1 checks)\\033[8m", "R 1"},
         1,
         "PASS  open: sound\nFAIL  process: the verdict line cannot be read: Verdict: PASSED (1 checks)\\x1b[8m\n"
         "Verdict: FAILED\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.messages[1]);
        std::string words;
        for (const std::string& message : c.messages)
            words += " '" + message + "'";
        const std::filesystem::path validator = program.parent_path() / "zindle-validator";
        au::test::writeFile(validator, "#!/bin/sh\nread secret\nfor message in" + words
                                           + "; do printf '%s %b\\n' \"$secret\" \"$message\"; done >&3\n");
        std::filesystem::permissions(validator, std::filesystem::perms::owner_all);
        const test::CommandResult result =
            test::runProgram({"validate", "--timeout", au::test::inChildProcessTimeoutOption()}, directory,
                             {"ZINDLE_COMPONENT_PATH=" + components().string()}, program);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.out << result.err;
        EXPECT_EQ(firstUnprintableByte(result.out), "") << result.out;
        EXPECT_TRUE(result.out.ends_with(c.shown)) << result.out;
    }
}

} // namespace
} // namespace zindlehost
