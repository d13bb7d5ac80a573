/*
 * Places windows using a y-up screen space: Qt's y-down global rects are flipped against the
 * primary screen's height by toScreenSpace and fromScreenSpace, frame arithmetic is done in y-up
 * terms, and moveFrameTo flips back and moves the window by its frame's top-left. On top of this
 * sit centring on the screen's available area, centring over or above a view, titlebar height and
 * a horizontal shake animation. Each placing call requires the main thread.
 */
#include "Tarnkit/Foundation/WindowHelpers.h"

#include "platform/foundation/FatalError.h"
#include "platform/foundation/MainQueue.h"

#include <QGuiApplication>
#include <QPropertyAnimation>
#include <QScreen>
#include <QWidget>

#include <cmath>
#include <source_location>

namespace tarnkit::window {

namespace {

void requireMainThread(std::source_location where = std::source_location::current())
{
    foundation::mainQueue::requireMainThread("a window is placed off the main thread", "Tarnkit/WindowHelpers", where);
}

double primaryScreenHeight()
{
    const QScreen* primary = QGuiApplication::primaryScreen();
    // With no primary screen the height is 0.
    return primary ? primary->geometry().height() : 0.0;
}

void moveFrameTo(QWidget* window, const Rect& screenFrame)
{
    const QPointF topLeft = fromScreenSpace(screenFrame).topLeft();
    // QWidget::move places the frame's top-left, which matches the frameGeometry used by frame().
    window->move(static_cast<int>(std::lround(topLeft.x())), static_cast<int>(std::lround(topLeft.y())));
}

/// The view's rect in y-up screen coordinates, or none when it is not in a shown window.
std::optional<Rect> screenRect(const QWidget* view)
{
    // A view in a hidden window yields none, and the centring calls then leave the window where it
    // is.
    if (!view || !view->window()->isVisible())
        return std::nullopt;
    return toScreenSpace(QRectF(view->mapToGlobal(QPoint(0, 0)), view->size()));
}

} // namespace

Point centeredOrigin(const Rect& visibleFrame, const Rect& frame)
{
    // Visible frame 0 to 1000 wide and a frame 400 wide give x 300.
    return {visibleFrame.midX() - frame.width() * 0.5, visibleFrame.midY() - frame.height() * 0.5};
}

Point centeredHorizontallyOrigin(const Rect& visibleFrame, const Rect& frame, double topOffset)
{
    // In y-up terms the window's top edge sits topOffset below the visible area's top.
    return {visibleFrame.midX() - frame.width() * 0.5, visibleFrame.maxY() - frame.height() - topOffset};
}

Rect frameCentered(const Rect& viewRect, const Size& windowSize)
{
    // The offset is rounded before adding: a view 100 wide and a window 31 wide give 34.5, rounded
    // to 35.
    const double x = viewRect.minX() + std::round((viewRect.width() - windowSize.width) / 2);
    const double y = viewRect.minY() + std::round((viewRect.height() - windowSize.height) / 2);
    return Rect({x, y}, windowSize).integral();
}

Rect frameStandingOn(const Rect& viewRect, const Size& windowSize)
{
    const double x = viewRect.minX() + std::round((viewRect.width() - windowSize.width) / 2);
    // Its bottom edge sits on maxY, the view's top in y-up terms, so the window stands just above
    // the view.
    return Rect({x, viewRect.maxY()}, windowSize).integral();
}

std::array<Point, shakeKeyframeCount> shakeKeyframes(const Rect& frame)
{
    const double x0 = frame.minX();
    const double y0 = frame.minY();
    // Amplitude is 3% of the width, so 12 for a 400-wide frame; the keyframes swing left and right
    // three times and end at the start.
    const double d = 0.03 * frame.width();
    return {{{x0, y0},
             {x0 - d, y0},
             {x0 + d, y0},
             {x0 - d, y0},
             {x0 + d, y0},
             {x0 - d, y0},
             {x0 + d, y0},
             {x0, y0}}};
}

Rect toScreenSpace(const QRectF& qtGlobalRect)
{
    return VerticalFlip(Rect(0, 0, 0, primaryScreenHeight())).unmap(qtGlobalRect);
}

QRectF fromScreenSpace(const Rect& screenRect)
{
    return VerticalFlip(Rect(0, 0, 0, primaryScreenHeight())).map(screenRect);
}

Rect frame(const QWidget* window)
{
    return toScreenSpace(window->frameGeometry());
}

void properlyCenter(QWidget* window)
{
    requireMainThread();
    const QScreen* screen = window->screen();
    if (!screen)
        return;
    const Rect current = frame(window);
    // The available geometry leaves out screen areas reserved by the system.
    moveFrameTo(window, Rect(centeredOrigin(toScreenSpace(screen->availableGeometry()), current), current.size));
}

void properlyCenterHorizontally(QWidget* window, double topOffset)
{
    requireMainThread();
    const QScreen* screen = window->screen();
    if (!screen)
        return;
    const Rect current = frame(window);
    const Point origin = centeredHorizontallyOrigin(toScreenSpace(screen->availableGeometry()), current, topOffset);
    moveFrameTo(window, Rect(origin, current.size));
}

void centerFrame(QWidget* window, const QWidget* view, bool display)
{
    requireMainThread();
    const auto rect = screenRect(view);
    if (!rect)
        return;
    moveFrameTo(window, frameCentered(*rect, frame(window).size));
    if (display)
        window->repaint();
}

void horizontallyCenterFrame(QWidget* window, const QWidget* view, bool display)
{
    requireMainThread();
    const auto rect = screenRect(view);
    if (!rect)
        return;
    moveFrameTo(window, frameStandingOn(*rect, frame(window).size));
    if (display)
        window->repaint();
}

double titlebarHeight(const QWidget* window)
{
    // Difference between outer and client heights, which includes all vertical frame decoration,
    // not only the title bar.
    return window->frameGeometry().height() - window->geometry().height();
}

QPropertyAnimation* shake(QWidget* window)
{
    requireMainThread();
    const Rect current = frame(window);
    const auto keyframes = shakeKeyframes(current);
    // Keyframes are applied as x offsets from the current pos, in Qt's own coordinates, so the
    // y-up flip never touches y.
    const QPoint start = window->pos();

    auto* animation = new QPropertyAnimation(window, "pos", window);
    // shakeDuration is in seconds; the animation takes milliseconds.
    animation->setDuration(static_cast<int>(std::lround(shakeDuration * 1000)));
    for (int i = 0; i < shakeKeyframeCount; ++i) {
        // Only x moves; y stays where it is in either coordinate system.
        const double dx = keyframes[static_cast<std::size_t>(i)].x - current.x();
        // Keyframe i sits at i / (count - 1), so the first is at 0 and the last at 1.
        animation->setKeyValueAt(double(i) / (shakeKeyframeCount - 1),
                                 QPoint(start.x() + static_cast<int>(std::lround(dx)), start.y()));
    }
    // The window parents the animation and it deletes itself when it stops, so the returned
    // pointer is only valid while it runs.
    animation->start(QAbstractAnimation::DeleteWhenStopped);
    return animation;
}

} // namespace tarnkit::window
