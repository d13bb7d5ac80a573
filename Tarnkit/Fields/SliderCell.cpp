/*
 * Holds a slider's value range and maps values to geometry and back, for horizontal, vertical and
 * circular sliders. The setters ignore NaN and clamp the value into the range. fraction() turns
 * the value into 0..1, knobCenter and knobRect place the knob from that fraction, and valueAt
 * turns a pointer position back into a value. The rectangles come from the control view's bounds
 * through drawingRect, so without a view they are empty. draw paints the bar, then the tick marks,
 * then the knob, mapping cell rectangles to Qt's through viewFlip.
 */
#include "Tarnkit/Fields/SliderCell.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tarnkit {

namespace {

constexpr const char* source = "Tarnkit/SliderCell";
// This is the width of a linear slider's groove across its short side.
constexpr double linearBarThickness = 4;

// max(lo, min(v, hi)): a range upside down yields lo instead of undefined behaviour.
double clampToRange(double value, double lo, double hi)
{
    return std::max(lo, std::min(value, hi));
}

} // namespace

SliderCell::SliderCell()
{
    requireMainThread(source);
}

void SliderCell::setMinValue(double value)
{
    // A NaN bound is ignored, and the previous bound stays.
    if (std::isnan(value))
        return;
    minValue_ = value;
    // Moving a bound clamps the current value again: with a value of 80, setting the maximum to 50
    // leaves the value at 50.
    value_ = clampToRange(value_, minValue_, maxValue_);
}

void SliderCell::setMaxValue(double value)
{
    if (std::isnan(value))
        return;
    maxValue_ = value;
    value_ = clampToRange(value_, minValue_, maxValue_);
}

void SliderCell::setDoubleValue(double value)
{
    if (std::isnan(value))
        return;
    value_ = clampToRange(value, minValue_, maxValue_);
}

double SliderCell::fraction() const
{
    const double range = maxValue_ - minValue_;
    // An empty or inverted range gives fraction 0, so the knob rests at the start instead of
    // dividing by zero.
    return range > 0 ? (value_ - minValue_) / range : 0;
}

double SliderCell::knobThickness() const
{
    return 16;
}

Rect SliderCell::trackRect() const
{
    const QWidget* view = controlView();
    return view ? drawingRect(bounds(*view)) : Rect();
}

Rect SliderCell::barRect(bool) const
{
    const Rect track = trackRect();
    if (!controlView())
        return {};
    if (sliderType() == SliderType::circular) {
        // A circular bar is the largest square centred in the track: a 40×28 track gives a 28×28
        // bar.
        const double side = std::min(track.width(), track.height());
        return centred({side, side}, track);
    }
    if (isVertical())
        return Rect(track.x(), track.y(), linearBarThickness, track.height()).centerX(track, 1);
    return Rect(track.x(), track.y(), track.width(), linearBarThickness).centerY(track, 1);
}

Point SliderCell::knobCenter() const
{
    const Rect track = trackRect();
    const double t = knobThickness();
    if (sliderType() == SliderType::circular) {
        const Rect bar = barRect(false);
        // The radius is pulled in by half the knob's thickness so the 16-point knob stays inside
        // the circle. Bars narrower than the knob clamp the radius to 0, which puts the knob at
        // the centre.
        const double radius = std::max(bar.width() * 0.5 - t * 0.5, 0.0);
        const double angle = fraction() * 2 * std::numbers::pi; // clockwise from the top
        // Fraction 0.25 gives an angle of π/2 and a centre of (midX + radius, midY). Fraction 0
        // gives (midX, midY + radius).
        return {bar.midX() + radius * std::sin(angle), bar.midY() + radius * std::cos(angle)};
    }
    if (isVertical())
        return {track.midX(), track.minY() + t * 0.5 + fraction() * std::max(track.height() - t, 0.0)};
    return {track.minX() + t * 0.5 + fraction() * std::max(track.width() - t, 0.0), track.midY()};
}

