// Effects that turn on their own validation, through the real program: whatever an effect writes
// where the validator's report goes, the verdict is that of the checks that ran and agrees with
// the exit status; the report, the output passed on and the memory taken stay bounded; and
// nothing the effect started outlives validate.
#include "PluginTestSupport.h"
#include "RunningProgram.h"

#include "platform/audiounit/tests/ComponentTestSupport.h"
#include "platform/foundation/FileDescriptor.h"
#include "testing/BuildSlowdown.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zindlehost {
namespace {

// What one run of validate left.
struct Validation {
    int status = 0;
    std::string out;
    std::string err;
    std::size_t peakMemory = 0;
};

class HostileValidation : public ::testing::Test {
protected:
    // Installs the misbehaving test effect under the product's codes, so that validate picks it,
    // and validates it within timeout seconds.
    Validation validate(const std::string& misbehaviour, test::RunOptions options = {},
                        const std::string& timeout = au::test::inChildProcessTimeoutOption())
    {
        const std::filesystem::path components = directory / "Components";
        const std::filesystem::path installed = components / "Zindle.component";
        std::filesystem::remove_all(installed);
        std::filesystem::create_directories(installed);
        const std::string library = "Test_" + misbehaviour + ".so";
        std::filesystem::copy_file(std::filesystem::path(ZINDLE_MISBEHAVING_COMPONENTS_DIR)
                                       / ("Test_" + misbehaviour + ".component") / library,
                                   installed / library);
        au::test::writeFile(installed / "Info.json",
                            au::test::manifestJson(au::test::componentEntry("aufx", "voco", "Vart", "65536",
                                                                            "\"" + library + "\"")));
        options.environment.push_back("ZINDLE_COMPONENT_PATH=" + components.string());
        return run(options, timeout);
    }

    // Validates the installed effect as the user's machine has it, within the product's limit
    // stretched for this build.
    Validation validateTheProduct() { return run({}, au::test::inChildProcessTimeoutOption()); }

