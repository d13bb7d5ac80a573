/*
 * A table header cell that fills its frame with a tint colour, then draws its title and its image
 * on top. The title's horizontal padding depends on whether the frame starts near the left edge,
 * which marks the first column. Enabled and highlighted flags are reported as a
 * StyledControlState, and highlight() repaints the whole view. One TableViewStyle is shared by
 * every instance.
 */
#include "Tarnkit/Fields/StyledTableHeaderCell.h"

#include "Tarnkit/Foundation/Image.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace tarnkit {

namespace {

constexpr double firstColumnInset = 4;
constexpr double columnInset = 1;
// A frame starting left of x 5 counts as the first column and gets a 4-point inset; other frames
// get 1.
constexpr double firstColumnLimit = 5;

} // namespace

StyledTableHeaderCell::StyledTableHeaderCell(QString title, ImageRef image)
    : TableHeaderCell(std::move(title)), tintColor_(controlBackgroundColor())
{
    setImage(std::move(image));
}

TableViewStyle& StyledTableHeaderCell::classStyle()
{
    // Made once and kept for the whole run.
    static TableViewStyle* const style = new TableViewStyle();
    return *style;
}

StyledControlState StyledTableHeaderCell::controlState() const
{
    // The flags combine, so a cell can be both disabled and highlighted.
    StyledControlState state = StyledControlState::defaultState;
    if (!isEnabled())
        state.formUnion(StyledControlState::disabled);
    if (isHighlighted())
        state.formUnion(StyledControlState::highlighted);
    return state;
}

Rect StyledTableHeaderCell::titleRect(const Rect& f) const
{
    double lineHeight = 0;
    if (const FontRef& cellFont = font()) {
        const QFontMetricsF metrics(*cellFont);
        lineHeight = metrics.ascent() + metrics.descent(); // ascender − (negative) descender
    }
    const double dy = std::floor((f.height() - lineHeight) * 0.5);
    const double dx = f.minX() < firstColumnLimit ? firstColumnInset : columnInset;
    // The inset is taken from both sides: a first column 100 wide gives a title 92 wide.
    return Rect(f.x() + dx, f.y() + dy, f.width() - 2 * dx, f.height() - 2 * dy);
}

Rect StyledTableHeaderCell::imageRect(const Rect& f) const
{
    if (!image() || image()->isNull())
        return {};
    const QSizeF size = image()->size();
    // The image is centred horizontally in the frame, and vertically by the frame's height.
    return Rect(f.minX() + (f.width() - size.width()) * 0.5, (f.height() - size.height()) * 0.5, size.width(),
                size.height());
}

void StyledTableHeaderCell::draw(QPainter& painter, const Rect& frame, QWidget& view)
{
    requireMainThread("Tarnkit/StyledTableHeaderCell");
    // The tint goes down first, then the title, then the image, so the image is drawn over the
    // title.
    fill(painter, tintColor_, frame, view);
    const VerticalFlip flip = viewFlip(view);
    if (const AttributedString title = attributedStringValue(); !title.isEmpty()) {
        painter.save();
        // The painter's state is saved around the title's drawing and restored before the image is
        // drawn.
        title.draw(painter, flip.map(titleRect(frame)));
        painter.restore();
    }
    if (image() && !image()->isNull())
        image()->draw(painter, flip.map(imageRect(frame)));
}

void StyledTableHeaderCell::highlight(bool flag, const Rect&, QWidget& view)
{
    setHighlighted(flag);
    // The whole view is repainted, not just the frame that was passed in.
    view.update();
}

} // namespace tarnkit
