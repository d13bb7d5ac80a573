// The application in process, on Qt's offscreen platform: link routing, the launch
// appearance, the start-up order, the window and its menu, moving the window, and the welcome
// window with debug mode off and on.
#include "Zindle/AboutPanel.h"
#include "Zindle/AppResources.h"
#include "Zindle/ContentView.h"
#include "Zindle/MainWindow.h"
#include "Zindle/ZindleApp.h"

#include "Mossbell/MossFont.h"
#include "Mossbell/tests/QStringPrinter.h"
#include "platform/foundation/tests/EventLoopWait.h"
#include "testing/FeedServer.h"
#include "testing/UrlCatcher.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>
#include <sstream>

namespace zindleapp {
namespace {

using namespace std::chrono_literals;

// An update controller that counts the checks it is asked for.
class CountingController final : public update::StandardUpdaterController {
public:
    // Hands both arguments to the standard controller unchanged, so only checkForUpdates differs
    // from the real controller.
    CountingController(bool starting, update::UpdaterDelegate* delegate)
        : StandardUpdaterController(starting, delegate)
    {
    }
    // Counts calls since the test last zeroed it; the override never calls the base, so a check
    // here opens no dialog and fetches nothing.
    int checks = 0;
    void checkForUpdates(const void*) override { ++checks; }
};

// The application with a counting controller, as the start-up sequence makes it.
struct App {
    // One entry per run of the factory, with the starting flag and delegate it was given; it is
    // declared before app because members are built in declaration order and the factory already
    // runs while app is being constructed, as the start-up test's size of 1 shows.
    std::vector<std::pair<bool, update::UpdaterDelegate*>> made;
    ZindleApp app{[this](bool starting, update::UpdaterDelegate* delegate) {
        made.emplace_back(starting, delegate);
        return std::make_unique<CountingController>(starting, delegate);
    }};
    // The downcast holds only because the factory above makes every controller this application
    // gets.
    CountingController& controller()
    {
        return static_cast<CountingController&>(*app.sparkleHelper()->updaterController);
    }
};

TEST(RoutingTest, OnlyTheExactUpdateLinkAsksForACheck)
{
    App bench;
    const std::pair<std::vector<QString>, int> cases[] = {
        {{"zindle://openAndUpdate"}, 1},
        {{"zindle://openAndUpdate/any/path?query=1#fragment"}, 1},
        {{"zindle://openAndUpdate?x"}, 1},
        {{"zindle://user@openAndUpdate:8080/"}, 1},
        {{"zindle://openandupdate"}, 0},
        {{"zindle://OPENANDUPDATE"}, 0},
        {{"Zindle://openAndUpdate"}, 0},
        {{"ZINDLE://openAndUpdate"}, 0},
        {{"zindle://openAndUpdates"}, 0},
        {{"zindle://open"}, 0},
        {{"https://openAndUpdate"}, 0},
        {{"zindlex://openAndUpdate"}, 0},
        {{"zindle:openAndUpdate"}, 0},
        {{"zindle:///openAndUpdate"}, 0},
        {{"zindle://"}, 0},
        {{"openAndUpdate"}, 0},
        {{""}, 0},
        {{"zindle://openAndUpdate", "zindle://openAndUpdate"}, 2},
        {{"https://vartlow.com/", "zindle://openAndUpdate"}, 1},
    };
    for (const auto& [urls, checks] : cases) {
        // The bench is shared across cases, so the count is zeroed before each delivery.
        bench.controller().checks = 0;
        bench.app.appDelegate().application(QStringList(urls.begin(), urls.end()));
        // The first link names the case when the count differs.
        EXPECT_EQ(bench.controller().checks, checks) << urls.front().toStdString();
    }

    // A delegate with no helper must take an update link without failing.
    AppDelegate alone; // before start-up completes: nothing to ask
    alone.routeURL("zindle://openAndUpdate");
    // The same link again, with a helper made with no arguments, must also pass without failing.
    alone.sparkleHelper = std::make_shared<SparkleHelper>();
    alone.routeURL("zindle://openAndUpdate");
}

// The real controller, counting what it is asked: its checks go to a feed that never answers,
// so the first stays under way with its dialog up.
class FocusCountingController final : public update::StandardUpdaterController {
public:
    using StandardUpdaterController::StandardUpdaterController;
    int checks = 0;
    int raises = 0;
    // Forwards to the real check, which goes to the hanging feed, so its dialog stays up and later
    // links find a check showing.
    void checkForUpdates(const void* sender) override
    {
        ++checks;
        StandardUpdaterController::checkForUpdates(sender);
    }
    // Counted apart from checks to tell a raise of the showing dialog from a new check.
    void showCheckInFocus() override
    {
        ++raises;
        StandardUpdaterController::showCheckInFocus();
    }
};

TEST(RoutingTest, UpdateLinksWhileACheckShowsComeToOneRaisePerDelivery)
{
    testing_support::FeedServer feed;
    // The feed never answers, so the first check stays in progress for the rest of the test.
    feed.hang();
    qputenv("ZINDLE_UPDATE_FEED_URL", feed.url().toEncoded());
    // The application owns the controller through the returned unique_ptr; this pointer stays
    // valid only while app lives.
    FocusCountingController* controller = nullptr;
    ZindleApp app([&](bool starting, update::UpdaterDelegate* delegate) {
        auto made = std::make_unique<FocusCountingController>(starting, delegate);
        controller = made.get();
        return made;
    });
    // 80,000 links in one delivery: the first starts the check and the other 79,999 collapse into
    // a single raise.
    const QStringList flood(80'000, QStringLiteral("zindle://openAndUpdate"));
    app.appDelegate().application(flood);
    EXPECT_EQ(controller->checks, 1) << "the first link starts the check";
    EXPECT_EQ(controller->raises, 1) << "the rest only bring it to the front, once";
    ASSERT_TRUE(controller->isShowingCheck());

    // A non-update link between two update links still leaves one delivery and one raise; the next
    // delivery has no update link and raises nothing.
    app.appDelegate().application({"zindle://openAndUpdate", "https://vartlow.com/", "zindle://openAndUpdate"});
    app.appDelegate().application({"https://vartlow.com/"});
    EXPECT_EQ(controller->checks, 1);
    EXPECT_EQ(controller->raises, 2) << "one raise for the delivery with update links, none for the other";

    // Closing the dialog ends the check, so the next update link starts a new one.
    controller->userDriver().dialog()->close(); // the user cancels: nothing shows any more
    ASSERT_FALSE(controller->isShowingCheck());
    app.appDelegate().application({"zindle://openAndUpdate", "zindle://openAndUpdate"});
    // The first link makes check 2 and the second only raises it, taking raises from 2 to 3.
    EXPECT_EQ(controller->checks, 2) << "a new check, and the second link joins it";
    EXPECT_EQ(controller->raises, 3);
    qunsetenv("ZINDLE_UPDATE_FEED_URL");
}

// A refused override fails the check in words; the product's feed is never read instead.
TEST(RoutingTest, ARefusedFeedOverrideFailsTheCheckInWords)
{
    // An http address that is neither https nor local, which the updater refuses.
    qputenv("ZINDLE_UPDATE_FEED_URL", "http://192.0.2.1/feed.xml");
    ZindleApp app;
    app.appDelegate().application({"zindle://openAndUpdate"});
    // A refused override still leaves a dialog, in the failed state with the reason as its
    // message.
    const update::UpdateDialog* dialog = app.sparkleHelper()->updaterController->userDriver().dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->state(), update::UpdateDialog::State::failed);
    EXPECT_EQ(dialog->message(),
              "ZINDLE_UPDATE_FEED_URL \u201chttp://192.0.2.1/feed.xml\u201d is not https and not on this machine.");
    // No session started, so nothing was fetched from either feed.
    EXPECT_FALSE(app.sparkleHelper()->updaterController->updater().sessionInProgress()) << "nothing was fetched";
    qunsetenv("ZINDLE_UPDATE_FEED_URL");
}

TEST(StartUpTest, TheControllerIsMadeStoppedThenStartedAndTheHelperShared)
{
    App bench;
    ASSERT_EQ(bench.made.size(), 1u);
    EXPECT_FALSE(bench.made[0].first) << "made with starting false";
    EXPECT_EQ(bench.made[0].second, bench.app.sparkleHelper().get()) << "the helper is its delegate";
    EXPECT_EQ(bench.controller().updaterDelegate(), bench.app.sparkleHelper().get());
    EXPECT_TRUE(bench.controller().updater().isStarted()) << "started explicitly";
    EXPECT_EQ(bench.app.appDelegate().sparkleHelper, bench.app.sparkleHelper()) << "one helper for both";
    // Helper, controller and start all happen in the application's constructor, before any window
    // exists.
    EXPECT_EQ(bench.app.mainWindow(), nullptr) << "all this before the window";

    // The feed address given by the helper for this updater; only its scheme and path are checked.
    const QUrl feed(bench.app.sparkleHelper()->feedURLString(bench.controller().updater()));
    EXPECT_EQ(feed.scheme(), "https");
    EXPECT_EQ(feed.path(), "/zindle/zindle.xml");
}

TEST(StartUpTest, TheLaunchTurnsTheApplicationDark)
{
    // A bare delegate suffices, since the dark appearance comes from applicationDidFinishLaunching
    // alone.
    AppDelegate delegate;
    const QPalette before = qApp->palette();
    QObject other;
    // Another object and a null sender are both ignored, which the unchanged palette below proves.
    delegate.applicationDidFinishLaunching(&other);
    delegate.applicationDidFinishLaunching(nullptr);
    EXPECT_EQ(qApp->palette(), before) << "only the application itself changes";

    delegate.applicationDidFinishLaunching(qApp);
    // Lightness runs 0 to 255: the window colour must be darker than 60 and the text lighter than
    // 200.
    EXPECT_LT(qApp->palette().color(QPalette::Window).lightness(), 60);
    EXPECT_GT(qApp->palette().color(QPalette::WindowText).lightness(), 200);
    EXPECT_EQ(qApp->style()->name(), "fusion");
}

TEST(WindowTest, OneFixedDarkWindowWithoutATitleBar)
{
    App bench;
    MainWindow& window = bench.app.showMainWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(&bench.app.showMainWindow(), &window) << "one window";
    EXPECT_EQ(window.objectName(), "main");
    EXPECT_EQ(window.windowTitle(), "Zindle");
    EXPECT_EQ(window.size(), QSize(400, 572));
    // Equal minimum and maximum sizes leave nothing to resize.
    EXPECT_EQ(window.minimumSize(), window.maximumSize()) << "cannot be resized";
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(window.palette().color(QPalette::Window), ColorResource::background().value());
    EXPECT_LT(ColorResource::background().value().lightness(), 40);
    const QImage picture = window.grab().toImage();
    // Point (10, 560) lies near the bottom of the 572-high window, and it must show the plain
    // background colour.
    EXPECT_EQ(picture.pixelColor(10, 560), ColorResource::background().value());

    ContentView& content = *window.content();
    EXPECT_EQ(content.geometry(), window.rect());
    EXPECT_FALSE(content.debugMode());
    EXPECT_EQ(content.buttonWidth(), 180);
    EXPECT_EQ(content.debugLine(), nullptr);
    // 100 ms of events leave the status at "Validating...", so nothing was validated with debug
    // mode off.
    foundation::test::runEventLoopFor(100ms);
    EXPECT_EQ(content.model()->statusText(), "Validating...") << "no validation without debug mode";
}

TEST(WindowTest, TheApplicationMenu)
{
    App bench;
    QStringList texts;
    // Separators appear as "--", so the expected list gives the menu's order and its dividers.
    for (const QAction* action : bench.app.applicationMenu().actions())
        texts << (action->isSeparator() ? QStringLiteral("--") : action->text());
    EXPECT_EQ(texts, (QStringList{"About", "--", "Check for Updates\u2026", "--", "Quit Zindle"}));

    // Through the application's own helper, not the delegate's.
    bench.app.appDelegate().sparkleHelper.reset();
    // The delegate's helper was reset just above, so the counted check can only have come through
    // the application's own helper.
    bench.app.checkForUpdatesAction().trigger();
    EXPECT_EQ(bench.controller().checks, 1);

    bench.app.aboutAction().trigger();
    // The shared about panel exists once the action has run at least once.
    QMessageBox* panel = standardAboutPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_FALSE(panel->isModal());
    EXPECT_EQ(panel->windowTitle(), "About Zindle");
    const QString version = foundation::Bundle::main().shortVersionString();
    // The second line is the short version followed by the build number in parentheses, and the
    // build here is 1.
    EXPECT_EQ(aboutPanelLines(foundation::Bundle::main()),
              (QStringList{"Zindle", "Version " + version + " (1)", "Copyright \u00a9 Vartlow"}));
    bench.app.aboutAction().trigger();
    // A second trigger reuses the panel rather than making another.
    EXPECT_EQ(standardAboutPanel(), panel) << "the one panel comes to the front";
    // Closed so the shared panel is not left visible for later tests.
    panel->close();
}

TEST(WindowTest, ADragOnTheBandMovesTheWindow)
{
    App bench;
    MainWindow& window = bench.app.showMainWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // A known starting position, so the move can be checked as an offset.
    window.move(100, 100);
    const QPoint start = window.pos();
    // A press, a move with the button held, a release, as the pointer makes them.
    auto drag = [](QWidget* widget, QPoint from, QPoint to) {
        // The move is built by hand so that its buttons field holds the pressed left button; its
        // button is NoButton, as for any move.
        QTest::mousePress(widget, Qt::LeftButton, {}, from);
        QMouseEvent move(QEvent::MouseMove, QPointF(to), widget->mapToGlobal(QPointF(to)), Qt::NoButton,
                         Qt::LeftButton, {});
        QApplication::sendEvent(widget, &move);
        QTest::mouseRelease(widget, Qt::LeftButton, {}, to);
    };
    // From (50, 150) to (80, 170) is a delta of (30, 20), and the window must move by exactly
    // that.
    drag(window.content()->shaderBand(), QPoint(50, 150), QPoint(80, 170));
    EXPECT_EQ(window.pos(), start + QPoint(30, 20));

    // Below the band the window stays.
    QWidget* below = window.content()->childAt(200, 420);
    ASSERT_NE(below, nullptr);
    drag(below, QPoint(1, 1), QPoint(40, 40));
    // Still the position from the first drag, so a drag here moved nothing.
    EXPECT_EQ(window.pos(), start + QPoint(30, 20));
}

// A welcome view in a window of the application's size.
struct Welcome {
    // The lookup counts its calls and returns one empty manifest; without a given validation every
    // validation returns status -1; the model waits 20 s for an answer and prints into printed.
    explicit Welcome(bool debugMode, ContentViewModel::Validation validation = {})
        : model(std::make_shared<ContentViewModel>(
              [this](const au::ComponentDescription&) {
                  ++lookups;
                  return std::vector<au::ComponentManifest>{au::ComponentManifest{}};
              },
              validation ? validation : [](const au::ComponentManifest&, au::ValidationHandler) { return au::Status(-1); },
              20s, printed)),
          view(new ContentView(model, debugMode, 180))
    {
        window.setFixedSize(400, 572);
        // The window becomes the view's parent, so destroying the window deletes the view.
        view->setParent(&window);
        view->setGeometry(window.rect());
    }
    void show()
    {
        // Showing is an appearance, and in debug mode an appearance starts a validation.
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // Maps the child's origin into window coordinates, so nested widgets are compared in one
    // frame.
    QRect geometryIn(const QWidget* child) const { return QRect(child->mapTo(&window, QPoint(0, 0)), child->size()); }

    // lookups and printed are declared before model, so both exist when the model's lambda and
    // stream reference are set up.
    int lookups = 0;
    std::ostringstream printed;
    std::shared_ptr<ContentViewModel> model;
    QWidget window;
    // Owned by window after the constructor runs, not by this struct.
    ContentView* view;
};

TEST(WelcomeTest, TheColumnFromBandToButtons)
{
    Welcome welcome(false);
    welcome.show();
    foundation::test::runEventLoopFor(50ms);
    EXPECT_EQ(welcome.lookups, 0) << "debug mode off: no lookup";

    // The band fills the top 300 of the 572 points.
    EXPECT_EQ(welcome.geometryIn(welcome.view->shaderBand()), QRect(0, 0, 400, 300));
    const QRect help = welcome.geometryIn(welcome.view->helpButton());
    const QRect website = welcome.geometryIn(welcome.view->websiteButton());
    EXPECT_EQ(help.size(), QSize(180, 24)) << "the label's width, drawn 2 points past the layout on each side";
    EXPECT_EQ(website.size(), QSize(180, 24));
    // The layout gives each button 176 points, 180 less the 2 drawn past each side, and 16 between
    // them.
    EXPECT_EQ(website.left() - help.left(), 176 + 16) << "laid out 4 points narrower, 16 apart";
    // The buttons' bottom edge sits 14 points above the window's bottom edge, at 558.
    EXPECT_EQ(help.bottom() + 1, 572 - 14);
    // Laid out 176 + 16 + 176 = 368 wide in 400 leaves 16 on each side; drawn 2 further out, help
    // starts at 14 and website ends at 385, and 14 + 385 + 1 = 400.
    EXPECT_EQ(help.left() + website.right() + 1, 400) << "centred";
    EXPECT_EQ(welcome.view->title()->text(), "Zindle");
    // Within one point of 150, half the band's height of 300.
    EXPECT_NEAR(QRectF(welcome.geometryIn(welcome.view->title())).center().y(), 150, 1) << "centred on the band";

    // Catches https links instead of opening them and keeps them in order.
    testing_support::UrlCatcher browser("https");
    QTest::mouseClick(welcome.view->helpButton(), Qt::LeftButton);
    QTest::mouseClick(welcome.view->websiteButton(), Qt::LeftButton);
    EXPECT_EQ(browser.urls, (std::vector<QUrl>{QUrl("https://vartlow.com/help/zindle/welcome/"), QUrl("https://vartlow.com/")}));
}

TEST(WelcomeTest, DebugModeShowsTheStatusAndValidatesOncePerAppearance)
{
    // Holds the handler, so the test decides when the validation answers.
    au::ValidationHandler pending;
    int validations = 0;
    Welcome welcome(true, [&](const au::ComponentManifest&, au::ValidationHandler handler) {
        ++validations;
        pending = std::move(handler);
        return au::status::ok;
    });
    ASSERT_NE(welcome.view->debugLine(), nullptr);
    welcome.show();
    // Checked straight after show(), so the validation starts during the showing itself.
    EXPECT_EQ(validations, 1);
    const QRect band = welcome.geometryIn(welcome.view->shaderBand());
    const QRect help = welcome.geometryIn(welcome.view->helpButton());
    // The debug line's pixels before the answer, for comparison once the text changes.
    const QImage before = welcome.window.grab().toImage();
    QImage debugArea = before.copy(welcome.geometryIn(welcome.view->debugLine()));
    // The line's size is that of its prefixed text in the rounded 12-point bold system font.
    EXPECT_EQ(welcome.view->debugLine()->sizeHint(),
              ui::textSize("Dev Only Debugging: Validating...", roundedSystemFont(12, QFont::Bold)).toSize());

    pending(au::ValidationResult::passed, au::ValidationResults{{au::validationOutputKey, std::vector<std::string>{"ok"}}});
    // The status changes through the event loop, so the test waits for it.
    ASSERT_TRUE(foundation::test::runEventLoopUntil([&] { return welcome.model->statusText() == "Validation Passed"; }));
    // A further 50 ms lets the view take up the new status before its size and pixels are checked.
    foundation::test::runEventLoopFor(50ms);
    EXPECT_EQ(welcome.view->debugLine()->sizeHint(),
              ui::textSize("Dev Only Debugging: Validation Passed", roundedSystemFont(12, QFont::Bold)).toSize());
    EXPECT_NE(welcome.window.grab().toImage().copy(welcome.geometryIn(welcome.view->debugLine())), debugArea);
    EXPECT_EQ(welcome.geometryIn(welcome.view->shaderBand()), band) << "nothing else moves";
    EXPECT_EQ(welcome.geometryIn(welcome.view->helpButton()), help);
    // The buttons stay 14 points above the debug line.
    EXPECT_EQ(help.bottom() + 1, welcome.geometryIn(welcome.view->debugLine()).top() - 14);

    welcome.window.hide();
    // Hiding and showing again counts as a new appearance, so a second validation runs.
    welcome.window.show();
    EXPECT_EQ(validations, 2) << "a new appearance validates again";
}

TEST(WelcomeTest, TheVersionLine)
{
    EXPECT_EQ(ContentView::versionString(foundation::Bundle::main()),
              foundation::Bundle::main().shortVersionString() + " (1)");
    QTemporaryDir directory;
    const std::filesystem::path path = directory.path().toStdString();
    // Each pair is an Info.json text and its version line: a missing key leaves its part empty,
    // and a short version that is a number counts as missing.
    const std::pair<const char*, const char*> cases[] = {
        {"{}", " ()"},
        {R"({"CFBundleShortVersionString": "2.1"})", "2.1 ()"},
        {R"({"CFBundleVersion": "77"})", " (77)"},
        {R"({"CFBundleShortVersionString": 3, "CFBundleVersion": "8"})", " (8)"},
    };
    for (const auto& [info, line] : cases) {
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before it is opened.
        std::ofstream(path / "Info.json") << info;
        EXPECT_EQ(ContentView::versionString(*foundation::Bundle::open(path)), line) << info;
    }
}

TEST(TitleTest, ThreeShadowsBeneathTheTitle)
{
    Welcome welcome(false);
    const TitleView& title = *welcome.view->title();
    ASSERT_EQ(title.shadows().size(), 3u);
    // For each shadow: alpha, blur radius and downward offset.
    const std::tuple<float, qreal, qreal> expected[] = {{0.4f, 0, 1}, {0.4f, 1, 2}, {0.3f, 4, 4}};
    for (std::size_t i = 0; i < 3; ++i) {
        const Shadow& shadow = title.shadows()[i];
        EXPECT_NEAR(shadow.color.alphaF(), std::get<0>(expected[i]), 0.01);
        EXPECT_EQ(shadow.radius, std::get<1>(expected[i]));
        EXPECT_EQ(shadow.offset, QPointF(0, std::get<2>(expected[i])));
        EXPECT_LT(shadow.color.lightness(), 40);
        EXPECT_GT(shadow.color.blue(), shadow.color.red()) << "violet";
    }

    // Drawn over white: the shadows darken what lies below the letters, not what lies above.
    TitleView plain("Zindle", mossbell::zindleFont(36), Qt::white, {});
    TitleView shadowed("Zindle", mossbell::zindleFont(36), Qt::white, title.shadows());
    // Renders the view over white and lists each row with a pixel darker than gray 235; the break
    // stops after the first such pixel, so no row is listed twice.
    auto darkRows = [](TitleView& view) {
        view.resize(view.sizeHint());
        QImage image(view.size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        std::vector<int> rows;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 235) {
                    rows.push_back(y);
                    break;
                }
        return rows;
    };
    EXPECT_TRUE(darkRows(plain).empty()) << "white on white";
    const std::vector<int> rows = darkRows(shadowed);
    ASSERT_FALSE(rows.empty());
    // The last dark row lies more than 10 points below the middle, under the letters, where the
    // downward offsets put the shadows.
    EXPECT_GT(rows.back(), shadowed.height() / 2 + 10) << "the shadow falls below";
}

TEST(TitleTest, ABlurSpreadsAPointAndKeepsItsInk)
{
    // A 41 by 41 transparent image with one opaque black pixel at its centre.
    QImage dot(41, 41, QImage::Format_ARGB32_Premultiplied);
    dot.fill(Qt::transparent);
    dot.setPixelColor(20, 20, Qt::black);
    const QImage blurredDot = blurred(dot, 2.0);
    long total = 0;
    for (int y = 0; y < 41; ++y)
        for (int x = 0; x < 41; ++x)
            total += qAlpha(blurredDot.pixel(x, y));
    // A blur moves alpha without adding or removing any, so the sum stays near the one pixel's
    // 255.
    EXPECT_NEAR(total, 255, 16) << "the ink is spread, not lost (beyond 8-bit rounding)";
    EXPECT_GT(qAlpha(blurredDot.pixel(22, 20)), 0);
    // The centre stays darker than a pixel three away.
    EXPECT_GT(qAlpha(blurredDot.pixel(20, 20)), qAlpha(blurredDot.pixel(23, 20)));
    // A pixel 14 below the centre receives nothing.
    EXPECT_EQ(qAlpha(blurredDot.pixel(20, 34)), 0) << "a deviation of 2 reaches about 6 pixels";
}

} // namespace
} // namespace zindleapp
