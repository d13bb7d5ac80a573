#pragma once

#include "platform/audiounit/ComponentRegistry.h"
#include "platform/audiounit/DescendantProcesses.h"
#include "platform/audiounit/ValidationProcess.h"
#include "testing/BuildSlowdown.h"
#include "testing/ScopedEnvironment.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>

#include <sys/types.h>

namespace au::test {

#ifdef ZINDLE_TEST_COMPONENTS_DIR
/// The test effects' bundles (see tests/components), one per fault.
inline const std::filesystem::path testComponentsDir{ZINDLE_TEST_COMPONENTS_DIR};

/// The manifest of the test effect built with fault ("none", "nan", ...).
inline ComponentManifest testComponent(const std::string& fault)
{
    const auto bundle = testComponentsDir / ("Test_" + fault + ".component");
    const auto manifests = readComponentManifests(bundle);
    EXPECT_EQ(manifests.size(), 1u) << bundle;
    return manifests.front();
}
#endif

/// Options that validate an effect again, however recently it passed, within the default limit
/// stretched for this build (the effect's own validation took from half a minute to a minute and
/// a half under ThreadSanitizer on a loaded machine).
inline ValidationOptions forced()
{
    ValidationOptions options;
    options.forceValidation = true;
    options.timeout = testing_support::scaledForBuild(options.timeout);
    return options;
}

/// The options of a validation in a child process that ends by itself: the default limit,
/// stretched for this build.
inline ChildValidationOptions inChildProcess()
{
    ChildValidationOptions options;
    options.timeout = testing_support::scaledForBuild(options.timeout);
    return options;
}

/// That limit as a validating command's --timeout takes it, in seconds.
inline std::string inChildProcessTimeoutOption()
{
    return std::to_string(std::chrono::duration_cast<std::chrono::seconds>(inChildProcess().timeout).count());
}

/// A limit for a validator that hangs once its checks are done: long enough for those checks
/// on this build and machine (three times what validating like, an effect that ends as soon as
/// its checks are done, takes in a child process; at least 5 s), in whole seconds.
inline std::chrono::seconds limitPastTheChecks(const ComponentManifest& like)
{
    const auto started = std::chrono::steady_clock::now();
    std::ostringstream ignored;
    validateInChildProcess(like, inChildProcess(), ignored);
    const auto took = std::chrono::steady_clock::now() - started;
    return std::max(std::chrono::seconds(5), std::chrono::ceil<std::chrono::seconds>(3 * took));
}

inline void writeFile(const std::filesystem::path& path, const std::string& text)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

/// An Info.json with one component entry; fields replace the entry's text when given.
inline std::string manifestJson(const std::string& entry)
{
    return R"({"CFBundleIdentifier": "com.example.test", "CFBundleShortVersionString": "3.1.4",
              "AudioComponents": [)" + entry + "]}";
}

inline std::string componentEntry(const std::string& type, const std::string& subtype,
                                  const std::string& manufacturer, const std::string& version = "65536",
                                  const std::string& library = "\"Effect.so\"")
{
    return R"({"type": ")" + type + R"(", "subtype": ")" + subtype + R"(", "manufacturer": ")" + manufacturer
           + R"(", "name": "An effect", "version": )" + version + R"(, "library": )" + library + "}";
}

using testing_support::ScopedEnvironment;

/// Whether the process is gone: reaped, or a zombie whose parent has yet to reap it.
inline bool processGone(pid_t pid)
{
    const auto process = validation_service::lookAt(pid);
    return !process || process->ended();
}

/// Runs the main thread's event loop until done() or the time is up; returns done().
inline bool runEventsUntil(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < limit.count())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

} // namespace au::test
