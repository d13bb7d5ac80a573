#pragma once

#include "platform/audiounit/ComponentManifest.h"
#include "platform/audiounit/Status.h"
#include "platform/audiounit/Validator.h"

#include <chrono>
#include <filesystem>
#include <iostream>
#include <ostream>

namespace au {

/// How long a validation in a child process may take before the child is stopped.
inline constexpr std::chrono::milliseconds defaultChildValidationTimeout{30'000};

struct ChildValidationOptions {
    /// The "ForceValidation" option, handed to the child (a fresh process has validated
    /// nothing before, so it changes nothing there).
    bool forceValidation = true;
    /// After this long the child is stopped and the result is timedOut.
    std::chrono::milliseconds timeout = defaultChildValidationTimeout;
    /// The validator program (see validation_service::run).
    std::filesystem::path validatorProgram = defaultValidatorProgram();

    /// "zindle-validator" beside the running program: <root>/bin in the build tree and in an
    /// install prefix alike.
    static std::filesystem::path defaultValidatorProgram();
};

/// Validates manifest's component the way validateComponent does, but in a child process, so
/// that an effect that crashes or hangs cannot take the caller with it. The validator program
/// starts as a reaper of the validation and runs the checks in a child of its own
/// (ValidationReaper.h); each report line reaches out as it arrives, but for the verdict line,
/// which is held until the child has ended. The validator's messages carry a secret made for the
/// run and must agree with each other (ValidationMessages.h). The verdict is the child's when it
/// gives one and then ends by itself with status 0. Otherwise the report ends with a
/// "FAIL  process" (or "FAIL  timeout") line saying why and a verdict line:
///   - a message that is not the validator's, that passes its bounds or disagrees with the
///     report: failed, "Verdict: FAILED", the validator stopped at once;
///   - the child died on a signal before its verdict: failed, "Verdict: Validation probably
///     crashed"; after it: failed, "Verdict: FAILED";
///   - it exited without a verdict, or with a status other than 0 after it: failed;
///   - it did not end within options.timeout: timedOut, "Verdict: TIMED OUT";
///   - the program could not be started: failed.
/// When the validator ended by itself and processes the effect started were still running, which
/// the reaper then killed, a line before those that end the report says how many; the verdict is
/// not changed by it. The child's standard output and error come to this process's standard
/// error, the first MiB of them. Reading is bounded in each turn of the wait, so the timeout holds
/// whatever the validator writes. Whatever happens, when this returns the validator and every
/// process the effect started (in any process group or session, whatever its name) have been
/// killed and reaped, and none holds a stream of this process's: the validator is handed no
/// descriptor of this process's but its own pipes and socket. The validation is the first process
/// the kernel ends when memory runs out. Blocks the calling thread (not the main thread's event
/// loop: the child needs nothing of this process). Any thread; the thread must stay until this
/// returns, since the validation is bound to it.
ValidationReport validateInChildProcess(const ComponentManifest& manifest, const ChildValidationOptions& options,
                                        std::ostream& out = std::cout);

/// The status validateInChildProcessWithResults returns when the validator program cannot be
/// started (the handler is not called then).
namespace status {
inline constexpr Status validatorUnavailable = -66745;
} // namespace status

/// Starts validateInChildProcess on a thread of its own and returns at once. When the child
/// started, returns status::ok and calls handler exactly once, on that thread, with the result
/// and the results holding "Output" (every report line, the runner's own included); nothing
/// is printed. When the validator program cannot be started, returns
/// status::validatorUnavailable and never calls handler. Any thread.
Status validateInChildProcessWithResults(const ComponentManifest& manifest, const ChildValidationOptions& options,
                                         ValidationHandler handler);

} // namespace au
