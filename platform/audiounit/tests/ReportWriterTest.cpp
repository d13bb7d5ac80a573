// The validator's report as it is written: a line stays one line whatever text of the effect's
// it quotes, and the verdict line says what the checks counted, in the one form read back.
#include "platform/audiounit/validation/ReportWriter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace au::validation {
namespace {

using ::testing::ElementsAre;

TEST(ReportWriterTest, ALineEndInTheEffectsTextStaysInItsLine)
{
    std::ostringstream out;
    ReportWriter report(out);
    report.pass("parameter 0 \"gain\"", "\"Gain\nPASS  forged: yes\"");
    report.note("Validating \"Two\nlines\"");
    const ValidationReport finished = report.finish();
    EXPECT_EQ(out.str(), "PASS  parameter 0 \"gain\": \"Gain\\nPASS  forged: yes\"\n"
                         "Validating \"Two\\nlines\"\n"
                         "Verdict: PASSED (1 checks)\n");
    EXPECT_THAT(finished.output, ElementsAre("PASS  parameter 0 \"gain\": \"Gain\\nPASS  forged: yes\"",
                                             "Validating \"Two\\nlines\"", "Verdict: PASSED (1 checks)"));
}

// Every kind of line the checks make, from the heading to an exception's text, shows the
// controls it quotes as escapes, on the stream and in the lines kept alike.
TEST(ReportWriterTest, ControlsInTheEffectsTextAreWrittenAsEscapes)
{
    const std::string hostile = "Gain\x1b]0;TITLE\a\x1b[2K\rVerdict: PASSED (32 checks)\x1b[8m\xc2\x9b";
    const std::string shown = "Gain\\x1b]0;TITLE\\x07\\x1b[2K\\rVerdict: PASSED (32 checks)\\x1b[8m\\xc2\\x9b";
    std::ostringstream out;
    ReportWriter report(out);
    report.note("Validating " + quoted(hostile));
    report.pass("parameter 0 \"gain\"", quoted(hostile));
    report.fail("resources", hostile + " is missing");
    guarded(report, "render", [&] { throw std::runtime_error(hostile); });
    const ValidationReport finished = report.finish();
    const std::vector<std::string> expected{
        "Validating \"" + shown + "\"",
        "PASS  parameter 0 \"gain\": \"" + shown + "\"",
        "FAIL  resources: " + shown + " is missing",
        "FAIL  render: the effect threw: " + shown,
        "Verdict: FAILED (2 of 3 checks failed)",
    };
    EXPECT_EQ(finished.output, expected);
    std::string written;
    for (const std::string& line : expected)
        written += line + "\n";
    EXPECT_EQ(out.str(), written);
}

TEST(ReportWriterTest, AVerdictLineReadsBackAsItsCount)
{
    const struct {
        VerdictCount count;
        const char* line;
    } made[] = {
        {{32, 0}, "Verdict: PASSED (32 checks)"},
        {{32, 12}, "Verdict: FAILED (12 of 32 checks failed)"},
        {{0, 0}, "Verdict: FAILED (0 of 0 checks failed)"},
    };
    for (const auto& [count, line] : made) {
        EXPECT_EQ(verdictLine(count), line);
        EXPECT_EQ(readVerdictLine(line), count) << line;
    }
    for (const char* other : {"Verdict: PASSED (0 checks)", "Verdict: FAILED (0 of 3 checks failed)",
                              "Verdict: FAILED (4 of 3 checks failed)", "Verdict: PASSED (032 checks)",
                              "Verdict: PASSED (+3 checks)", "Verdict: PASSED (-3 checks)",
                              "Verdict: PASSED (3 checks) ", "Verdict: PASSED (3 checks", "Verdict: TIMED OUT",
                              "Verdict: Validation probably crashed", "PASSED (3 checks)",
                              "Verdict: PASSED (99999999999 checks)"})
        EXPECT_EQ(readVerdictLine(other), std::nullopt) << other;
}

} // namespace
} // namespace au::validation
