// Validation in a child process, against real effect libraries: the sound test effect and the
// product's own pass exactly as in process; effects that write NaN, crash, exit or hang are each
// reported, this process goes on, and no process of theirs is left.
#include "platform/audiounit/ValidationProcess.h"

#include "platform/audiounit/tests/ComponentTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>


namespace au {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// The directory of the misbehaving test bundles, fixed when the tests are built.
const std::filesystem::path misbehavingDir{ZINDLE_MISBEHAVING_COMPONENTS_DIR};

// The first component that the bundle Test_<name>.component declares.
ComponentManifest misbehaving(const std::string& name)
{
    return readComponentManifests(misbehavingDir / ("Test_" + name + ".component")).front();
}

ComponentManifest productEffect()
{
    return readComponentManifests(std::filesystem::path(ZINDLE_COMPONENTS_DIR) / "Zindle.component").front();
}

// Each line followed by '\n', as it should appear on the printed stream, so comparing with
// printed.str() shows that every line reached the stream, in order and with nothing else.
std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + '\n';
    return text;
}

TEST(ValidationProcessTest, ASoundEffectPassesAsItDoesInProcess)
{
    std::ostringstream ignored;
    // Two test components and the product's own effect, each validated both in a child process and
    // in this one; the lines must match exactly.
    for (const ComponentManifest& manifest : {test::testComponent("none"), test::testComponent("mainThreadFactory"),
                                              productEffect()}) {
        std::ostringstream printed;
        const ValidationReport child = validateInChildProcess(manifest, test::inChildProcess(), printed);
        const ValidationReport here = validateComponent(manifest, test::forced(), ignored);
        EXPECT_EQ(child.result, ValidationResult::passed) << joined(child.output);
        EXPECT_EQ(child.output, here.output) << manifest.name;
        EXPECT_EQ(printed.str(), joined(child.output)) << "each line reaches the stream";
    }
}

TEST(ValidationProcessTest, EachWayOfFailingIsReportedAndThisProcessGoesOn)
{
    // The bundle stays as it is, but its library now points at a file that is not there.
    ComponentManifest missingLibrary = test::testComponent("none");
    missingLibrary.libraryPath = missingLibrary.bundlePath / "Gone.so";
    // The limit for hangsAtExit comes from test support, working from crashesAtExit; its whole
    // seconds also appear in the expected timeout line.
    const std::chrono::seconds pastTheChecks = test::limitPastTheChecks(misbehaving("crashesAtExit"));
    // Only the effect that hangs is given a short limit: the others must end by themselves,
    // however loaded the machine.
    const struct {
        const char* what;
        ComponentManifest manifest;
        ValidationResult result;
        std::string failLine; // the start of one of its FAIL lines
        std::string verdict;
        // Every case runs with the child-process limit from test support unless it names its own;
        // "hangs" gives 1500 ms, which the validator shows as "1.5 s".
        std::chrono::milliseconds limit = test::inChildProcess().timeout;
    } cases[] = {
        {"writes NaN", test::testComponent("nan"), ValidationResult::failed,
         "FAIL  render 96000 Hz, 4096 frames: noise: output channel 0, frame 0 of call 1 is NaN", "Verdict: FAILED ("},
        {"has no library", missingLibrary, ValidationResult::failed, "FAIL  open: ", "Verdict: FAILED ("},
        {"crashes", misbehaving("crash"), ValidationResult::failed,
         "FAIL  process: the validator ended on signal 11 (Segmentation fault) before its verdict",
         "Verdict: Validation probably crashed"},
        {"exits", misbehaving("exit"), ValidationResult::failed,
         "FAIL  process: the validator exited with status 7 before its verdict", "Verdict: FAILED"},
        {"hangs", misbehaving("hang"), ValidationResult::timedOut,
         "FAIL  timeout: the validation did not finish within 1.5 s; the validator was stopped", "Verdict: TIMED OUT",
         1500ms},
        // The verdict counts only once the validator has ended by itself.
        {"crashes after its checks", misbehaving("crashesAtExit"), ValidationResult::failed,
         "FAIL  process: the validator crashed on signal 11 (Segmentation fault) after its checks", "Verdict: FAILED"},
        {"hangs after its checks", misbehaving("hangsAtExit"), ValidationResult::timedOut,
         "FAIL  timeout: the validator did not end within " + std::to_string(pastTheChecks.count())
             + " s after its checks; it was stopped",
         "Verdict: TIMED OUT", pastTheChecks},
    };
    for (const auto& c : cases) {
        std::ostringstream printed;
        // Options left at their defaults apart from the time limit.
        ChildValidationOptions options;
        options.timeout = c.limit;
        const ValidationReport report = validateInChildProcess(c.manifest, options, printed);
        EXPECT_EQ(report.result, c.result) << c.what << "\n" << joined(report.output);
        // A heading and a verdict at the least; the assertion also makes front() and back() safe
        // for the lines below.
        ASSERT_GE(report.output.size(), 2u) << c.what;
        EXPECT_THAT(report.output.front(), StartsWith("Validating \"")) << c.what << ": the lines before the end come";
        EXPECT_TRUE(std::any_of(report.output.begin(), report.output.end(),
                                [&](const std::string& line) { return line.starts_with(c.failLine); }))
            << c.what << "\n" << joined(report.output);
        EXPECT_THAT(report.output.back(), StartsWith(c.verdict)) << c.what;
        // However the validator ended, just one "Verdict: " line is written, and it is the last
        // line.
        EXPECT_EQ(std::count_if(report.output.begin(), report.output.end(),
                                [](const std::string& line) { return line.starts_with("Verdict: "); }),
                  1)
            << c.what << ": one verdict\n" << joined(report.output);
        EXPECT_EQ(printed.str(), joined(report.output)) << c.what;
    }
}

