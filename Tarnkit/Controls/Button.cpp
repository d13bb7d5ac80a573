/*
 * A control whose state and drawing live in a ButtonCell. Each setter forwards to the cell, then
 * either re-measures and repaints, when the content's size can change, or only repaints. A click
 * comes from a left mouse press released inside the bounds, or from Space pressed and released
 * with no modifiers. tracking_ records which of the two is in progress, so they cannot overlap.
 * Both paths end in performClick, which advances the cell's state and emits action.
 */
#include "Tarnkit/Controls/Button.h"

#include "platform/foundation/FatalError.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace tarnkit {

namespace {

constexpr const char* source = "Tarnkit/Button";

} // namespace

Button::Button(std::unique_ptr<ButtonCell> cell, QWidget* parent) : Control(std::move(cell), parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
}

void Button::setCell(std::unique_ptr<Cell> cell)
{
    // Any other cell is fatal, so buttonCell() can rely on the cell being a ButtonCell.
    if (!dynamic_cast<ButtonCell*>(cell.get()))
        foundation::fatalError("a button's cell must be a ButtonCell", source);
    Control::setCell(std::move(cell));
}

void Button::contentChanged()
{
    // For changes that can alter the intrinsic size; setters that only change the look call update
    // alone.
    invalidateIntrinsicContentSize();
    update();
}

void Button::setTitle(const QString& title)
{
    cell().setTitle(title);
    contentChanged();
}

void Button::setImage(ImageRef image)
{
    cell().setImage(std::move(image));
    contentChanged();
}

void Button::setImagePosition(ImagePosition position)
{
    buttonCell().setImagePosition(position);
    contentChanged();
}

void Button::setImageScaling(ImageScaling scaling)
{
    buttonCell().setImageScaling(scaling);
    update();
}

void Button::setState(ControlStateValue state)
{
    cell().setStateValue(state);
    update();
}

void Button::setButtonType(ButtonType type)
{
    buttonCell().setButtonType(type);
    update();
}

void Button::setBordered(bool bordered)
{
    cell().setBordered(bordered);
    contentChanged();
}

void Button::setBezelStyle(BezelStyle style)
{
    buttonCell().setBezelStyle(style);
    update();
}

void Button::highlight(bool flag)
{
    cell().highlight(flag, bounds(), *this);
}

void Button::performClick()
{
    requireMainThread(source);
    // A disabled cell swallows the click: no state change and no action signal.
    if (!cell().isEnabled())
        return;
    buttonCell().setNextState();
    update();
    emit action();
}

void Button::mousePressEvent(QMouseEvent* event)
{
    // Only an enabled, idle button starts tracking, and only on a left press; every other press
    // goes to Control.
    if (event->button() != Qt::LeftButton || !cell().isEnabled() || tracking_ != Tracking::none) {
        Control::mousePressEvent(event);
        return;
    }
    tracking_ = Tracking::mouse;
    highlight(true);
}

void Button::mouseMoveEvent(QMouseEvent* event)
{
    if (tracking_ != Tracking::mouse) {
        Control::mouseMoveEvent(event);
        return;
    }
    const bool inside = rect().contains(event->position().toPoint());
    // The highlight follows the pointer: it clears on leaving the bounds and returns on coming
    // back, and highlight is called only when the flag changes.
    if (inside != cell().isHighlighted())
        highlight(inside);
}

void Button::mouseReleaseEvent(QMouseEvent* event)
{
    if (tracking_ != Tracking::mouse || event->button() != Qt::LeftButton) {
        Control::mouseReleaseEvent(event);
        return;
    }
    tracking_ = Tracking::none;
    const bool inside = rect().contains(event->position().toPoint());
    // The highlight clears on every release, but the click fires only when the release is inside
    // the bounds.
    highlight(false);
    if (inside)
        performClick();
}

void Button::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Space || event->modifiers() != Qt::NoModifier) {
        Control::keyPressEvent(event);
        return;
    }
    // Auto-repeated presses are taken without restarting tracking, so holding Space highlights
    // once.
    if (!event->isAutoRepeat() && tracking_ == Tracking::none && cell().isEnabled()) {
        tracking_ = Tracking::key;
        highlight(true);
    }
}

void Button::keyReleaseEvent(QKeyEvent* event)
{
    // Only the first non-repeated Space release after a key-started press clicks; repeats are
    // passed on.
    if (event->key() != Qt::Key_Space || event->isAutoRepeat() || tracking_ != Tracking::key) {
        Control::keyReleaseEvent(event);
        return;
    }
    tracking_ = Tracking::none;
    highlight(false);
    performClick();
}

void Button::focusOutEvent(QFocusEvent* event)
{
    // A key press in progress ends without a click when the focus leaves.
    if (tracking_ == Tracking::key) {
        tracking_ = Tracking::none;
        highlight(false);
    }
    Control::focusOutEvent(event);
}

} // namespace tarnkit
