/*
 * Tests the UI toolkit's behaviour through its public calls: stack layout and hit testing, the
 * gesture recognizer, repaints and rebuilds driven by observed values, `ScaledHost` scaling and
 * click mapping, resizable image drawing, the text field, link opening, view controllers,
 * anchoring, buttons and pixel scale. Most tests lay out or show real widgets and then compare
 * geometries, paint counts, callback logs or pixels. `Probe` is the shared leaf view: it has a
 * chosen natural size, counts its paints and records presses. `geometries` and `mouse` build the
 * values the parameterised cases compare.
 */
#include "platform/ui/BasicViews.h"
#include "platform/ui/Button.h"
#include "platform/ui/DynamicView.h"
#include "platform/ui/Gestures.h"
#include "platform/ui/OpenURL.h"
#include "platform/ui/Painting.h"
#include "platform/ui/ScaledHost.h"
#include "platform/ui/Stack.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewAnchoring.h"
#include "platform/ui/ViewController.h"

#include "platform/foundation/Observation.h"
#include "testing/OpenerRecorder.h"
#include "testing/UrlCatcher.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDesktopServices>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <string>
#include <vector>

namespace {

/// A view of a fixed size that counts its paints and records the clicks it gets.
class Probe : public ui::View {
public:
    // `watched`, when given, is read in every paint. That read is what ties the view's repaints to
    // changes in that value in `RepaintsOnlyWhenWhatItDrewChanges`.
    explicit Probe(QSizeF size, const foundation::Observed<int>* watched = nullptr) : watched_(watched)
    {
        setNaturalSize(size);
    }
    // Compared before and after `processEvents` to count the repaints a change caused.
    int paints = 0;
    std::vector<QPointF> presses;

protected:
    void paint(QPainter& painter) override
    {
        ++paints;
        // The hue steps 30 degrees per value and wraps at 360: a value of 3 gives hue 90. The fill
        // is gray when nothing is watched.
        painter.fillRect(rect(), watched_ ? QColor::fromHsv(watched_->get() * 30 % 360, 200, 200) : Qt::gray);
    }
    // Records the press in the probe's own coordinates and does not call the base handler, so a
    // `Probe`'s own gesture recognizer never sees a press.
    void mousePressEvent(QMouseEvent* event) override { presses.push_back(event->position()); }

private:
    const foundation::Observed<int>* watched_;
};

/// Where a stack put its children, relative to the stack's layout origin.
std::vector<QRect> geometries(const ui::Stack& stack)
{
    std::vector<QRect> result;
    // Subtracting the layout origin makes the expected rectangles independent of where the stack's
    // layout area starts inside the widget.
    const QPoint origin = stack.layoutRect().topLeft().toPoint();
    for (QWidget* child : stack.children())
        result.push_back(child->geometry().translated(-origin));
    return result;
}

QMouseEvent mouse(QEvent::Type type, QPointF at, Qt::KeyboardModifiers modifiers = {})
{
    // A move carries no changed button but still reports the left button held. A release reports
    // the left button as changed and no buttons held. A press or double click has it as both.
    return QMouseEvent(type, at, at, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                       type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, modifiers);
}

} // namespace


// ---- stacks ---------------------------------------------------------------------------------

struct StackCase {
    const char* name;
    ui::Axis axis;
    qreal spacing;
    Qt::Alignment alignment;
    QSize given; // the size the stack is laid out at; empty: its natural size
    // One natural size per child, in the order they are added.
    std::vector<QSize> children;
    // This may be shorter than `children`; the children beyond it get a default `Placement`.
    std::vector<ui::Placement> placements;
    // The expected `sizeHint`, checked before the stack is resized.
    QSize natural;
    std::vector<QRect> expected;
};

class StackLayoutTest : public ::testing::TestWithParam<StackCase> {};

