/*
 * A header cell that fills an optional background under its interior, with its colours and font
 * taken from Styles::TableHeader. Setting a plain string drops any stored attributed value.
 * attributedStringValue then builds one from the title, the font and the text colour.
 */
#include "Tarnkit/Fields/TableHeaderCell.h"

#include "Tarnkit/Foundation/Image.h"
#include "Tarnkit/Foundation/Styles.h"

#include <QPainter>

namespace tarnkit {

namespace {

constexpr double titleInset = 4;

} // namespace

const ColorRef& controlBackgroundColor()
{
    // A fixed dark grey (30, 30, 30), made once and shared by every caller.
    static const ColorRef color = std::make_shared<const QColor>(30, 30, 30);
    return color;
}

TableHeaderCell::TableHeaderCell(QString title)
    : Cell(std::move(title)), backgroundColor_(Styles::TableHeader::background()), textColor_(Styles::TableHeader::textColor())
{
    setFont(Styles::TableHeader::font());
}

void TableHeaderCell::setStringValue(QString string)
{
    setTitle(std::move(string));
    // The reset stops an older attributed value from being returned for the new title.
    attributedStringValue_.reset();
}

AttributedString TableHeaderCell::attributedStringValue() const
{
    if (attributedStringValue_)
        return *attributedStringValue_;
    // The text falls back to white when there is no text colour.
    return AttributedString(title(), *font(), textColor_ ? *textColor_ : QColor(Qt::white), paragraphStyle());
}

void TableHeaderCell::setAttributedStringValue(AttributedString value)
{
    setTitle(value.string());
    attributedStringValue_ = std::move(value);
}

Rect TableHeaderCell::titleRect(const Rect& frame) const
{
    // There is a 4-point inset on each side: a frame 100 wide gives a title 92 wide.
    return Rect(frame.x() + titleInset, frame.y(), frame.width() - 2 * titleInset, frame.height());
}

Rect TableHeaderCell::imageRect(const Rect& frame) const
{
    if (!image() || image()->isNull())
        return {};
    // The image's own size is centred in the frame. With no image, the rect is empty.
    return centred(fromQt(image()->size()), frame);
}

void TableHeaderCell::fill(QPainter& painter, const ColorRef& color, const Rect& frame, const QWidget& view)
{
    if (color)
        painter.fillRect(viewFlip(view).map(frame), *color);
}

void TableHeaderCell::draw(QPainter& painter, const Rect& frame, QWidget& view)
{
    requireMainThread("Tarnkit/TableHeaderCell");
    if (drawsBackground_)
        fill(painter, backgroundColor_, frame, view);
    drawInterior(painter, frame, view);
}

} // namespace tarnkit
