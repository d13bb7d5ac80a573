/*
 * Implements the base control widget that owns a single cell and draws through it. The constructor
 * and setCell give the cell a back-pointer to the control and copy the widget's enabled flag into
 * it, and changeEvent keeps that flag in step afterwards. sizeHint turns the cell's size plus the
 * alignment-rect insets into a frame size. paintEvent converts Qt's y-down dirty rect to y-up
 * before calling the virtual drawRect. Focus and activation changes only schedule a repaint, and
 * subclasses draw the ring.
 */
#include "Tarnkit/Controls/Control.h"

#include "Tarnkit/Foundation/ViewSugar.h"

#include "platform/foundation/FatalError.h"
#include "platform/foundation/MainQueue.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

#include <cmath>

namespace tarnkit {

namespace {

constexpr const char* source = "Tarnkit/Control";

// A negative intrinsic value (noIntrinsicMetric) becomes -1, which QSize treats as invalid, and
// its insets are not applied; otherwise the insets are added and rounded up, e.g. 40.2 + 3 gives
// 44.
int frameDimension(double intrinsic, double insets)
{
    return intrinsic < 0 ? -1 : int(std::ceil(intrinsic + insets));
}

} // namespace

Control::Control(std::unique_ptr<Cell> cell, QWidget* parent) : QWidget(parent)
{
    requireMainThread(source);
    // Turns off the native macOS focus rectangle so that focus shows only through the control's
    // own drawing.
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setCell(std::move(cell));
}

Control::~Control() = default;

void Control::requireMainThread(const char* file, std::source_location where)
{
    foundation::mainQueue::requireMainThread("a control is used off the main thread", file, where);
}

void Control::setCell(std::unique_ptr<Cell> cell)
{
    requireMainThread(source);
    // A null cell stops the process here, because every other method dereferences cell_ without a
    // check.
    if (!cell)
        foundation::fatalError("a control needs a cell", source);
    cell_ = std::move(cell);
    // The back-pointer is set first so the cell can reach its control; updateGeometry then makes
    // layouts ask sizeHint again for the new cell's size.
    cell_->setControlView(this);
    cell_->setEnabled(isEnabled());
    updateGeometry();
    update();
}

Size Control::intrinsicContentSize() const
{
    return cell_->cellSize();
}

EdgeInsets Control::alignmentRectInsets() const
{
    return {};
}

QSize Control::sizeHint() const
{
    const Size intrinsic = intrinsicContentSize();
    const EdgeInsets insets = alignmentRectInsets();
    return QSize(frameDimension(intrinsic.width, horizontal(insets)), frameDimension(intrinsic.height, vertical(insets)));
}

bool Control::isFirstResponder() const
{
    return isFirstResponderInCurrentWindow(this);
}

Rect Control::focusRingMaskBounds() const
{
    return bounds();
}

void Control::drawFocusRingMask(QPainter&)
{
}

void Control::drawRect(QPainter& painter, const Rect&)
{
    cell_->draw(painter, bounds(), *this);
}

void Control::paintEvent(QPaintEvent* event)
{
    requireMainThread(source);
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    // The event's rect is in Qt's y-down widget coordinates, and viewFlip unmaps it into the y-up
    // space that drawRect expects.
    drawRect(painter, viewFlip(*this).unmap(QRectF(event->rect())));
}

void Control::changeEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::EnabledChange:
        // Keeps the cell's enabled flag equal to the widget's, as setCell first set it.
        cell_->setEnabled(isEnabled());
        update();
        break;
    case QEvent::ActivationChange:
        // The focus ring shows only in the key window.
        update();
        break;
    default:
        break;
    }
    QWidget::changeEvent(event);
}

void Control::focusInEvent(QFocusEvent* event)
{
    // Focus changes only repaint; subclasses draw the ring in drawRect when focusRing::isShown.
    update();
    QWidget::focusInEvent(event);
}

void Control::focusOutEvent(QFocusEvent* event)
{
    update();
    QWidget::focusOutEvent(event);
}

} // namespace tarnkit