TEST_P(StackLayoutTest, PlacesChildren)
{
    const StackCase& c = GetParam();
    ui::Stack stack(c.axis, c.spacing, c.alignment);
    for (std::size_t i = 0; i < c.children.size(); ++i)
        stack.add(new Probe(QSizeF(c.children[i])), i < c.placements.size() ? c.placements[i] : ui::Placement{});
    // The natural size is checked before any resize, so it reflects the children alone.
    EXPECT_EQ(stack.sizeHint(), c.natural);
    // An empty `given` lays the stack out at exactly its natural size.
    stack.resize(c.given.isEmpty() ? stack.sizeHint() : c.given);
    stack.show();
    EXPECT_EQ(geometries(stack), c.expected);
}

// Worked example for `frameThenPadding`: the first child's frame is 40 wide, plus padding of 5 and
// 3, giving 48. Adding the second child's 10 gives a natural width of 58, and the height is the
// frame's 30. The first child sits centred in its frame at x 5 + (40 - 10) / 2 = 20, y 10. The
// second starts at x 48, moved by the offset 2 to 50. It is centred vertically at y 10, then moved
// up 3 to 7. In `columnCentredInMoreRoom`, the 30 x 30 block centred in 50 x 50 starts 10 down.
INSTANTIATE_TEST_SUITE_P(
    Cases, StackLayoutTest,
    ::testing::Values(
        StackCase{"rowCentred", ui::Axis::horizontal, 4, Qt::AlignCenter, {}, {{10, 20}, {30, 10}}, {}, {44, 20},
                  {{0, 0, 10, 20}, {14, 5, 30, 10}}},
        StackCase{"rowTop", ui::Axis::horizontal, 4, Qt::AlignTop, {}, {{10, 20}, {30, 10}}, {}, {44, 20},
                  {{0, 0, 10, 20}, {14, 0, 30, 10}}},
        StackCase{"negativeSpacingOverlaps", ui::Axis::horizontal, -5, Qt::AlignBottom, {}, {{10, 20}, {30, 10}}, {},
                  {35, 20}, {{0, 0, 10, 20}, {5, 10, 30, 10}}},
        StackCase{"columnLeading", ui::Axis::vertical, 2, Qt::AlignLeft, {}, {{10, 20}, {30, 10}}, {}, {30, 32},
                  {{0, 0, 10, 20}, {0, 22, 30, 10}}},
        StackCase{"columnCentredInMoreRoom", ui::Axis::vertical, 0, Qt::AlignCenter, {50, 50}, {{10, 20}, {30, 10}}, {},
                  {30, 30}, {{20, 10, 10, 20}, {10, 30, 30, 10}}},
        StackCase{"overlayCentred", ui::Axis::overlay, 0, Qt::AlignCenter, {}, {{10, 20}, {30, 10}}, {}, {30, 20},
                  {{10, 0, 10, 20}, {0, 5, 30, 10}}},
        StackCase{"overlayTrailing", ui::Axis::overlay, 0, Qt::AlignRight | Qt::AlignBottom, {}, {{10, 20}, {30, 10}},
                  {}, {30, 20}, {{20, 0, 10, 20}, {0, 10, 30, 10}}},
        // A frame replaces the child's size in the layout and centres it; padding adds around
        // the frame; an offset moves the child alone.
        StackCase{"frameThenPadding", ui::Axis::horizontal, 0, Qt::AlignCenter, {},
                  {{10, 10}, {10, 10}},
                  {ui::Placement{ui::Frame{40, 30}, QMarginsF(5, 0, 3, 0), {}}, ui::Placement{{}, {}, QPointF(2, -3)}},
                  {58, 30}, {{20, 10, 10, 10}, {50, 7, 10, 10}}},
        StackCase{"frameWidthOnly", ui::Axis::vertical, 0, Qt::AlignCenter, {}, {{10, 10}},
                  {ui::Placement{ui::Frame{90, std::nullopt}, {}, {}}}, {90, 10}, {{40, 0, 10, 10}}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(StackTest, SpacersShareTheRoomLeftAndStacksWithThemAreFlexible)
{
    ui::Stack row(ui::Axis::horizontal, 0);
    auto* left = row.add(new Probe({10, 10}));
    row.addSpacer();
    auto* middle = row.add(new Probe({20, 10}));
    row.addSpacer();
    auto* right = row.add(new Probe({10, 10}));
    // 10 + 20 + 10 is 40; the extra 16 is the two spacers' minimum lengths together.
    EXPECT_EQ(row.sizeHint(), QSize(56, 10)) << "each spacer counts its minimum length";
    EXPECT_EQ(row.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    EXPECT_EQ(row.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);

    // The 200-point width leaves 160 for the two spacers, 80 each. That puts the middle probe at
    // 10 + 80 = 90 and the right one at 110 + 80 = 190.
    row.resize(200, 10);
    row.show();
    EXPECT_EQ(left->geometry(), QRect(0, 0, 10, 10));
    EXPECT_EQ(middle->geometry(), QRect(90, 0, 20, 10));
    EXPECT_EQ(right->geometry(), QRect(190, 0, 10, 10));

    // The flexible row fills the width of an overlay; a fixed child keeps its size.
    ui::Stack layers(ui::Axis::overlay);
    auto* nested = layers.add(new ui::Stack(ui::Axis::horizontal));
    nested->add(new Probe({10, 10}));
    nested->addSpacer();
    auto* fixed = layers.add(new Probe({30, 30}));
    layers.resize(300, 40);
    layers.show();
    EXPECT_EQ(nested->geometry().width(), 300);
    // The fixed probe is centred in the 300 x 40 overlay: (300 - 30) / 2 = 135 and (40 - 30) / 2 =
    // 5.
    EXPECT_EQ(fixed->geometry(), QRect(135, 5, 30, 30));
}

TEST(StackTest, ChildrenMovedOutsideStayVisibleAndClicksReachTheLayersBelow)
{
    QWidget window;
    window.resize(200, 100);
    auto* layers = new ui::Stack(ui::Axis::overlay, 0, Qt::AlignCenter, &window);
    auto* bottom = layers->add(new Probe({200, 100}));
    // The upper layer is a row across the whole width with one control at its right end.
    auto* row = layers->add(new ui::Stack(ui::Axis::horizontal));
    // The spacer takes the row's spare width, pushing the control to x 180 through 200.
    row->addSpacer();
    auto* control = row->add(new Probe({20, 20}));
    // A label moved 45 points down from the centre of a 40 x 40 stack reaches 25 points below it.
    auto* dial = new ui::Stack(ui::Axis::overlay);
    dial->add(new Probe({40, 40}));
    auto* label = dial->add(new Probe({20, 10}), ui::Placement{{}, {}, QPointF(0, 45)});
    layers->add(dial, ui::Placement{{}, {}, QPointF(-70, -30)});
    layers->setGeometry(0, 0, 200, 100);
    window.show();
    // Hit testing and visible regions are read only once the window is actually on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    EXPECT_EQ(window.childAt(30, 50), bottom) << "the empty part of the row lets the click through";
    EXPECT_EQ(window.childAt(195, 50), control);
    // The dial sits at (80, 30) moved to (10, 0); its label at (10, 15) moved to (10, 60).
    EXPECT_EQ(label->mapTo(&window, QPoint(0, 0)), QPoint(20, 60));
    // The label's point (10, 5) maps to window point (30, 65). That lies below the dial, whose
    // bottom edge is at 40.
    EXPECT_EQ(window.childAt(label->mapTo(&window, QPoint(10, 5))), label) << "a child past its stack's edge is hit";
    EXPECT_EQ(label->visibleRegion().boundingRect(), label->rect()) << "and not clipped";
}

// ---- gestures -------------------------------------------------------------------------------

struct GestureCase {
    const char* name;
    qreal minimumDistance;
    std::vector<std::pair<QEvent::Type, QPointF>> events;
    Qt::KeyboardModifiers modifiers;
    // Every case must leave the recognizer idle, whatever gesture it ended with.
    std::string expected; // c(x,y) change, e(x,y) end, t single tap, o Option tap, d double tap
};

class GestureTest : public ::testing::TestWithParam<GestureCase> {};

TEST_P(GestureTest, RecognisesDragAndTapsTogether)
{
    const GestureCase& c = GetParam();
    std::string log;
    // Logs a letter and the integer location, such as "c(5,8)".
    const auto record = [&log](char what, const QPointF& p) {
        log += what;
        log += QStringLiteral("(%1,%2)").arg(int(p.x())).arg(int(p.y())).toStdString();
    };
    ui::GestureRecognizer gestures;
    // The drag starts only once the pointer has moved at least `minimumDistance` from the press.
    // It reports each change and then the end.
    gestures.setDrag({c.minimumDistance, [&](const ui::DragValue& v) { record('c', v.location); },
                      [&](const ui::DragValue& v) { record('e', v.location); }});
    gestures.addTap({1, {}, [&] { log += "t"; }});
    // A single click with the option modifier. The cases show it fires after the plain single tap,
    // not instead of it.
    gestures.addTap({1, ui::optionModifier, [&] { log += "o"; }});
    gestures.addTap({2, {}, [&] { log += "d"; }});
    // Each scripted event is routed to the recognizer method for its type. Anything that is not a
    // press, double click or move is treated as a release.
    for (const auto& [type, at] : c.events) {
        const QMouseEvent event = mouse(type, at, c.modifiers);
        switch (type) {
        case QEvent::MouseButtonPress: gestures.press(event); break;
        case QEvent::MouseButtonDblClick: gestures.doubleClick(event); break;
        case QEvent::MouseMove: gestures.move(event); break;
        default: gestures.release(event); break;
        }
    }
    EXPECT_EQ(log, c.expected);
    EXPECT_FALSE(gestures.isTracking());
}

// Short names so the case tables read as event scripts.
constexpr auto press = QEvent::MouseButtonPress;
constexpr auto twice = QEvent::MouseButtonDblClick;
constexpr auto moveTo = QEvent::MouseMove;
constexpr auto release = QEvent::MouseButtonRelease;

// The drag threshold is inclusive. In `threePointsStartTheDrag`, a 3-point move from (5, 5) to (5,
// 8) starts the drag, and the first change reports (5, 8), not the press point. With distance 0,
// the press itself reports a change. A 5-point move against a minimum of 6 stays a tap. A drag
// suppresses every tap, even with the option modifier. `doubleClick` expects two single taps
// before the double one.
INSTANTIATE_TEST_SUITE_P(
    Cases, GestureTest,
    ::testing::Values(
        GestureCase{"zeroDistanceStartsAtThePress", 0, {{press, {5, 5}}, {moveTo, {6, 5}}, {release, {40, 5}}}, {},
                    "c(5,5)c(6,5)e(40,5)"},
        GestureCase{"shortMoveIsATap", 3, {{press, {5, 5}}, {moveTo, {7, 5}}, {release, {7, 5}}}, {}, "t"},
        GestureCase{"threePointsStartTheDrag", 3, {{press, {5, 5}}, {moveTo, {5, 8}}, {moveTo, {5, 20}}, {release, {5, 21}}},
                    {}, "c(5,8)c(5,20)e(5,21)"},
        GestureCase{"sixPointsNeeded", 6, {{press, {5, 5}}, {moveTo, {5, 10}}, {release, {5, 10}}}, {}, "t"},
        GestureCase{"optionClick", 6, {{press, {5, 5}}, {release, {5, 5}}}, ui::optionModifier, "to"},
        GestureCase{"doubleClick", 6, {{press, {5, 5}}, {release, {5, 5}}, {twice, {5, 5}}, {release, {5, 5}}}, {},
                    "ttd"},
        GestureCase{"aDragIsNoTap", 6, {{press, {5, 5}}, {moveTo, {5, 30}}, {release, {5, 30}}}, ui::optionModifier,
                    "c(5,30)e(5,30)"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(GestureTest, AHiddenViewEndsItsDrag)
{
    Probe view({50, 50});
    std::string log;
    view.gestures().setDrag({0, [&](const ui::DragValue&) { log += "c"; }, [&](const ui::DragValue&) { log += "e"; }});
    view.show();
    // Because `Probe` swallows presses, no drag starts, so hiding has nothing to end.
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(10, 10));
    view.hide();
    EXPECT_EQ(log, "");
    // Probe records presses itself; drive the view's own handlers through a plain View.
    class Plain : public ui::View {
    protected:
        void paint(QPainter&) override {}
    } plain;
    plain.setNaturalSize({50, 50});
    plain.gestures().setDrag({0, [&](const ui::DragValue&) { log += "c"; }, [&](const ui::DragValue&) { log += "e"; }});
    plain.show();
    // With distance 0, the press starts the drag and logs "c". Hiding the view while it is held
    // must log the end, "e".
    QTest::mousePress(&plain, Qt::LeftButton, {}, QPoint(10, 10));
    plain.hide();
    EXPECT_EQ(log, "ce");
}

// ---- observation ----------------------------------------------------------------------------

TEST(ViewTest, RepaintsOnlyWhenWhatItDrewChanges)
{
    foundation::Observed<int> shown{1};
    foundation::Observed<int> unrelated{1};
    Probe view({40, 40}, &shown);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // Flushes the paints from showing the window, so `before` is a settled count.
    QApplication::processEvents();
    const int before = view.paints;
    ASSERT_GT(before, 0);

    // `unrelated` is never read by `paint`, and setting `shown` to its current value is no change.
    // Neither may schedule a paint.
    unrelated.set(2);
    shown.set(1);
    QApplication::processEvents();
    EXPECT_EQ(view.paints, before) << "neither an unread property nor an equal value repaints";

    // Both changes land before the event loop runs, so they must merge into a single repaint.
    shown.set(2);
    shown.set(3);
    QApplication::processEvents();
    EXPECT_EQ(view.paints, before + 1) << "two changes before the repaint ask for one";
}

TEST(DynamicViewTest, RebuildsOnTheNextTurnAndOnlyForANewKey)
{
    foundation::Observed<float> mode{0.0f};
    foundation::Observed<int> readWhileBuilding{0};
    int builds = 0;
    // The key is whether the mode is exactly 0. Only the key function's reads should trigger a
    // rebuild; `readWhileBuilding` is read only inside the builder.
    ui::DynamicView<bool> view([&] { return mode.get() == 0.0f; },
                               [&](const bool& retro) {
                                   ++builds;
                                   (void)readWhileBuilding.get();
                                   return new Probe(retro ? QSizeF(10, 10) : QSizeF(20, 20));
                               });
    // `QPointer` nulls itself when the old content is deleted, which the check further down relies
    // on.
    QPointer<QWidget> first = view.content();
    EXPECT_EQ(builds, 1);
    EXPECT_TRUE(view.currentKey());

    // The rebuild is deferred: it happens on the next turn of the event loop, not during the
    // change.
    mode.set(1.0f);
    EXPECT_EQ(view.content(), first) << "not inside the change";
    QApplication::processEvents();
    EXPECT_EQ(builds, 2);
    EXPECT_FALSE(view.currentKey());
    EXPECT_EQ(view.content()->sizeHint(), QSize(20, 20));
    EXPECT_TRUE(first.isNull()) << "the old content is gone";
    // The old content is removed, so the view holds only the new content.
    EXPECT_EQ(view.children().size(), 1u);

    // 0.5 still gives the key false, and `readWhileBuilding` was read only by the builder. Neither
    // change should rebuild.
    mode.set(0.5f); // another value, the same key
    readWhileBuilding.set(1);
    QApplication::processEvents();
    EXPECT_EQ(builds, 2);
}

// ---- scaling --------------------------------------------------------------------------------

struct ScaleCase {
    QSize window;
    qreal scale;
};

class ScaledHostTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(ScaledHostTest, ScalesUniformlyFromTheTopLeftAndMapsClicks)
{
    const ScaleCase& c = GetParam();
    const QColor background(0x17, 0x18, 0x1c);
    ui::ScaledHost host(QSizeF(640, 480), background);
    auto* design = new ui::Stack(ui::Axis::overlay, 0, Qt::AlignLeft | Qt::AlignTop);
    // The 40 x 20 probe fills the design's bottom-right corner up to exactly 640 x 480, so any
    // scaling error pushes the click off it.
    auto* target = design->add(new Probe({40, 20}), ui::Placement{{}, {}, QPointF(600, 460)});
    host.setContent(design);
    host.resize(c.window);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    EXPECT_DOUBLE_EQ(host.currentScale(), c.scale);
    EXPECT_DOUBLE_EQ(ui::ScaledHost::scaleFor(QSizeF(c.window), QSizeF(640, 480)), c.scale);

    // A click on the probe's point (10, 5), wherever the scale puts it on screen.
    const QPoint onScreen((600 + 10) * c.scale, (460 + 5) * c.scale);
    QTest::mouseClick(host.viewport(), Qt::LeftButton, {}, onScreen);
    ASSERT_EQ(target->presses.size(), 1u);
    // The tolerance is one screen pixel expressed in design points, because the click point was
    // truncated to whole pixels.
    EXPECT_NEAR(target->presses[0].x(), 10, 1.0 / c.scale);
    EXPECT_NEAR(target->presses[0].y(), 5, 1.0 / c.scale);

    // Past the design (right or below it) nothing is hit, and the design's background shows.
    const QPoint corner(c.window.width() - 1, c.window.height() - 1);
    QTest::mouseClick(host.viewport(), Qt::LeftButton, {}, corner);
    // This runs only when the window leaves room past the design. For 1280 x 480 at scale 1, the
    // corner (1279, 479) lies right of the design's 640 width. For 640 x 480 and 1280 x 960 there
    // is no such room.
    if (c.window.width() > 640 * c.scale + 1 || c.window.height() > 480 * c.scale + 1) {
        EXPECT_EQ(target->presses.size(), 1u);
        EXPECT_EQ(host.grab().toImage().pixelColor(corner).name().toStdString(), background.name().toStdString());
    }
}

// For 1280 x 480 the ratios are 2 and 1, so the scale is 1. For 320 x 480 they are 0.5 and 1, so
// the scale is 0.5.
INSTANTIATE_TEST_SUITE_P(Sizes, ScaledHostTest,
                         ::testing::Values(ScaleCase{{640, 480}, 1.0}, ScaleCase{{1280, 960}, 2.0},
                                           ScaleCase{{1280, 480}, 1.0}, ScaleCase{{320, 480}, 0.5}));

// ---- drawing --------------------------------------------------------------------------------

TEST(PaintingTest, ResizableImagesKeepTheirCapsAndTileOrStretchTheMiddle)
{
    // A 30 x 30 image: red 10-point corners, a middle of two 5-point columns (blue, green).
    QImage image(30, 30, QImage::Format_ARGB32);
    image.fill(Qt::red);
    for (int y = 10; y < 20; ++y)
        for (int x = 10; x < 20; ++x)
            image.setPixelColor(x, y, x < 15 ? Qt::blue : Qt::green);

    // With 10-point margins on a 70 x 40 canvas, the middle to fill is 50 x 20.
    const auto draw = [&](ui::ResizingMode mode) {
        QImage canvas(70, 40, QImage::Format_ARGB32);
        canvas.fill(Qt::white);
        QPainter painter(&canvas);
        ui::drawResizableImage(painter, QRectF(0, 0, 70, 40), image, QMarginsF(10, 10, 10, 10), mode);
        return canvas;
    };
    const QImage tiled = draw(ui::ResizingMode::tile);
    // The caps are drawn unscaled, so both far corners keep the image's red.
    EXPECT_EQ(tiled.pixelColor(2, 2), QColor(Qt::red));
    EXPECT_EQ(tiled.pixelColor(67, 37), QColor(Qt::red));
    // The 50-point middle repeats the 10-point pattern five times.
    for (int x : {12, 22, 32, 42, 52})
        EXPECT_EQ(tiled.pixelColor(x, 20), QColor(Qt::blue)) << x;
    // The middle starts at x 10 and each 10-point tile is blue for 5 points, then green for 5. So
    // 17, 27 and 57 fall on green.
    for (int x : {17, 27, 57})
        EXPECT_EQ(tiled.pixelColor(x, 20), QColor(Qt::green)) << x;

    const QImage stretched = draw(ui::ResizingMode::stretch);
    EXPECT_EQ(stretched.pixelColor(20, 20), QColor(Qt::blue)) << "the blue half covers 25 points";
    // Stretched, the 10-point middle becomes 50: blue covers x 10 to 35 and green covers 35 to 60.
    EXPECT_EQ(stretched.pixelColor(50, 20), QColor(Qt::green));
}

// ---- text field, links, controllers -----------------------------------------------------------

TEST(TextFieldTest, ReturnSubmitsEscapeCancelsAndLeavingIsReported)
{
    QWidget window;
    auto* field = new ui::TextField(&window);
    auto* other = new QLineEdit(&window);
    other->move(0, 40);
    std::string log;
    field->onSubmit = [&] { log += "s"; };
    field->onCancel = [&] { log += "c"; };
    field->onFocusLost = [&] { log += "l"; };
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The window must be active for focus moves to deliver the focus events `onFocusLost` relies
    // on.
    window.activateWindow();
    field->setFocus();
    QTest::keyClicks(field, "12");
    // Return logs "s" and Escape logs "c". Giving `other` the focus then logs "l".
    QTest::keyClick(field, Qt::Key_Return);
    QTest::keyClick(field, Qt::Key_Escape);
    other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(log, "scl");
    // Neither submitting nor cancelling altered the typed text.
    EXPECT_EQ(field->text(), "12");
}

// Our own links reach the desktop's opener letter for letter; web links go the browser's way.
TEST(OpenURLTest, HandsTheLinkOnAsWritten)
{
    testing_support::OpenerRecorder opener;
    testing_support::UrlCatcher web(QStringLiteral("https"));
    EXPECT_TRUE(ui::openURL("zindle://openAndUpdate"));
    EXPECT_TRUE(ui::openURL("zindle://openAndUpdate/A?B#C"));
    EXPECT_TRUE(ui::openURL("https://Vartlow.com/Help/"));
    // A page a feed names as an address goes as it is, escapes and all.
    EXPECT_TRUE(ui::openURL(QUrl("https://vartlow.com/Zindle%201.3/notes?a=b c")));
    // Only the two app-scheme links reach the opener, letter for letter, with their path, query
    // and fragment intact.
    EXPECT_EQ(opener.arguments(2), (QStringList{"zindle://openAndUpdate", "zindle://openAndUpdate/A?B#C"}));
    EXPECT_EQ(web.urls, (std::vector<QUrl>{QUrl("https://vartlow.com/Help/"),
                                           QUrl("https://vartlow.com/Zindle%201.3/notes?a=b c")}));

    // Refused: an empty link, one with no scheme, one containing spaces, and one starting with a
    // dash.
    for (const char* link : {"", "openAndUpdate", "zindle://open And Update", "-zindle://x"})
        EXPECT_FALSE(ui::openURL(link)) << link;
    // Waiting up to 300 ms for a third call still finds only the two earlier ones.
    EXPECT_EQ(opener.arguments(3, std::chrono::milliseconds(300)).size(), 2) << "nothing else was handed on";
}

TEST(ViewControllerTest, LoadsOnceAndTellsWhenTheViewAppears)
{
    struct Controller : ui::ViewController {
        int loads = 0;
        int appearances = 0;
        QWidget* window = nullptr;
        QPointer<QObject> partOfTheView;

    protected:
        QWidget* loadView() override
        {
            ++loads;
            auto* view = new QWidget;
            // A child owned by the view; it outlives the controller only if the view does.
            partOfTheView = new QObject(view);
            return view;
        }
        void viewDidAppear() override
        {
            ++appearances;
            window = view()->window();
        }
    };
    QWidget window;
    QPointer<QObject> viewsOwnChild;
    {
        Controller controller;
        QWidget* view = controller.view();
        viewsOwnChild = controller.partOfTheView;
        // A second `view()` call returns the same view without loading again.
        EXPECT_EQ(controller.view(), view);
        EXPECT_EQ(controller.loads, 1);
        // Parenting the view into the shown window is what triggers `viewDidAppear`.
        view->setParent(&window);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        EXPECT_EQ(controller.appearances, 1);
        EXPECT_EQ(controller.window, &window);
    }
    // The window keeps the view its controller left behind, with everything in it, and showing
    // it again calls nobody.
    window.hide();
    window.show();
    // The controller's view is the window's only child widget.
    EXPECT_EQ(window.findChildren<QWidget*>().size(), 1);
    EXPECT_FALSE(viewsOwnChild.isNull());
}
TEST(ViewAnchoringTest, PinsWithInsetsAndIgnoresAnAbsentView)
{
    QWidget view;
    view.resize(200, 100);
    QWidget pinned(&view);
    view.show(); // a hidden widget keeps its resize events until it is shown
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    pinned.setGeometry(1, 2, 3, 4);
    // A null view leaves the pinned widget's geometry untouched.
    ui::anchorToAllSidesOf(pinned, nullptr, QMargins(20, 10, 40, 30));
    EXPECT_EQ(pinned.geometry(), QRect(1, 2, 3, 4));

    // Insets top 10, left 20, bottom 30, right 40.
    ui::anchorToAllSidesOf(pinned, &view, QMargins(20, 10, 40, 30));
    // Width is 200 - 20 - 40 = 140; height is 100 - 10 - 30 = 60.
    EXPECT_EQ(pinned.geometry(), QRect(20, 10, 200 - 60, 100 - 40));
    // The pin follows later resizes of the view.
    view.resize(300, 200);
    EXPECT_EQ(pinned.geometry(), QRect(20, 10, 300 - 60, 200 - 40));
    // Anchoring again replaces the earlier insets rather than adding to them.
    ui::anchorToAllSidesOf(pinned, &view, QMargins());
    view.resize(310, 210);
    EXPECT_EQ(pinned.geometry(), QRect(0, 0, 310, 210));
}



TEST(ButtonTest, ActsOnAReleaseOverItAndLooksPressedOnlyWhileHeldOverIt)
{
    foundation::Observed<int> count{0};
    int actions = 0;
    ui::Button button([&] { return ui::ButtonLabel{QString::number(count.get()), QFont(), Qt::black, {}}; },
                      [&] { ++actions; });
    button.resize(button.sizeHint());
    button.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
    const QPoint inside = button.rect().center();

    QTest::mousePress(&button, Qt::LeftButton, {}, inside);
    EXPECT_TRUE(button.isPressed());
    // Moving outside while held clears the pressed look. Releasing there must not act.
    QTest::mouseMove(&button, QPoint(-20, -20));
    EXPECT_FALSE(button.isPressed()) << "leaving while held";
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(-20, -20));
    EXPECT_EQ(actions, 0);

    // A press and release both inside acts exactly once.
    QTest::mouseClick(&button, Qt::LeftButton, {}, inside);
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(button.label().text, "0");
    // The label reads `count`, so changing it to 10 widens the size hint to fit "10".
    count.set(10);
    EXPECT_GT(button.sizeHint().width(), ui::textSize("0", QFont()).width()) << "the size follows the label";
}

TEST(ViewTest, PicksTheImageScaleThroughEveryTransform)
{
    class ScaleProbe : public ui::View {
    public:
        qreal seen = 0;

    protected:
        void paint(QPainter& painter) override { seen = ui::pixelScale(painter); }
    };
    // Rendered into a 2x image.
    ScaleProbe rendered;
    rendered.setNaturalSize({10, 10});
    rendered.resize(10, 10);
    // A 20 x 20 image at device pixel ratio 2 is 10 x 10 logical points, matching the view.
    QImage image(20, 20, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    rendered.render(&image);
    EXPECT_DOUBLE_EQ(rendered.seen, 2);

    // Inside a design scaled by 3.
    ui::ScaledHost host(QSizeF(100, 100), Qt::black);
    auto* design = ui::zstack();
    auto* scaled = design->add(new ScaleProbe);
    scaled->setNaturalSize({10, 10});
    host.setContent(design);
    // A 300 x 300 host for a 100 x 100 design scales by 3.
    host.resize(300, 300);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    // Repainting synchronously guarantees `paint` has run before `seen` is read.
    host.viewport()->repaint();
    EXPECT_NEAR(scaled->seen, 3, 1e-9);
}
