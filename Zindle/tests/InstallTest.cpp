// What `cmake --install` puts in place, in a fresh prefix: the desktop entry that takes
// zindle:// links with its icon, and programs that run from there; then the road from the
// effect's update notice, through the desktop's opener and that entry, to the application.
#include "Mossbell/PluginHeaderView.h"
#include "Mossbell/tests/QStringPrinter.h"
#include "extension/MainView.h"
#include "platform/audiounit/tests/ComponentTestSupport.h"
#include "platform/foundation/tests/EventLoopWait.h"
#include "testing/BuildSlowdown.h"
#include "testing/FeedServer.h"
#include "testing/RedirectChain.h"
#include "testing/VirtualDisplay.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>

#include <sys/stat.h>

namespace {

using ::testing::HasSubstr;
using foundation::test::runEventLoopUntil;
using namespace std::chrono_literals;

class InstallTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        prefix = new QTemporaryDir;
        QProcess install;
        install.start(CMAKE_COMMAND, {"--install", ZINDLE_BUILD_DIR, "--prefix", prefix->path()});
        ASSERT_TRUE(install.waitForFinished(120000));
        ASSERT_EQ(install.exitCode(), 0) << install.readAllStandardError().toStdString();
    }
    static void TearDownTestSuite() { delete prefix; }

    static QString installed(const QString& path) { return prefix->filePath(path); }

    static QTemporaryDir* prefix;
};

QTemporaryDir* InstallTest::prefix = nullptr;

TEST_F(InstallTest, ADesktopEntryTakesZindleLinks)
{
    QFile entry(installed("share/applications/zindle.desktop"));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(entry.readAll());
    const QStringList lines = text.split('\n');
    EXPECT_EQ(lines.first(), "[Desktop Entry]");
    for (const QString& line : {QString("Type=Application"), QString("Name=Zindle"),
                               QString("MimeType=x-scheme-handler/zindle;"), QString("Icon=zindle"),
                               "Exec=" + installed("bin/zindle") + " %u"})
        EXPECT_TRUE(lines.contains(line)) << line.toStdString() << "\n" << text.toStdString();

    const QImage icon(installed("share/icons/hicolor/256x256/apps/zindle.png"));
    EXPECT_EQ(icon.size(), QSize(256, 256));
    EXPECT_TRUE(QFile::exists(installed("bin/zindle")));
    EXPECT_TRUE(QFile::exists(installed("bin/zindle-validator")));
    for (const char* tool : {"bin/tarnkit-gallery", "bin/zindle-shader-viewer"})
        EXPECT_FALSE(QFile::exists(installed(tool))) << tool << ": developer tools only on request";
}

TEST_F(InstallTest, TheInstalledProgramsRun)
{
    // The host tool validates the installed effect through the installed validator.
    QProcess validate;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("ZINDLE_COMPONENT_PATH");
    validate.setProcessEnvironment(environment);
    validate.start(installed("bin/zindle-host"),
                   {"validate", "--timeout", QString::fromStdString(au::test::inChildProcessTimeoutOption())});
    // Past the validation's limit, the program's start and end, stretched too.
    const auto limit = au::test::inChildProcess().timeout + testing_support::scaledForBuild(30s);
    ASSERT_TRUE(validate.waitForFinished(int(std::chrono::milliseconds(limit).count())));
    EXPECT_EQ(validate.exitCode(), 0) << validate.readAllStandardError().toStdString();
    EXPECT_THAT(validate.readAllStandardOutput().toStdString(), HasSubstr("Verdict: PASSED"));

    // The application starts from the prefix (its bundles and fonts found there) and stays.
    QTemporaryDir runtime;
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("XDG_RUNTIME_DIR", runtime.path());
    QProcess app;
    app.setProcessEnvironment(environment);
    app.start(installed("bin/zindle"), {});
    ASSERT_TRUE(app.waitForStarted(5000));
    EXPECT_FALSE(app.waitForFinished(1500)) << app.readAllStandardError().toStdString();
    EXPECT_TRUE(QFile::exists(runtime.filePath("zindle.socket")));
    app.kill();
    app.waitForFinished(5000);
}

// A user's desktop in a private home, on a display of its own: the installed entry registered
// for zindle:// links, the application running, and the effect's view shown by zindle-host,
// whose update notice is clicked with the pointer (a real click on the display). The feed offers
// both a newer version; the application's own request for it shows the link arrived, letters
// and all. The display is a private Xvfb, so the windows here cover none of the run's others.
// The effect's feed is read at its address, or behind as many redirects as the parameter says.
class UpdateLinkRoad : public InstallTest, public ::testing::WithParamInterface<int> {
protected:
    static constexpr const char* windowTitle = "Vart: Zindle";

    void SetUp() override
    {
        for (const char* tool : {"Xvfb", "xdg-mime", "xdg-open", "xdotool"})
            ASSERT_FALSE(QStandardPaths::findExecutable(tool).isEmpty()) << tool << " is missing (scripts/packages.txt)";
        display = displayServer.display();
        ASSERT_FALSE(display.isEmpty()) << "no display from Xvfb";
        ASSERT_EQ(::chmod(QFile::encodeName(runtime.path()).constData(), 0700), 0);
        feed.serve(R"(<?xml version="1.0" encoding="utf-8"?><rss version="2.0" xmlns:sparkle="urn:s"><channel>)"
                   "<item><title>Zindle 99.0</title><sparkle:shortVersionString>99.0</sparkle:shortVersionString>"
                   "<description>Newer.</description><link>https://vartlow.com/zindle/download/</link></item>"
                   "</channel></rss>");
    }

