// The validator program that the validation runner starts in a child process of its own, one
// component per run (platform/audiounit/ValidationService.h says what it reads and writes).

#include "platform/audiounit/ValidationReaper.h"
#include "platform/audiounit/ValidationService.h"

#include <QGuiApplication>

int main(int argc, char** argv)
{
    // First, while this is the only thread: the process the runner started stays behind as the
    // validation's reaper, and what follows runs in a child of it.
    const std::string secret = au::validation_service::startUnderReaper();
    // A GUI application, so that an effect can check the fonts and images its view will read
    // as it would in a host; on the offscreen platform, since nothing is shown and a display
    // may not be there.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    return au::validation_service::run(std::vector<std::string>(argv + 1, argv + argc), secret);
}