TEST(ValidationProcessTest, AHungEffectLeavesNoProcessBehind)
{
    QTemporaryDir directory;
    const std::string pidFile = directory.filePath("pids").toStdString();
    // The hang effect reads this variable and writes its own process id and then its helper's to
    // the file named; the scoped setting is undone when the test ends.
    const test::ScopedEnvironment environment("ZINDLE_TEST_PID_FILE", pidFile);
    ChildValidationOptions quick;
    quick.timeout = 1s;
    std::ostringstream printed;
    EXPECT_EQ(validateInChildProcess(misbehaving("hang"), quick, printed).result, ValidationResult::timedOut);

    std::ifstream pids(pidFile);
    pid_t child = 0;
    pid_t helper = 0;
    // The validator's id is read first and then the helper's, in the order the file holds them.
    ASSERT_TRUE(pids >> child >> helper) << "the effect wrote its process ids";
    EXPECT_TRUE(test::processGone(child)) << "the validator was ended and reaped";
    // The helper can outlive the validator for a moment, so it gets up to 5 s, scaled for slow
    // builds, to go.
    EXPECT_TRUE(test::runEventsUntil([&] { return test::processGone(helper); }, testing_support::scaledForBuild(5s)))
        << "the effect's own helper process went too";
}

TEST(ValidationProcessTest, WithResultsTheHandlerComesOnceFromAnotherThread)
{
    struct Calls {
        std::mutex mutex;
        std::vector<std::pair<ValidationResult, std::vector<std::string>>> seen;
        std::thread::id thread;
    };
    // The handler holds shared ownership of the record, so the record lives as long as any copy of
    // the handler does.
    auto calls = std::make_shared<Calls>();
    auto handler = [calls](ValidationResult result, std::optional<ValidationResults> results) {
        const std::lock_guard lock(calls->mutex);
        calls->thread = std::this_thread::get_id();
        // The report lines come under validationOutputKey as a std::vector<std::string>.
        calls->seen.emplace_back(result, std::any_cast<std::vector<std::string>>(results->at(validationOutputKey)));
    };
    auto count = [calls] {
        const std::lock_guard lock(calls->mutex);
        return calls->seen.size();
    };

    // The call answers ok once the validator has started; the crash is reported later, through the
    // handler.
    EXPECT_EQ(validateInChildProcessWithResults(misbehaving("crash"), test::inChildProcess(), handler), status::ok);
    ASSERT_TRUE(test::runEventsUntil([&] { return count() == 1; }, testing_support::scaledForBuild(10s)));
    // 100 ms more, so that a second call, had there been one, would be counted.
    std::this_thread::sleep_for(100ms);
    const std::lock_guard lock(calls->mutex);
    ASSERT_EQ(calls->seen.size(), 1u);
    EXPECT_EQ(calls->seen[0].first, ValidationResult::failed);
    EXPECT_EQ(calls->seen[0].second.back(), "Verdict: Validation probably crashed");
    // The handler ran on a thread other than the test's.
    EXPECT_NE(calls->thread, std::this_thread::get_id());
}

TEST(ValidationProcessTest, AValidatorThatCannotStartIsSaidSo)
{
    // A program path that cannot be run, so the validator never starts.
    ChildValidationOptions nowhere;
    nowhere.validatorProgram = "/nonexistent/zindle-validator";
    std::ostringstream printed;
    const ValidationReport report = validateInChildProcess(test::testComponent("none"), nowhere, printed);
    EXPECT_EQ(report.result, ValidationResult::failed);
    // The report is just two lines: the reason, with the system's error text, and a verdict with
    // no count.
    EXPECT_THAT(report.output, ElementsAre("FAIL  process: cannot start the validator /nonexistent/zindle-validator: "
                                           "No such file or directory",
                                           "Verdict: FAILED"));

    // Its path is the caller's, as it stands on the disk: shown printable, as every report line.
    ChildValidationOptions hostile;
    hostile.validatorProgram = "/nonexistent/\x1b]0;t\x07\xe2\x80\xae/zindle-validator";
    std::ostringstream hostilePrinted;
    const ValidationReport hostileReport = validateInChildProcess(test::testComponent("none"), hostile, hostilePrinted);
    EXPECT_EQ(hostileReport.output.front(), "FAIL  process: cannot start the validator "
                                            "/nonexistent/\\x1b]0;t\\x07\\u202e/zindle-validator: "
                                            "No such file or directory");
    // No raw escape byte reaches the printed stream.
    EXPECT_EQ(hostilePrinted.str().find('\x1b'), std::string::npos);

    // With no validator to start, the call answers validatorUnavailable and the handler must never
    // be called; 100 ms later the count is still 0.
    std::atomic<int> called{0};
    EXPECT_EQ(validateInChildProcessWithResults(test::testComponent("none"), nowhere,
                                                [&](ValidationResult, std::optional<ValidationResults>) { ++called; }),
              status::validatorUnavailable);
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(called, 0);
}

} // namespace
} // namespace au
