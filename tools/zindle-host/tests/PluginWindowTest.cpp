#include "tools/zindle-host/PluginWindow.h"
#include "tools/zindle-host/ShowSession.h"

#include "testing/BuildSlowdown.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <sstream>

namespace zindlehost {
namespace {

/// How much of a region of two pictures of the same size differs, as a share of its pixels.
double changedShare(const QImage& a, const QImage& b, const QRect& region)
{
    int changed = 0;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            changed += a.pixel(x, y) != b.pixel(x, y);
    return double(changed) / (region.width() * region.height());
}

TEST(PluginWindowTest, ShowsTheEffectsOwnViewWhoseMetersMoveWhileTheExamplesPlay)
{
    ShowSession session(ShowOptions{});
    const std::unique_ptr<QWidget> window = makePluginWindow(session);
    EXPECT_EQ(window->windowTitle(), "Vart: Zindle");
    EXPECT_EQ(window->size(), QSize(640, 480)) << "the size the view prefers";
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QApplication::processEvents();
    const QImage silent = window->grab().toImage();

    // The voice dial's meter ring, in the modern skin's top-left panel.
    const QRect voiceMeter(40, 80, 170, 170);
    session.start();
    QElapsedTimer clock;
    clock.start();
    double moved = 0;
    while (moved < 0.05 && clock.elapsed() < 20000 * testing_support::buildSlowdown) {
        QTest::qWait(50);
        moved = changedShare(silent, window->grab().toImage(), voiceMeter);
    }
    EXPECT_GE(moved, 0.05) << "the meter lights up as the voice plays";
    session.stop();

    // Resizable: at twice the size the view draws at twice the scale.
    window->resize(1280, 960);
    QApplication::processEvents();
    const QImage large = window->grab().toImage();
    EXPECT_EQ(large.size(), QSize(1280, 960));
}

TEST(PluginWindowTest, ShowingRunsUntilTheWindowCloses)
{
    ShowSession session(ShowOptions{});
    std::ostringstream out;
    std::ostringstream err;
    const Console console{out, err, false};
    // Close whatever window opens once the loop runs.
    QTimer::singleShot(200, [] {
        for (QWidget* window : QApplication::topLevelWidgets())
            window->close();
    });
    EXPECT_EQ(showPluginWindow(session, console), 0);
    EXPECT_NE(out.str().find("showing Vart: Zindle"), std::string::npos) << out.str();
}

TEST(PluginWindowTest, CtrlCEndsTheShowLikeClosingTheWindow)
{
    ShowSession session(ShowOptions{});
    session.start();
    std::ostringstream out;
    std::ostringstream err;
    const Console console{out, err, false};
    QTimer::singleShot(200, [] { std::raise(SIGINT); });
    EXPECT_EQ(showPluginWindow(session, console), 130) << "as the shell shows a command that SIGINT ended";
    EXPECT_EQ(signalThatEndedTheShow(), SIGINT) << "for the program to end by it";
    EXPECT_TRUE(session.isPlaying()) << "the command stops the session after the window";
    // The handler is gone with the window: SIGINT is back to what it was.
    struct sigaction now = {};
    sigaction(SIGINT, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL);
}

// Enlarged past the design's proportions, the window shows the design scaled from its top left
// and, beside it or below it, the design's own background: never the white of an empty view.
// The wide window's picture is left in the build tree (show-window.png) to be looked at.
TEST(PluginWindowTest, PaintsWhatLiesOutsideTheDesignInTheDesignsBackground)
{
    const struct {
        QSize window;
        QRect outside; // clear of the design's edge, which its last row or column may blend
        QPoint besideTheSkin; // the design's background, where the modern skin leaves 16 points
    } cases[] = {
        {{1280, 600}, {801, 0, 479, 600}, {8, 300}},  // scale 1.25: the design takes 800 x 600
        {{640, 960}, {0, 481, 640, 479}, {630, 240}}, // scale 1: 640 x 480
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.window.width()) + " x " + std::to_string(c.window.height()));
        ShowSession session(ShowOptions{});
        const std::unique_ptr<QWidget> window = makePluginWindow(session);
        window->resize(c.window);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        QApplication::processEvents();
        const QImage picture = window->grab().toImage();
        ASSERT_EQ(picture.size(), c.window);
        if (c.window.width() > c.window.height())
            picture.save(ZINDLE_SHOW_WINDOW_PICTURE);

        const QRgb background = picture.pixel(c.besideTheSkin);
        EXPECT_NE(QColor(background), QColor(Qt::white));
        int other = 0;
        for (int y = c.outside.top(); y <= c.outside.bottom(); ++y)
            for (int x = c.outside.left(); x <= c.outside.right(); ++x)
                other += picture.pixel(x, y) != background;
        EXPECT_EQ(other, 0) << "of " << c.outside.width() * c.outside.height() << " pixels outside the design; "
                            << QColor(picture.pixel(c.outside.center())).name().toStdString() << " at its middle, "
                            << "not " << QColor(background).name().toStdString();
    }
}

} // namespace
} // namespace zindlehost
