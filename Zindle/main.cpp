// The application's entry: one instance per user. A launch while one runs hands its links to
// it and ends, before it connects to any display; the first launch starts up, shows its window
// and routes the links of its own command line.

#include "Zindle/MainWindow.h"
#include "Zindle/SingleInstance.h"
#include "Zindle/ZindleApp.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Fetch.h"
#include "platform/shaderview/Device.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTimer>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

namespace {

constexpr const char* usage = R"(Usage: zindle [zindle://openAndUpdate]

Shows the welcome window of the Zindle voice effect. The link zindle://openAndUpdate, which
the effect's update notice opens, checks for updates. One Zindle runs per user: a later launch
hands its links to the running one and ends.

Options:
  -h, --help   Shows this text.
  --version    Shows the version.

Any other argument that begins with a dash is refused, Qt's own options among them (its
environment variables, such as QT_QPA_PLATFORM, still apply).
)";

// What a user asks at a terminal, wherever it stands among the arguments, answered before the
// hand-over: it opens no window and reaches no running instance. Links never begin with a dash,
// so any other argument that does is a mistake, Qt's own options too: Qt would take them out of
// a first launch's links while a later launch handed them over whole. The first option decides.
std::optional<int> answerOptions(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (!argument.starts_with('-'))
            continue;
        if (argument == "--version") {
            const QString version = foundation::Bundle::main().shortVersionString();
            std::printf("zindle %s\n", version.isEmpty() ? "(version unknown)" : qPrintable(version));
            return 0;
        }
        if (argument == "--help" || argument == "-h") {
            std::fputs(usage, stdout);
            return 0;
        }
        std::fprintf(stderr, "zindle: unknown option '%s'\n", argv[i]);
        return 2;
    }
    return std::nullopt;
}

// The links are every argument, each whole, so that a link routes the same whether this launch
// hands it over or opens it itself.
QStringList commandLineLinks(int argc, char** argv)
{
    QStringList links;
    for (int i = 1; i < argc; ++i)
        links << QString::fromLocal8Bit(argv[i]);
    return links;
}

// The instance lock tells a live holder from a process that reused its id by the name of the
// holder's executable, so the lock is written under that name.
QString executableName()
{
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? QStringLiteral("zindle") : QString::fromStdString(executable.filename().string());
}

QtMessageHandler defaultMessageHandler = nullptr;

// Qt stops the process when no window system can be reached; the application says so in its
// own words and fails instead.
void failWithoutDisplay(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtFatalMsg) {
        defaultMessageHandler(type, context, message);
        return;
    }
    std::fprintf(stderr, "zindle: cannot show a window: no display could be opened (DISPLAY is %s)\n",
                 std::getenv("DISPLAY") ? "set, but its server did not answer" : "not set");
    std::fflush(stderr);
    std::_Exit(1);
}

std::unique_ptr<QApplication> makeApplication(int& argc, char** argv)
{
    defaultMessageHandler = qInstallMessageHandler(failWithoutDisplay);
    auto application = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(defaultMessageHandler);
    return application;
}

// The one instance's run, from its first window to the last: the exit status.
int runInstance(zindleapp::SingleInstance& instance, const QStringList& urls, int& argc, char** argv,
                std::unique_ptr<QApplication>& application)
{
    shaderview::prepareApplication();
    application = makeApplication(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("zindle"));

    zindleapp::ZindleApp app;
    instance.onDelivery = [&app](const QStringList& delivered) {
        app.showMainWindow();
        app.appDelegate().application(delivered);
    };
    instance.onListenerLost = [](const QString& why) {
        std::fprintf(stderr, "zindle: warning: %s; later launches start on their own\n", qPrintable(why));
    };
    instance.serve();
    app.appDelegate().applicationDidFinishLaunching(application.get());
    app.showMainWindow();
    if (!urls.isEmpty())
        QTimer::singleShot(0, application.get(), [&app, urls] { app.appDelegate().application(urls); });
    return application->exec();
}

// Qt hands the clipboard to the desktop's clipboard manager only as the application object
// goes, too late for what a text view copied: that makes its HTML, Markdown and text only once
// asked, with fonts, which need the application object (Qt stops the program there instead).
// Whatever this program still offers is made now, while it can be, and offered as it is.
void settleTheClipboard()
{
    QClipboard* const clipboard = QGuiApplication::clipboard();
    for (const QClipboard::Mode mode : {QClipboard::Clipboard, QClipboard::Selection}) {
        const bool owned = mode == QClipboard::Clipboard ? clipboard->ownsClipboard() : clipboard->ownsSelection();
        const QMimeData* const offered = owned ? clipboard->mimeData(mode) : nullptr;
        if (!offered)
            continue;
        auto* settled = new QMimeData;
        for (const QString& format : offered->formats())
            settled->setData(format, offered->data(format));
        clipboard->setMimeData(settled, mode);
    }
}

// Ends the process once the one instance has run and released everything of ours. The
// application object goes as usual: Qt's X11 clipboard hands what was copied to the desktop's
// clipboard manager only then. A host-name lookup cannot be cancelled, though: libcurl lets it
// run on, on a thread of its own that nothing of the teardown waits for. While one may still be
// running, the process ends at once after the application object, so that no exit handler or
// static destructor tears a library down under that thread.
int endAfterTheInstance(int status, std::unique_ptr<QApplication> application)
{
    settleTheClipboard();
    application.reset();
    if (!foundation::hostLookupMayBeRunning())
        return status;
#if defined(__SANITIZE_ADDRESS__)
    __lsan_do_leak_check(); // what the skipped exit would have run
#endif
    std::fflush(nullptr);
    std::_Exit(status);
}

} // namespace

int main(int argc, char** argv)
{
    if (const auto status = answerOptions(argc, argv))
        return *status;
    const QStringList urls = commandLineLinks(argc, argv);
    QCoreApplication::setApplicationName(executableName());

    std::unique_ptr<QApplication> application; // made once this launch is the one instance; outlives it
    int status = 0;
    {
        zindleapp::SingleInstance instance;
        switch (instance.start(urls)) {
        case zindleapp::SingleInstance::Role::handedOver:
            return 0;
        case zindleapp::SingleInstance::Role::failed:
            std::fprintf(stderr, "zindle: %s\n", qPrintable(instance.errorString()));
            return 1;
        case zindleapp::SingleInstance::Role::primary:
            if (!instance.errorString().isEmpty())
                std::fprintf(stderr, "zindle: warning: %s\n", qPrintable(instance.errorString()));
            break;
        }
        status = runInstance(instance, urls, argc, argv, application);
    } // the instance's lock goes here
    return endAfterTheInstance(status, std::move(application));
}
