#include "tools/zindle-host/PluginWindow.h"

#include "tools/zindle-host/HostError.h"
#include "tools/zindle-host/ShowSession.h"

#include "platform/foundation/Printable.h"
#include "platform/ui/ViewController.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QVBoxLayout>

#include <cmath>
#include <csignal>
#include <ostream>

#include <fcntl.h>
#include <unistd.h>

namespace zindlehost {

namespace {

int signalPipe[2] = {-1, -1};
int endingSignal = 0; // main thread

extern "C" void forwardSignal(int signalNumber)
{
    const auto byte = static_cast<unsigned char>(signalNumber);
    [[maybe_unused]] const ssize_t written = write(signalPipe[1], &byte, 1);
}

/// While it lives, Ctrl-C (SIGINT) and SIGTERM end the event loop like closing the window, so
/// the playback stops and the audio connection closes properly; the first of them is kept in
/// endingSignal. A signal handler may only write to a pipe (the signal's number); the event
/// loop reads it.
class QuitOnSignals {
public:
    QuitOnSignals()
    {
        if (signalPipe[0] < 0 && pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
            return;
        notifier_ = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, [] {
            unsigned char bytes[16];
            for (ssize_t count; (count = read(signalPipe[0], bytes, sizeof bytes)) > 0;) {
                if (endingSignal == 0)
                    endingSignal = bytes[0];
            }
            QApplication::quit();
        });
        struct sigaction action = {};
        action.sa_handler = forwardSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(SIGINT, &action, &previousInterrupt_);
        sigaction(SIGTERM, &action, &previousTerminate_);
    }
    ~QuitOnSignals()
    {
        if (!notifier_)
            return;
        sigaction(SIGINT, &previousInterrupt_, nullptr);
        sigaction(SIGTERM, &previousTerminate_, nullptr);
    }
    QuitOnSignals(const QuitOnSignals&) = delete;
    QuitOnSignals& operator=(const QuitOnSignals&) = delete;

private:
    std::unique_ptr<QSocketNotifier> notifier_;
    struct sigaction previousInterrupt_ = {};
    struct sigaction previousTerminate_ = {};
};

} // namespace

std::unique_ptr<QWidget> makePluginWindow(ShowSession& session)
{
    ui::ViewController* controller = session.effect().principal().userInterface();
    if (!controller)
        throw HostError(ExitCode::effect, "show: the effect " + session.effect().manifest().name + " has no view");

    auto window = std::make_unique<QWidget>();
    window->setWindowTitle(QString::fromStdString(session.effect().manifest().name));
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    // The window takes the view over; the principal (which the session keeps) made it.
    layout->addWidget(controller->view());
    const QSizeF preferred = controller->preferredContentSize();
    if (!preferred.isEmpty())
        window->resize(int(std::ceil(preferred.width())), int(std::ceil(preferred.height())));
    return window;
}

int showPluginWindow(ShowSession& session, const Console& console)
{
    const std::unique_ptr<QWidget> window = makePluginWindow(session);
    window->show();
    endingSignal = 0;
    const QuitOnSignals quitOnSignals;
    console.out << "showing " << foundation::printable(session.effect().manifest().name)
                << "; close the window (or press Ctrl-C) to stop" << std::endl;
    // Where the sound goes may change as the show runs (a JACK server that went away): the
    // user hears of it as it happens, under the line that said where it went first.
    session.onOutputChange([&console](const std::string& line) { console.out << line << std::endl; });
    const int status = QApplication::exec();
    session.onOutputChange({});
    return endingSignal != 0 ? 128 + endingSignal : status;
}

int signalThatEndedTheShow() { return endingSignal; }

} // namespace zindlehost
