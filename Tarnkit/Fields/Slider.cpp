/*
 * Slider is a Qt control whose value lives in a SliderCell, and the widget turns mouse drags and
 * keys into cell values and repaints. A left press starts tracking. Each move calls track, which
 * maps the pointer to a value through the cell's valueAt. A release ends tracking and always sends
 * the action, while presses and drags send it only when continuous_ is set. sendAction keeps the
 * event type that caused it in currentEvent_ for as long as the action signal is being delivered.
 */
#include "Tarnkit/Fields/Slider.h"

#include "platform/foundation/FatalError.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <utility>

namespace tarnkit {

namespace {

constexpr const char* source = "Tarnkit/Slider";
// Arrow keys move by a twentieth of the range: with min 0 and max 100, each press moves the value
// by 5.
constexpr double keyStepsPerRange = 20;

// The test includes all four edges, so a press exactly on the knob's border counts as grabbing the
// knob.
bool contains(const Rect& rect, const Point& point)
{
    return point.x >= rect.minX() && point.x <= rect.maxX() && point.y >= rect.minY() && point.y <= rect.maxY();
}

} // namespace

Slider::Slider(QWidget* parent) : Slider(std::make_unique<SliderCell>(), parent)
{
}

// Strong focus lets both clicks and Tab give the slider keyboard focus. The fixed vertical policy
// stops layouts from stretching it in height.
Slider::Slider(std::unique_ptr<SliderCell> cell, QWidget* parent) : Control(std::move(cell), parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void Slider::setCell(std::unique_ptr<Cell> cell)
{
    // The setters below use the cell as a SliderCell, so a cell of any other type is refused at
    // once with a fatal error.
    if (!dynamic_cast<SliderCell*>(cell.get()))
        foundation::fatalError("a slider's cell must be a SliderCell", source);
    Control::setCell(std::move(cell));
}

void Slider::setDoubleValue(double value)
{
    sliderCell().setDoubleValue(value);
    update();
}

void Slider::setMinValue(double value)
{
    sliderCell().setMinValue(value);
    update();
}

void Slider::setMaxValue(double value)
{
    sliderCell().setMaxValue(value);
    update();
}

void Slider::setSliderType(SliderType type)
{
    sliderCell().setSliderType(type);
    // The slider type and orientation change the cell's size (28×28 for circular, a long bar for
    // linear), so the intrinsic size must be recomputed.
    invalidateIntrinsicContentSize();
    update();
}

void Slider::setVertical(bool vertical)
{
    sliderCell().setVertical(vertical);
    invalidateIntrinsicContentSize();
    update();
}

void Slider::sendAction(EventType type)
{
    requireMainThread(source);
    // std::exchange saves the outer event type and it is restored after the emit, so an action
    // sent from inside another action's handler leaves the outer type in place when it returns.
    const std::optional<EventType> outer = std::exchange(currentEvent_, type);
    emit action();
    currentEvent_ = outer;
}

Point Slider::localPoint(const QMouseEvent& event) const
{
    return viewFlip(*this).unmap(event.position());
}

void Slider::track(const Point& point)
{
    // Adding grabOffset_ moves the pointer to where the knob's centre should be, so the value
    // follows the knob's centre rather than the raw pointer.
    const Point centre{point.x + grabOffset_.x, point.y + grabOffset_.y};
    sliderCell().setDoubleValue(sliderCell().valueAt(centre));
    update();
}

void Slider::mousePressEvent(QMouseEvent* event)
{
    // Only a left press on an enabled cell starts tracking. A second press while already tracking
    // goes to the base class.
    if (event->button() != Qt::LeftButton || !cell().isEnabled() || tracking_) {
        Control::mousePressEvent(event);
        return;
    }
    tracking_ = true;
    const Point point = localPoint(*event);
    // A linear knob keeps its place under the pointer; elsewhere the knob comes to the press.
    grabOffset_ = {};
    if (sliderType() == SliderType::linear && contains(sliderCell().knobRect(false), point)) {
        const Point centre = sliderCell().knobCenter();
        // A horizontal knob centred at x 50 and pressed at x 46 gives an offset of (4, 0), so
        // track puts the centre back at 50 and the value does not jump.
        grabOffset_ = isVertical() ? Point{0, centre.y - point.y} : Point{centre.x - point.x, 0};
    }
    // The cell draws the knob darker while it is highlighted, and it stays highlighted until the
    // release.
    cell().highlight(true, bounds(), *this);
    track(point);
    if (continuous_)
        sendAction(EventType::leftMouseDown);
}

void Slider::mouseMoveEvent(QMouseEvent* event)
{
    if (!tracking_) {
        Control::mouseMoveEvent(event);
        return;
    }
    track(localPoint(*event));
    if (continuous_)
        sendAction(EventType::leftMouseDragged);
}

void Slider::mouseReleaseEvent(QMouseEvent* event)
{
    // The release is tracked one last time so the final value matches the release point before
    // leftMouseUp is sent, even when the slider is not continuous.
    if (!tracking_ || event->button() != Qt::LeftButton) {
        Control::mouseReleaseEvent(event);
        return;
    }
    tracking_ = false;
    track(localPoint(*event));
    cell().highlight(false, bounds(), *this);
    sendAction(EventType::leftMouseUp);
}

void Slider::keyPressEvent(QKeyEvent* event)
{
    // With an empty range the step is 0, so the arrow keys change nothing.
    const double step = (maxValue() - minValue()) / keyStepsPerRange;
    double value = doubleValue();
    switch (event->key()) {
    case Qt::Key_Right:
    case Qt::Key_Up:
        value += step;
        break;
    case Qt::Key_Left:
    case Qt::Key_Down:
        value -= step;
        break;
    case Qt::Key_Home:
        value = minValue();
        break;
    case Qt::Key_End:
        value = maxValue();
        break;
    default:
        Control::keyPressEvent(event);
        return;
    }
    // A disabled slider still takes the handled keys without changing its value. Other keys still
    // reach the base class.
    if (!cell().isEnabled())
        return;
    // setDoubleValue clamps through the cell, so Right at the maximum stays at the maximum, yet
    // the keyDown action is still sent.
    setDoubleValue(value);
    sendAction(EventType::keyDown);
}

} // namespace tarnkit