    test::TempDirectory directory;

private:
    Validation run(const test::RunOptions& options, const std::string& timeout)
    {
        test::RunningProgram program({"validate", "--timeout", timeout}, directory, options);
        const int status = program.wait();
        return {status, program.output(), program.errors(), program.peakResidentBytes()};
    }
};

// The end of a text that may be long, for a failure's message.
std::string tail(const std::string& text)
{
    constexpr std::size_t shown = 2048;
    return text.size() <= shown ? text : "..." + text.substr(text.size() - shown);
}

std::size_t verdictLines(const std::string& report)
{
    std::size_t count = report.starts_with("Verdict: ") ? 1 : 0;
    for (std::size_t at = 0; (at = report.find("\nVerdict: ", at)) != std::string::npos; ++at)
        ++count;
    return count;
}

// A forged message fails the validation at once, in words, whatever the checks would have said;
// the report is only what the validator wrote before it, the effect's output reaches standard
// error up to a bound, and memory stays near a sound validation's.
TEST_F(HostileValidation, WhatAnEffectWritesCannotBendTheVerdictOrOutgrowTheBounds)
{
    const Validation sound = validateTheProduct();
    ASSERT_TRUE(WIFEXITED(sound.status) && WEXITSTATUS(sound.status) == 0) << sound.out << sound.err;
    ASSERT_TRUE(sound.out.ends_with(" checks)\n")) << sound.out;

    const std::string forged =
        "FAIL  process: a message on the report channel is not the validator's (the effect's code wrote it)\n";
    const std::string notShown = "\n(the validator's output past 1 MiB is not shown)\n";
    const struct {
        const char* misbehaviour;
        std::string failLine; // the line before the verdict
        std::string errEnd;   // how standard error ends
    } cases[] = {
        // A passing result as it loads, then NaN: 12 checks would fail, and the first result counted.
        {"forgesPass", forged, ""},
        // Two report lines and a passing result as it loads, then it ends: no check ran.
        {"forgesAndExits", forged, ""},
        {"endlessLine", forged, ""},
        {"floodsReport", forged, notShown},
        // The validator's own line: a parameter's name 70 000 characters long.
        {"longName", "FAIL  process: a message on the report channel passed 64 KiB\n", ""},
        // Every check passed, the result given, then "zz" from its teardown.
        {"unfinishedAtExit", "FAIL  process: the report channel ended inside a message\n", ""},
    };
#if defined(__SANITIZE_THREAD__)
    constexpr std::size_t margin = std::size_t{120} << 20; // its shadow is four times what is held
#else
    constexpr std::size_t margin = std::size_t{40} << 20;
#endif
    for (const auto& c : cases) {
        SCOPED_TRACE(c.misbehaviour);
        const Validation hostile = validate(c.misbehaviour);
        EXPECT_TRUE(WIFEXITED(hostile.status) && WEXITSTATUS(hostile.status) == 1)
            << test::statusText(hostile.status) << "\n" << tail(hostile.out);
        EXPECT_TRUE(hostile.out.starts_with("Validating \"An effect\" (aufx voco Vart)")) << tail(hostile.out);
        EXPECT_TRUE(hostile.out.ends_with("\n" + c.failLine + "Verdict: FAILED\n")) << tail(hostile.out);
        EXPECT_EQ(verdictLines(hostile.out), 1u) << tail(hostile.out);
        EXPECT_LT(hostile.out.size(), std::size_t{64} << 10);
        EXPECT_LE(hostile.err.size(), (std::size_t{1} << 20) + notShown.size()) << tail(hostile.err);
        EXPECT_TRUE(hostile.err.ends_with(c.errEnd)) << tail(hostile.err);
        EXPECT_LT(hostile.peakMemory, sound.peakMemory + margin)
            << hostile.peakMemory / 1'000'000 << " MB against " << sound.peakMemory / 1'000'000 << " MB";
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
        EXPECT_LT(hostile.peakMemory, std::size_t{100} << 20) << hostile.peakMemory / 1'000'000 << " MB";
#endif
    }
}

// Helpers the effect starts, gone from the validator's process group and session, are gone when
// validate returns, whatever their names, and soon after the checks: the verdict is the checks',
// and the report says how many were killed.
TEST_F(HostileValidation, NothingTheEffectStartsOutlivesValidate)
{
    // Three times what a validation that ends with its checks takes, 5 s at least: a reaper that
    // waited out its own 10 s for a process it could not find would time this out.
    const std::string timeout = std::to_string(
        au::test::limitPastTheChecks(au::readComponentManifests(std::filesystem::path(ZINDLE_MISBEHAVING_COMPONENTS_DIR)
                                                                / "Test_crashesAtExit.component")
                                         .front())
            .count());
    const std::string pidFile = (directory / "pids").string();
    const struct {
        const char* misbehaviour;
        int status;
        std::string note;    // the line before the verdict
        std::string verdict; // the verdict line's start
        std::size_t helpers;
    } cases[] = {
        // It gives no unit: the one check fails.
        {"leavesHelper", 1, "1 process the effect started was still running after the validation and was killed",
         "Verdict: FAILED (1 of 1 checks failed)", 1},
        // A sound effect; its helper and the helper's child are named "r7a\nname".
        {"hidesHelpers", 0, "2 processes the effect started were still running after the validation and were killed",
         "Verdict: PASSED (", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.misbehaviour);
        test::RunOptions options;
        options.environment = {"ZINDLE_TEST_PID_FILE=" + pidFile};
        const Validation hostile = validate(c.misbehaviour, options, timeout);
        EXPECT_TRUE(WIFEXITED(hostile.status) && WEXITSTATUS(hostile.status) == c.status)
            << test::statusText(hostile.status) << "\n" << hostile.out << hostile.err;
        const std::vector<std::string> lines = test::linesOf(hostile.out);
        ASSERT_GE(lines.size(), 2u) << hostile.out;
        EXPECT_EQ(lines[lines.size() - 2], c.note) << hostile.out;
        EXPECT_TRUE(lines.back().starts_with(c.verdict)) << hostile.out;

        std::ifstream pids(pidFile);
        pid_t validator = 0;
        ASSERT_TRUE(pids >> validator) << "the effect wrote its process ids";
        EXPECT_TRUE(au::test::processGone(validator));
        std::vector<pid_t> helpers;
        for (pid_t helper = 0; pids >> helper;)
            helpers.push_back(helper);
        EXPECT_EQ(helpers.size(), c.helpers);
        for (const pid_t helper : helpers) {
            EXPECT_TRUE(au::test::processGone(helper)) << "helper " << helper << " outlived validate";
            if (!au::test::processGone(helper))
                ::kill(helper, SIGKILL);
        }
    }
}

// The members of a fork bomb (forkBomb in MisbehavingComponent.cpp) alive: the slots in its
// directory whose lock is held.
std::size_t bombMembersAlive(const std::filesystem::path& bomb)
{
    std::size_t alive = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(bomb, error)) {
        const foundation::FileDescriptor slot(::open(entry.path().c_str(), O_RDONLY | O_CLOEXEC));
        if (slot.get() >= 0 && ::flock(slot.get(), LOCK_EX | LOCK_NB) != 0)
            ++alive;
    }
    return alive;
}