Rect SliderCell::knobRect(bool) const
{
    if (!controlView())
        return {};
    const Rect track = trackRect();
    const double t = knobThickness();
    const Point centre = knobCenter();
    if (sliderType() == SliderType::circular)
        return Rect(centre.x - t * 0.5, centre.y - t * 0.5, t, t);
    if (isVertical())
        return Rect(track.x(), centre.y - t * 0.5, track.width(), t);
    return Rect(centre.x - t * 0.5, track.y(), t, track.height());
}

double SliderCell::valueAt(const Point& point) const
{
    const Rect track = trackRect();
    const double t = knobThickness();
    double f = 0;
    if (sliderType() == SliderType::circular) {
        const Rect bar = barRect(false);
        // The arguments to atan2 are (dx, dy), matching knobCenter's use of sin for x and cos for
        // y, so a point at the knob's centre maps back to the same fraction. Negative angles are
        // then wrapped into [0, 2π).
        const double angle = std::atan2(point.x - bar.midX(), point.y - bar.midY());
        f = (angle < 0 ? angle + 2 * std::numbers::pi : angle) / (2 * std::numbers::pi);
    } else if (isVertical()) {
        const double travel = track.height() - t;
        // This inverts knobCenter's linear formula: on the 116-wide track, x 58 gives (58 − 0 − 8)
        // / 100 = 0.5.
        f = travel > 0 ? (point.y - track.minY() - t * 0.5) / travel : 0;
    } else {
        const double travel = track.width() - t;
        f = travel > 0 ? (point.x - track.minX() - t * 0.5) / travel : 0;
    }
    // The fraction is clamped, so points beyond either end give exactly the minimum or the
    // maximum.
    return minValue_ + std::clamp(f, 0.0, 1.0) * (maxValue_ - minValue_);
}

Size SliderCell::cellSize() const
{
    const double t = knobThickness();
    if (sliderType() == SliderType::circular)
        return {28, 28};
    // A linear cell is 2t (32) along its axis and 20 across it. A circular cell is a fixed 28×28.
    return isVertical() ? Size{20, 2 * t} : Size{2 * t, 20};
}

void SliderCell::drawBar(QPainter& painter, const Rect& rect, bool)
{
    const QWidget* view = controlView();
    // A missing view or an empty rect draws nothing.
    if (!view || !(rect.width() > 0 && rect.height() > 0))
        return;
    QColor groove = *controlTextColor();
    // The groove is the control text colour at 30% alpha, or 15% when disabled.
    groove.setAlphaF(isEnabled() ? 0.3f : 0.15f);
    const QRectF target = viewFlip(*view).map(rect);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (sliderType() == SliderType::circular) {
        painter.setPen(QPen(groove, 2));
        // The 1-point inset keeps the 2-point pen inside the target rect.
        painter.drawEllipse(target.adjusted(1, 1, -1, -1));
    } else {
        // A corner radius of half the short side gives the groove rounded, pill-shaped ends.
        const double radius = std::min(target.width(), target.height()) * 0.5;
        painter.setPen(Qt::NoPen);
        painter.setBrush(groove);
        painter.drawRoundedRect(target, radius, radius);
    }
    painter.restore();
}

void SliderCell::drawKnob(QPainter& painter, const Rect& rect)
{
    const QWidget* view = controlView();
    if (!view || !(rect.width() > 0 && rect.height() > 0))
        return;
    QColor face = *controlTextColor();
    if (!isEnabled())
        face.setAlphaF(face.alphaF() * 0.5f);
    const QRectF target = viewFlip(*view).map(rect);
    const double side = std::min(target.width(), target.height());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // darker(130) divides the brightness by 1.3 while the knob is pressed.
    painter.setBrush(isHighlighted() ? face.darker(130) : face);
    // The knob is drawn as a circle the size of the rect's short side, so a linear knob that spans
    // the full track width is still round.
    painter.drawEllipse(QRectF(target.center().x() - side * 0.5, target.center().y() - side * 0.5, side, side));
    painter.restore();
}

void SliderCell::drawTickMarks(QPainter&)
{
}

void SliderCell::draw(QPainter& painter, const Rect&, QWidget&)
{
    requireMainThread(source);
    drawBar(painter, barRect(false), false);
    drawTickMarks(painter);
    drawKnob(painter, knobRect(false));
}

} // namespace tarnkit
