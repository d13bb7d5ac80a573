/*
 * Watches one widget's mouse events through an event filter and turns a left-button press, drag
 * and release into calls to press, move and release, tracking one gesture at a time. Positions are
 * stored in Qt's y-down local coordinates and passed on in y-up form through viewFlip. setState
 * runs the action for every state except possible and failed. Disabling the recogniser or hiding
 * the view during a gesture stops tracking and calls cancel. The recogniser is a QObject child of
 * the view, so it is deleted with it.
 */
#include "Tarnkit/Controls/GestureRecognizer.h"

#include "Tarnkit/Controls/Cell.h"

#include "platform/foundation/MainQueue.h"

#include <QMouseEvent>
#include <QWidget>

namespace tarnkit {

GestureRecognizer::GestureRecognizer(QWidget* view, Action action)
    : QObject(view), view_(view), action_(std::move(action))
{
    foundation::mainQueue::requireMainThread("a gesture recogniser is used off the main thread",
                                             "Tarnkit/GestureRecognizer");
    // Without this filter no mouse event reaches the recogniser.
    view->installEventFilter(this);
}

GestureRecognizer::~GestureRecognizer() = default;

void GestureRecognizer::setEnabled(bool enabled)
{
    enabled_ = enabled;
    // Tracking is cleared before cancel so that a later release does not reach release() for a
    // gesture that has already ended.
    if (!enabled && tracking_) {
        tracking_ = false;
        cancel();
    }
}

Point GestureRecognizer::location(const QWidget* in) const
{
    const QWidget* own = view_.data();
    if (!own)
        return {};
    const QWidget* target = in ? in : own;
    // lastLocation_ is in view_'s local coordinates, so another widget needs mapFrom before the
    // y-up unmap; once the view is gone the result is the default point.
    const QPointF local = target == own ? toQt(lastLocation_) : target->mapFrom(own, toQt(lastLocation_));
    return viewFlip(*target).unmap(local);
}

Point GestureRecognizer::locationOf(const QMouseEvent& event) const
{
    return viewFlip(*view_).unmap(event.position());
}

void GestureRecognizer::cancel()
{
    // An active gesture ends as cancelled, which runs the action; one that never began becomes
    // failed, which setState does not report.
    setState(isActive() ? GestureState::cancelled : GestureState::failed);
}

void GestureRecognizer::setState(GestureState state)
{
    state_ = state;
    if (state == GestureState::possible || state == GestureState::failed || !action_)
        return;
    action_(*this);
}

bool GestureRecognizer::eventFilter(QObject* watched, QEvent* event)
{
    // Events for other objects, and every event while disabled, go to the default handling.
    if (watched != view_ || !enabled_)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // A second press during tracking is ignored so that a gesture is never restarted; state_
        // is reset directly, not through setState, so the action is not called.
        if (mouse->button() == Qt::LeftButton && !tracking_) {
            tracking_ = true;
            lastLocation_ = fromQt(mouse->position());
            state_ = GestureState::possible;
            press(locationOf(*mouse), qint64(mouse->timestamp()));
        }
        break;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Moves without the left button held are ignored.
        if (tracking_ && (mouse->buttons() & Qt::LeftButton)) {
            lastLocation_ = fromQt(mouse->position());
            move(locationOf(*mouse), qint64(mouse->timestamp()));
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (tracking_ && mouse->button() == Qt::LeftButton) {
            tracking_ = false;
            lastLocation_ = fromQt(mouse->position());
            release(locationOf(*mouse), qint64(mouse->timestamp()));
        }
        break;
    }
    // A hidden view gets no release, so an open gesture is cancelled here.
    case QEvent::Hide:
        if (tracking_) {
            tracking_ = false;
            cancel();
        }
        break;
    default:
        break;
    }
    // Never holds an event back (and touches nothing more: the action may have ended the view).
    return false;
}

} // namespace tarnkit
