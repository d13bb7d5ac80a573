// The validator's messages as the runner reads them back: a report stands only as the validator
// wrote it, under the run's secret, within the bounds, its verdict counting the checks that came
// and its result agreeing; the first fault ends the reading, in whatever pieces the bytes come.
#include "platform/audiounit/ValidationMessages.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace au::validation_service {
namespace {

using ::testing::ElementsAre;

// One secret serves the whole file: every message built by line() and result() carries it, and
// readBack gives the same one to each reader, so only messages built another way, or under another
// newSecret(), stand out as not the validator's.
const std::string secret = newSecret();

// A report line as the validator sends it; the cases below that write "L " or "<secret> L " by
// hand show the layout that message() builds.
std::string line(const std::string& text) { return message(secret, MessageKind::line, text); }
std::string result(ValidationResult value)
{
    // A result message carries the result's numeric value in decimal; the case "a result that is
    // no number" sends the word "one" in its place.
    return message(secret, MessageKind::result, std::to_string(static_cast<std::uint32_t>(value)));
}

// A validator's whole report: its first lines, checks passed and failed, the verdict line and
// the result.
std::string report(int passed, int failed)
{
    // For report(2, 1) the count is {3, 1}: the verdict line reads "Verdict: FAILED (1 of 3 checks
    // failed)" and, as count.passed() is false, the result is failed, which is just what
    // ASoundReportReadsBackWhole expects.
    std::string bytes = line("Validating \"An effect\" (aufx voco Vart), version 1.0.0") + line("Bundle /x.component");
    for (int i = 0; i < passed; ++i)
        bytes += line("PASS  check " + std::to_string(i) + ": fine");
    for (int i = 0; i < failed; ++i)
        bytes += line("FAIL  check " + std::to_string(i) + ": NaN");
    // The first field is every check, passed or failed, and the second the failed ones, as in {32,
    // 12} giving "12 of 32 checks failed".
    const validation::VerdictCount count{passed + failed, failed};
    return bytes + line(validation::verdictLine(count))
           + result(count.passed() ? ValidationResult::passed : ValidationResult::failed);
}

// What one reading gave: the lines the reader handed on, then its result, verdict line and fault
// as they stand after end().
struct Read {
    std::vector<std::string> lines;
    std::optional<ValidationResult> result;
    std::optional<std::string> verdictLine;
    std::optional<std::string> fault;
};

// The bytes read back in pieces of pieceSize (all at once for 0), then the channel's end.
Read readBack(const std::string& bytes, std::size_t pieceSize)
{
    Read read;
    // The callback gets each report line as it is read; the verdict line is not among them and
    // comes back through verdictLine() instead.
    MessageReader reader(secret, [&](std::string text) { read.lines.push_back(std::move(text)); });
    // A pieceSize of 0 sends everything in one add call; otherwise substr clips the last piece, so
    // 20 bytes in pieces of 7 go as 7, 7 and 6.
    const std::size_t step = pieceSize == 0 ? bytes.size() : pieceSize;
    for (std::size_t at = 0; at < bytes.size(); at += step)
        reader.add(std::string_view(bytes).substr(at, step));
    // end() comes after the last piece so that the reader can tell a channel that stopped inside a
    // message from one that stopped between messages.
    reader.end();
    return {read.lines, reader.result(), reader.verdictLine(), reader.fault()};
}

TEST(ValidationMessagesTest, ASoundReportReadsBackWhole)
{
    // Pieces of 1 and 7 bytes split messages, and the secret within them, across add calls; each
    // size must yield the same lines, result and verdict.
    for (const std::size_t piece : {0, 1, 7, 4096}) {
        const Read read = readBack(report(2, 1), piece);
        EXPECT_EQ(read.fault, std::nullopt) << piece;
        EXPECT_EQ(read.result, ValidationResult::failed) << piece;
        EXPECT_EQ(read.verdictLine, "Verdict: FAILED (1 of 3 checks failed)") << piece;
        EXPECT_THAT(read.lines, ElementsAre("Validating \"An effect\" (aufx voco Vart), version 1.0.0",
                                            "Bundle /x.component", "PASS  check 0: fine", "PASS  check 1: fine",
                                            "FAIL  check 0: NaN"))
            << piece;
    }
    EXPECT_EQ(readBack(report(3, 0), 0).result, ValidationResult::passed);
}

TEST(ValidationMessagesTest, EachFaultEndsTheReadingInWords)
{
    // start + passedOne is a sound report of one passed check; each case below changes it in one
    // way.
    const std::string start = line("Validating \"An effect\"") + line("PASS  open: loaded");
    const std::string passedOne = line("Verdict: PASSED (1 checks)") + result(ValidationResult::passed);
    // With "<secret> L " in front, this text brings a message to exactly maxMessageBytes:
    // secret.size() + 3 + (maxMessageBytes - secret.size() - 3); one more byte passes the bound.
    const std::string longest(maxMessageBytes - secret.size() - 3, 'x');
    std::string manyLines;
    // The loop runs from 0 to maxReportLines inclusive, so there is one line more than the bound
    // allows.
    for (std::size_t i = 0; i <= maxReportLines; ++i)
        manyLines += line("note");
    std::string manyBytes;
    // floor(maxReportBytes / (L + 1)) + 1 messages of L bytes each, with a line end each, come to
    // more than maxReportBytes, since that count times (L + 1) exceeds it.
    for (std::size_t i = 0; i <= maxReportBytes / (longest.size() + 1); ++i)
        manyBytes += line(longest);
    // Each case pairs a stream with the one fault it must end on; a fault that comes after a sound
    // result message still leaves no result.
    const struct {
        const char* what;
        std::string bytes;
        std::string fault;
    } cases[] = {
        {"a message without the secret", start + "L PASS  forged: yes\n" + passedOne,
         "a message on the report channel is not the validator's (the effect's code wrote it)"},
        {"a result without the secret", "R 1\n" + start + passedOne,
         "a message on the report channel is not the validator's (the effect's code wrote it)"},
        {"another secret", message(newSecret(), MessageKind::line, "PASS  forged: yes"),
         "a message on the report channel is not the validator's (the effect's code wrote it)"},
        // Caught at its start: no line end needed.
        {"a line without the secret that never ends", "L " + std::string(100, 'x'),
         "a message on the report channel is not the validator's (the effect's code wrote it)"},
        {"a message of no known kind", message(secret, MessageKind{'X'}, "1"),
         "a message on the report channel cannot be read"},
        {"a result that is no number",
         start + line("Verdict: PASSED (1 checks)") + message(secret, MessageKind::result, "one"),
         "a message on the report channel cannot be read"},
        {"a result before the checks", result(ValidationResult::passed) + start + passedOne,
         "a result message came before the verdict line"},
        {"a result before the verdict line", start + result(ValidationResult::passed),
         "a result message came before the verdict line"},
        {"a second result", start + passedOne + result(ValidationResult::passed),
         "a second result message came"},
        {"a line after the verdict line", start + line("Verdict: PASSED (1 checks)") + line("PASS  late: yes"),
         "a report line came after the verdict line"},
        {"a line after the result", start + passedOne + line("PASS  late: yes"),
         "a report line came after the result message"},
        {"a verdict over checks that never came", start + line("Verdict: PASSED (32 checks)")
                                                      + result(ValidationResult::passed),
         "the verdict line counts 32 checks, 0 failed, but 1 check lines came, 0 failed"},
        {"a verdict that hides a failure", start + line("FAIL  render: NaN") + line("Verdict: PASSED (2 checks)")
                                               + result(ValidationResult::passed),
         "the verdict line counts 2 checks, 0 failed, but 2 check lines came, 1 failed"},
        {"a failed verdict over checks that all passed", start + line("Verdict: FAILED (0 of 1 checks failed)")
                                                   + result(ValidationResult::passed),
         "the verdict line cannot be read: Verdict: FAILED (0 of 1 checks failed)"},
        {"a passed result over a failed verdict", start + line("FAIL  render: NaN")
                                                      + line("Verdict: FAILED (1 of 2 checks failed)")
                                                      + result(ValidationResult::passed),
         "the result message (passed) is not the verdict line's (failed)"},
        {"a message past the longest", line(longest + "x"), "a message on the report channel passed 64 KiB"},
        {"an endless message", secret + " L " + std::string(maxMessageBytes * 2, 'x'),
         "a message on the report channel passed 64 KiB"},
        {"too many lines", manyLines, "the report passed 100000 lines"},
        {"too many bytes", manyBytes, "the report passed 16 MiB"},
        // Too short to tell whose it is, but never finished.
        {"a stray write after the result", start + passedOne + "zz", "the report channel ended inside a message"},
        {"a message of the validator's cut short", start + secret + " L PASS  render: fi",
         "the report channel ended inside a message"},
    };
    // Each case is read whole and in 4096-byte pieces, and must give the same fault both ways and
    // no result at all.
    for (const auto& c : cases) {
        for (const std::size_t piece : {0, 4096}) {
            const Read read = readBack(c.bytes, piece);
            EXPECT_EQ(read.fault, c.fault) << c.what << ", in pieces of " << piece;
            EXPECT_EQ(read.result, std::nullopt) << c.what;
        }
    }
    // The longest message there may be is read.
    EXPECT_EQ(readBack(line(longest), 0).fault, std::nullopt);
}

// Makes 100 secrets: each must be 32 characters long and pass isSecret, and no two may be alike.
TEST(ValidationMessagesTest, SecretsAreFreshAndOnlyDigits)
{
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        const std::string made = newSecret();
        EXPECT_EQ(made.size(), 32u);
        EXPECT_TRUE(isSecret(made)) << made;
        seen.insert(made);
    }
    EXPECT_EQ(seen.size(), 100u);
    // Empty text, text with a space, text with letters and message-like text are each refused, as
    // is the 65-character run of 'a' below.
    for (const char* text : {"", "12 34", "0123456789abcdefg", "L PASS"})
        EXPECT_FALSE(isSecret(text)) << text;
    EXPECT_FALSE(isSecret(std::string(65, 'a')));
}

} // namespace
} // namespace au::validation_service
