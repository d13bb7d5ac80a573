#include "tools/zindle-host/CheckedOutput.h"
#include "tools/zindle-host/Cli.h"
#include "tools/zindle-host/EndBySignal.h"
#include "tools/zindle-host/HostError.h"
#include "tools/zindle-host/PluginWindow.h"
#include "tools/zindle-host/WindowApplication.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <csignal>
#include <cstring>
#include <exception>
#include <iostream>
#include <memory>

#include <unistd.h>

namespace {

int runProgram(int argc, char** argv, const zindlehost::Console& console, zindlehost::CheckedOutput& standardOutput)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    std::ostream& out = console.out;
    // Results that cannot be written (a full disk) fail the command that made them, saying why.
    const auto finished = [&](int status) {
        out.flush();
        if (standardOutput.error() == 0)
            return status;
        const int failed = zindlehost::report(
            console, zindlehost::HostError(zindlehost::ExitCode::failed,
                                           std::string("cannot write standard output: ")
                                               + std::strerror(standardOutput.error())));
        return status == 0 ? failed : status;
    };
    // First: an effect's principal and model live on the main thread's queue and timers. Only
    // show needs a display, and its command line is checked before one is looked for; the
    // other commands run anywhere.
    const bool shows = !arguments.empty() && arguments.front() == "show";
    // validate registers the effect's fonts as its view would, which takes a GUI application;
    // it opens no window, so it needs no display.
    const bool validates = !arguments.empty() && arguments.front() == "validate";
    std::unique_ptr<QCoreApplication> application;
    if (shows) {
        if (const auto status = zindlehost::checkShowArguments(arguments, console))
            return finished(*status);
        application = zindlehost::openWindowApplication(argc, argv, [&console] {
            return zindlehost::report(console, zindlehost::HostError(zindlehost::ExitCode::failed,
                                                                     "show cannot open a window: no display"));
        });
    } else if (validates) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        application = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        application = std::make_unique<QCoreApplication>(argc, argv);
    }
    const int status = finished(zindlehost::run(arguments, console, zindlehost::showPluginWindow));
    // show has stopped its playback by now: it ends by the signal that stopped it, as the
    // commands that a signal ends outright do.
    if (const int signalNumber = zindlehost::signalThatEndedTheShow())
        zindlehost::endBySignal(signalNumber);
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    // A file-size limit (ulimit -f) makes a write fail with EFBIG, which the command reports as
    // it reports a full disk, removing its temporary output; the signal would end the program
    // mid-write, silently, and leave that file behind.
    std::signal(SIGXFSZ, SIG_IGN);
    zindlehost::CheckedOutput standardOutput(STDOUT_FILENO);
    std::ostream out(&standardOutput);
    const zindlehost::Console console{out, std::cerr, isatty(STDERR_FILENO) == 1};
    try {
        return runProgram(argc, argv, console, standardOutput);
    } catch (const std::exception& error) {
        // run reports what a command throws; this is what starting one may throw.
        return zindlehost::report(console, zindlehost::HostError(zindlehost::ExitCode::failed, error.what()));
    } catch (...) {
        return zindlehost::report(console,
                                  zindlehost::HostError(zindlehost::ExitCode::failed, "an unexpected failure"));
    }
}
