/*
 * A text field with a cancel button, whose cell is always a SearchFieldCell: the constructors
 * supply one and setCell stops on any other kind. A left-button press inside the cancel button
 * starts tracking in trackingCancel_ and highlights the button. Moves keep the highlight in step
 * with whether the pointer is inside. A release inside clears the text and emits action. Any other
 * mouse event goes to TextField.
 */
#include "Tarnkit/Controls/SearchField.h"

#include "platform/foundation/FatalError.h"

#include <QMouseEvent>

namespace tarnkit {

SearchField::SearchField(QWidget* parent) : SearchField(std::make_unique<SearchFieldCell>(), parent)
{
}

SearchField::SearchField(std::unique_ptr<SearchFieldCell> cell, QWidget* parent) : TextField(std::move(cell), parent)
{
}

void SearchField::setCell(std::unique_ptr<Cell> cell)
{
    // Checked at run time, so that the searchCell() calls below always work on a search cell.
    if (!dynamic_cast<SearchFieldCell*>(cell.get()))
        foundation::fatalError("a search field's cell must be a SearchFieldCell", "Tarnkit/SearchField");
    TextField::setCell(std::move(cell));
}

bool SearchField::inCancelButton(const QPointF& point) const
{
    const Rect cancel = searchCell().cancelButtonRect(bounds());
    // An empty cancel rect means no button, so nothing hits it; the cell's rect is mapped through
    // viewFlip into widget coordinates before the test.
    return cancel.hasNonZeroDimensions() && viewFlip(*this).map(cancel).contains(point);
}

void SearchField::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && isEnabled() && inCancelButton(event->position())) {
        trackingCancel_ = true;
        searchCell().cancelButtonCell().highlight(true, bounds(), *this);
        event->accept();
        return;
    }
    TextField::mousePressEvent(event);
}

void SearchField::mouseMoveEvent(QMouseEvent* event)
{
    if (!trackingCancel_) {
        TextField::mouseMoveEvent(event);
        return;
    }
    const bool inside = inCancelButton(event->position());
    // Redraws only when the inside state flips, not on every move.
    if (inside != searchCell().cancelButtonCell().isHighlighted())
        searchCell().cancelButtonCell().highlight(inside, bounds(), *this);
}

void SearchField::mouseReleaseEvent(QMouseEvent* event)
{
    // Only a left-button release ends tracking; other buttons pass through while it goes on.
    if (!trackingCancel_ || event->button() != Qt::LeftButton) {
        TextField::mouseReleaseEvent(event);
        return;
    }
    trackingCancel_ = false;
    const bool inside = inCancelButton(event->position());
    // The highlight is cleared whether or not the release is inside; text is cleared only when it
    // is.
    searchCell().cancelButtonCell().highlight(false, bounds(), *this);
    if (inside) {
        setStringValue(QString());
        emit action();
    }
}

} // namespace tarnkit