// A fork bomb the effect starts, each member in a session of its own and forking on, is gone when
// validate returns, soon after the timeout; neither it nor the validator ever held a descriptor
// the caller left open; and the validation, not its caller, is the first process the kernel ends
// when memory runs out.
TEST_F(HostileValidation, AForkBombEndsWithValidateAndHoldsNothingOfTheCaller)
{
    const std::filesystem::path bomb = directory / "bomb";
    std::filesystem::create_directories(bomb);
    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    const foundation::FileDescriptor watched(ends[0]);
    foundation::FileDescriptor passed(ends[1]);
    const std::string pipe = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(passed.get())).string();
    const auto timeout = testing_support::scaledForBuild(std::chrono::seconds(3));

    const auto started = std::chrono::steady_clock::now();
    test::RunOptions options;
    options.environment = {"ZINDLE_TEST_BOMB_DIR=" + bomb.string()};
    options.passedDescriptor = passed.get();
    const Validation hostile = validate("forkBomb", options, std::to_string(timeout.count()));
    const auto took = std::chrono::steady_clock::now() - started;
    const std::size_t left = bombMembersAlive(bomb);
    std::ofstream(bomb / "stop"); // whatever is left stops forking and ends
    passed.reset();

    EXPECT_EQ(left, 0u) << "members of the bomb outlived validate";
    pollfd hangUp{watched.get(), POLLIN, 0};
    EXPECT_TRUE(::poll(&hangUp, 1, 0) == 1 && (hangUp.revents & POLLHUP)) << "the caller's pipe is still held";
    EXPECT_TRUE(WIFEXITED(hostile.status) && WEXITSTATUS(hostile.status) == 1) << test::statusText(hostile.status);
    EXPECT_TRUE(hostile.out.ends_with("\nVerdict: TIMED OUT\n")) << tail(hostile.out);
    EXPECT_NE(hostile.err.find("oom_score_adj 1000\n"), std::string::npos) << tail(hostile.err);
    EXPECT_EQ(hostile.err.find("holds " + pipe + "\n"), std::string::npos) << "the validator got the caller's pipe";
    EXPECT_LT(took, timeout + testing_support::scaledForBuild(std::chrono::seconds(5)))
        << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms";

    // What a reaper that lost to the bomb left must not meet the next test.
    const auto limit = std::chrono::steady_clock::now() + testing_support::scaledForBuild(std::chrono::seconds(10));
    while (bombMembersAlive(bomb) > 0 && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

// The latency an effect reports is checked against the delay it has, at each rate: the
// product's (one vocoder frame with its default settings: 720 frames at 44100 Hz, 783 at
// 48000, 1567 at 96000) passes, and an effect that reports 10 ms and has none fails.
TEST_F(HostileValidation, TheLatencyReportedIsTheDelayMeasured)
{
    const Validation product = validateTheProduct();
    EXPECT_TRUE(WIFEXITED(product.status) && WEXITSTATUS(product.status) == 0) << product.out;
    const Validation lying = validate("wrongLatency");
    EXPECT_TRUE(WIFEXITED(lying.status) && WEXITSTATUS(lying.status) == 1) << lying.out;
    const struct {
        int rate;
        int frames;
    } rates[] = {{44100, 720}, {48000, 783}, {96000, 1567}};
    for (const auto& [rate, frames] : rates) {
        SCOPED_TRACE(rate);
        const std::string at = std::to_string(rate) + " Hz: reports ";
        char reported[32];
        std::snprintf(reported, sizeof reported, "%.3f ms", 1000.0 * frames / rate);
        // The pulse comes out where the frame says, within what the line states.
        const std::regex passed("\nPASS  latency " + at + reported
                                + "; a pulse through the side chain came out ([0-9]+) frames later "
                                  "\\([0-9.]+ ms\\), within 1 ms\n");
        std::smatch measured;
        ASSERT_TRUE(std::regex_search(product.out, measured, passed)) << product.out;
        EXPECT_NEAR(std::stod(measured[1]), frames, 0.001 * rate);
        EXPECT_NE(lying.out.find("\nFAIL  latency " + at
                                 + "10.000 ms; a pulse through the main input came out 0 frames later (0.000 ms), "
                                   "more than 1 ms apart\n"),
                  std::string::npos)
            << lying.out;
    }
}

} // namespace
} // namespace zindlehost