    ~UpdateLinkRoad() override
    {
        for (QProcess* process : {&application, &host}) {
            process->terminate();
            if (!process->waitForFinished(5000 * testing_support::buildSlowdown))
                process->kill();
        }
    }

    // The desktop of this test's user; each program reads its own feed address.
    QProcessEnvironment desktop(const QUrl& feedAddress) const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CONFIG_DIRS", "XDG_CURRENT_DESKTOP",
                                     "DESKTOP_SESSION", "BROWSER", "ZINDLE_COMPONENT_PATH", "WAYLAND_DISPLAY"})
            environment.remove(variable);
        environment.insert("DISPLAY", display);
        environment.insert("HOME", home.path());
        environment.insert("XDG_DATA_DIRS", installed("share"));
        environment.insert("XDG_RUNTIME_DIR", runtime.path());
        environment.insert("TMPDIR", temporary.path());
        environment.insert("QT_QPA_PLATFORM", "xcb");
        environment.insert("JACK_DEFAULT_SERVER", "zindle-test-no-server");
        environment.insert("ZINDLE_UPDATE_FEED_URL", feedAddress.toString());
        return environment;
    }

    QString run(const QString& program, const QStringList& arguments)
    {
        QProcess process;
        process.setProcessEnvironment(desktop(feed.url("/none.xml")));
        process.start(program, arguments);
        EXPECT_TRUE(process.waitForFinished(20000)) << program.toStdString();
        EXPECT_EQ(process.exitCode(), 0) << program.toStdString() << ": " << process.readAllStandardError().toStdString();
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }

    bool requested(const QByteArray& path) const
    {
        return feed.requestLines().contains("GET " + path + " HTTP/1.1");
    }

    testing_support::VirtualDisplay displayServer;
    QString display;
    QTemporaryDir home;
    QTemporaryDir runtime;
    QTemporaryDir temporary;
    testing_support::FeedServer feed;
    QProcess application;
    QProcess host;
};

TEST_P(UpdateLinkRoad, TheEffectsUpdateNoticeStartsTheApplicationsCheck)
{
    const testing_support::RedirectChain effectsFeed(GetParam(), feed.url("/effect.xml"));

    run("xdg-mime", {"default", "zindle.desktop", "x-scheme-handler/zindle"});
    ASSERT_EQ(run("xdg-mime", {"query", "default", "x-scheme-handler/zindle"}), "zindle.desktop");

    application.setProcessEnvironment(desktop(feed.url("/application.xml")));
    application.start(installed("bin/zindle"), {});
    ASSERT_TRUE(runEventLoopUntil([&] { return QFile::exists(runtime.filePath("zindle.socket")); }))
        << application.readAllStandardError().toStdString();

    host.setProcessEnvironment(desktop(effectsFeed.url()));
    host.start(installed("bin/zindle-host"), {"show"});
    ASSERT_TRUE(runEventLoopUntil([&] { return requested("/effect.xml"); }, 30s)) << "the effect checks at once";
    const QString window = run("xdotool", {"search", "--sync", "--onlyvisible", "--name", QString("^%1$").arg(windowTitle)})
                               .section('\n', 0, 0);
    ASSERT_FALSE(window.isEmpty());
    run("xdotool", {"windowraise", window}); // over the application's window
    QSize size;
    for (const QString& line : run("xdotool", {"getwindowgeometry", "--shell", window}).split('\n')) {
        if (line.startsWith("WIDTH="))
            size.setWidth(line.mid(6).toInt());
        if (line.startsWith("HEIGHT="))
            size.setHeight(line.mid(7).toInt());
    }
    ASSERT_FALSE(size.isEmpty());

    // The notice ends at the header's trailing padding, in the middle of the bar, in a design
    // scaled uniformly into the window and centred there.
    const QSizeF design = zindle::MainView::designSize;
    const qreal scale = std::min(size.width() / design.width(), size.height() / design.height());
    const QPointF origin((size.width() - design.width() * scale) / 2, (size.height() - design.height() * scale) / 2);
    const QPoint notice = (origin + QPointF(design.width() - mossbell::PluginHeaderView::trailingPadding - 8,
                                            mossbell::PluginHeaderView::barHeight / 2) * scale).toPoint();

    // Clicked until the application asks for its feed: the notice appears once the effect has
    // read its own, and a click before that lands on the version text and opens nothing.
    const bool reached = runEventLoopUntil([&] {
        if (requested("/application.xml"))
            return true;
        run("xdotool", {"mousemove", "--window", window, QString::number(notice.x()), QString::number(notice.y()),
                        "click", "1"});
        foundation::test::runEventLoopFor(500ms);
        return requested("/application.xml");
    }, 30s);
    EXPECT_TRUE(reached) << "the application never asked for its feed; requests: "
                         << feed.requestLines().join(", ").toStdString();
    EXPECT_EQ(host.state(), QProcess::Running) << host.readAllStandardError().toStdString();
    EXPECT_EQ(application.state(), QProcess::Running) << application.readAllStandardError().toStdString();
    for (const auto& hop : effectsFeed.hops())
        EXPECT_EQ(hop->requests(), 1) << "each hop is asked once";
    EXPECT_EQ(std::count(feed.requestLines().begin(), feed.requestLines().end(), "GET /effect.xml HTTP/1.1"), 1);
}

INSTANTIATE_TEST_SUITE_P(Feeds, UpdateLinkRoad, ::testing::Values(0, 3), [](const ::testing::TestParamInfo<int>& param) {
    return param.param == 0 ? std::string("AtItsAddress") : "Behind" + std::to_string(param.param) + "Redirects";
});

} // namespace
