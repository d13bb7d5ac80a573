/*
 * A search field whose cell must be a StyledSearchFieldCell. setVerticallyCenter records the
 * choice and hands it to the cell. Alignment insets come from the cell class's shared style, and
 * the intrinsic size grows to the current bezel image. Drawing adds the cell's focus ring after
 * the base field draws.
 */
#include "Tarnkit/Controls/StyledSearchField.h"

#include "Tarnkit/Foundation/Image.h"

#include "platform/foundation/FatalError.h"

#include <algorithm>

namespace tarnkit {

namespace {

constexpr const char* source = "Tarnkit/StyledSearchField";

} // namespace

StyledSearchField::StyledSearchField(QWidget* parent) : SearchField(std::make_unique<StyledSearchFieldCell>(), parent)
{
}

void StyledSearchField::setCell(std::unique_ptr<Cell> cell)
{
    if (!dynamic_cast<StyledSearchFieldCell*>(cell.get()))
        foundation::fatalError("a styled search field's cell must be a StyledSearchFieldCell", source);
    SearchField::setCell(std::move(cell));
}

void StyledSearchField::setVerticallyCenter(bool center)
{
    // Stops rather than ignore the setting when the cell is of another kind.
    auto* styled = cellAs<StyledSearchFieldCell>();
    if (!styled)
        foundation::fatalError("verticallyCenter needs a StyledSearchFieldCell", source);
    verticallyCenter_ = center;
    styled->setVerticallyCenter(center);
    update();
}

EdgeInsets StyledSearchField::alignmentRectInsets() const
{
    // The insets are those of the class style shared by every styled search field cell, not a
    // per-cell value.
    if (cellAs<StyledSearchFieldCell>())
        return StyledSearchFieldCell::classStyle().alignmentRectInsets();
    return SearchField::alignmentRectInsets();
}

Size StyledSearchField::intrinsicContentSize() const
{
    const Size size = SearchField::intrinsicContentSize();
    const auto* styled = cellAs<StyledSearchFieldCell>();
    // Without a styled cell, a bezel or a bezel image, the base size stands.
    if (!styled || !isBezeled())
        return size;
    const ImageRef bezel = styled->currentBezelImage();
    if (!bezel)
        return size;
    const EdgeInsets insets = alignmentRectInsets();
    // Grows to the bezel, then drops the insets: base 100×20, bezel 120×24 and insets of 6 across
    // and 2 down give 114×22.
    return {std::max(size.width, bezel->size().width()) - horizontal(insets),
            std::max(size.height, bezel->size().height()) - vertical(insets)};
}

void StyledSearchField::drawRect(QPainter& painter, const Rect& dirtyRect)
{
    SearchField::drawRect(painter, dirtyRect);
    // The focus ring is drawn after the field so that it lies on top.
    drawCellFocusRing<StyledSearchFieldCell>(painter);
}

} // namespace tarnkit
