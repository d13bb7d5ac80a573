#include "tools/zindle-host/CheckedOutput.h"
#include "tools/zindle-host/Cli.h"
#include "tools/zindle-host/EndBySignal.h"
#include "tools/zindle-host/HostError.h"
#include "tools/zindle-host/PluginWindow.h"
#include "tools/zindle-host/WindowApplication.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <cstring>
#include <iostream>
#include <memory>

#include <unistd.h>

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    zindlehost::CheckedOutput standardOutput(STDOUT_FILENO);
    std::ostream out(&standardOutput);
    const zindlehost::Console console{out, std::cerr, isatty(STDERR_FILENO) == 1};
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
