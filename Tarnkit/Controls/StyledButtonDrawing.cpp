/*
 * Shared helpers for styled buttons. They build a centred title and place an image in a frame
 * according to the cell's ImageScaling. They draw the style's bezel at half opacity when the cell
 * is disabled and compute an intrinsic size from a bezel image. Highlighted or disabled images are
 * drawn at half opacity.
 */
#include "Tarnkit/Controls/StyledButtonDrawing.h"

#include "Tarnkit/Foundation/Image.h"

#include "platform/foundation/FatalError.h"

#include <algorithm>

namespace tarnkit {

AttributedString centredTitle(const QString& string, const QFont& font, const QColor& color)
{
    // The title is centred and truncated at the tail when it does not fit.
    return AttributedString(string, font, color, {TextAlignment::center, TruncationMode::tail});
}

Rect scaledImageRect(const Size& size, const Rect& frame, ImageScaling scaling)
{
    switch (scaling) {
    case ImageScaling::proportionallyDown:
    case ImageScaling::proportionallyUpOrDown:
        // Both proportional modes keep the image's own size and never start left of or above the
        // frame's origin; for a 40-wide image in a frame at x 10 of width 100, x = max(10,
        // min(110, 40) - 40) = 10.
        return Rect(std::max(frame.x(), std::min(frame.x() + frame.width(), size.width) - size.width),
                    std::max(frame.y(), std::min(frame.y() + frame.height(), size.height) - size.height),
                    size.width, size.height);
    case ImageScaling::axesIndependently:
        return frame;
    case ImageScaling::none:
        // Without scaling, the image keeps its size and is centred in the frame.
        return centred(size, frame);
    }
    // Reached only for a value outside the enumeration.
    foundation::fatalError("Unhandled image scaling value", "Tarnkit/StyledButtonCell");
}

void drawStyledBezel(const ButtonCell& cell, const ControlStyle& style, QPainter& painter, const Rect& rect,
                     const QWidget& view)
{
    drawStyledImage(painter, style.bezelImage(cell.controlState()), rect, view, cell.isEnabled() ? 1.0 : 0.5);
}

Size bezelSizedIntrinsicSize(const Size& size, const Image& bezel, const EdgeInsets& insets, double minimumWidth)
{
    // Width is at least the minimum and height comes from the bezel, both less the insets: width
    // 30, minimum 60 and horizontal insets 8 give 52.
    return {std::max(size.width, minimumWidth) - horizontal(insets), bezel.size().height() - vertical(insets)};
}

void drawStyledButtonImage(const ButtonCell& cell, QPainter& painter, const ImageRef& image, const Rect& frame,
                           const QWidget& view)
{
    // A null image draws nothing.
    if (!image)
        return;
    const double fraction = (cell.isHighlighted() || !cell.isEnabled()) ? 0.5 : 1.0;
    drawStyledImage(painter, image, scaledImageRect(fromQt(image->size()), frame, cell.imageScaling()), view, fraction);
}

} // namespace tarnkit
