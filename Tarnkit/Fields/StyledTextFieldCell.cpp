/*
 * A text field cell that takes its font, colours, bezel image, insets and focus ring colour from
 * one TextFieldCellStyle shared by all instances, chosen by the cell's StyledControlState. The
 * constructor copies the style's font and colours into the cell. Attributed strings fall back to
 * the style when the cell has no font or colour of its own. draw paints the bezel or the
 * background colour, then the focus ring if shown, then the text. The edit, select and endEditing
 * overrides set and clear flags around field-editor sessions.
 */
#include "Tarnkit/Fields/StyledTextFieldCell.h"

#include "Tarnkit/Controls/FocusRing.h"
#include "Tarnkit/Foundation/Image.h"

#include <QPainter>

namespace tarnkit {

namespace {

// The fields and segments keep their ring 2 points inside the mask bounds.
constexpr double fieldRingInset = 2;

} // namespace

StyledTextFieldCell::StyledTextFieldCell(QString string) : TextFieldCell(std::move(string))
{
    // This is called from the constructor, so the state-dependent colours are those of the cell's
    // initial state.
    applyStyle();
}

TextFieldCellStyle& StyledTextFieldCell::classStyle()
{
    // The style is never deleted and lives for the whole run. style() returns this one object for
    // every cell.
    static TextFieldCellStyle* const style = new TextFieldCellStyle();
    return *style;
}

TextFieldCellStyle& StyledTextFieldCell::style() const
{
    return classStyle();
}

void StyledTextFieldCell::applyStyle()
{
    const TextFieldCellStyle& s = style();
    const StyledControlState state = controlState();
    setFont(s.font());
    setTextColor(s.textColor(state));
    setBackgroundColor(s.textBackgroundColor(state));
    setBackgroundStyle(s.backgroundStyle());
}

AttributedString StyledTextFieldCell::attributedString(const QString& string, const ColorRef& color) const
{
    // The cell's own font and the passed colour win. Without them, the style's font and its text
    // colour for the current state are used.
    const FontRef& own = font() ? font() : style().font();
    const ColorRef drawn = color ? color : style().textColor(controlState());
    return AttributedString(string, *own, *drawn, paragraphStyle());
}

AttributedString StyledTextFieldCell::attributedTitle() const
{
    return attributedString(stringValue());
}

std::optional<AttributedString> StyledTextFieldCell::placeholderText() const
{
    // An attributed placeholder is used as given. A plain placeholder string is styled here.
    if (placeholderAttributedString())
        return placeholderAttributedString();
    const auto placeholder = placeholderString();
    if (!placeholder)
        return std::nullopt;
    // A disabled field dims its placeholder as it dims its text.
    QColor color = *style().placeholderTextColor();
    if (!isEnabled())
        color.setAlphaF(color.alphaF() * 0.5f);
    return attributedString(*placeholder, std::make_shared<const QColor>(color));
}

ColorRef StyledTextFieldCell::placeholderBackgroundColor() const
{
    return style().placeholderBackground();
}

BackgroundStyle StyledTextFieldCell::interiorBackgroundStyle() const
{
    return style().interiorBackgroundStyle();
}

EdgeInsets StyledTextFieldCell::bezelInsets() const
{
    const EdgeInsets edge = style().edgeInsets();
    const EdgeInsets padding = style().padding();
    // Each side adds the edge inset and the padding: an edge of 3 plus padding of 2 gives 5.
    return {edge.top + padding.top, edge.left + padding.left, edge.bottom + padding.bottom, edge.right + padding.right};
}

Rect StyledTextFieldCell::centredOnLine(const Rect& rect) const
{
    if (!verticallyCenter_)
        return rect;
    // h is the height of the attributed value: a rect 22 high with text 16 high gives y + 3 and a
    // height of 16.
    const double h = attributedStringValue().size().height;
    return Rect(rect.x(), rect.y() + (rect.height() - h) * 0.5, rect.width(), h);
}

Rect StyledTextFieldCell::drawingRect(const Rect& bounds) const
{
    // The drawing rect and the title rect are centred the same way.
    return centredOnLine(TextFieldCell::drawingRect(bounds));
}

Rect StyledTextFieldCell::titleRect(const Rect& bounds) const
{
    return centredOnLine(TextFieldCell::titleRect(bounds));
}

void StyledTextFieldCell::draw(QPainter& painter, const Rect& frame, QWidget& view)
{
    requireMainThread("Tarnkit/StyledTextFieldCell");
    const StyledControlState state = controlState();
    if (drawsBackground()) {
        // The bezel image is used only when the field is bordered or bezeled. Otherwise the
        // background colour is used, if there is one.
        const ImageRef bezel = (isBordered() || isBezeled()) ? style().bezelImage(state) : nullptr;
        if (bezel) {
            // The clear fill 2 points beyond the sides goes in the painter's own mode, as the
            // system's field does: over a window (source-over) it leaves what is there.
            painter.fillRect(viewFlip(view).map(frame).adjusted(-2, 0, 2, 0), Qt::transparent);
            drawStyledImage(painter, bezel, frame, view, 1.0);
        } else if (backgroundColor()) {
            painter.fillRect(viewFlip(view).map(frame), *backgroundColor());
        }
    }
    if (focusRing::isShown(view))
        focusRing::draw(painter, view, focusRingMaskBounds(frame, view), style().focusRingColor(state), fieldRingInset);
    drawInterior(painter, frame, view);
}

void StyledTextFieldCell::editWithFrame(const Rect& frame, QWidget& view, QLineEdit& editor, const QMouseEvent* event)
{
    // The flag is set before the base class starts the editing session.
    beingEdited_ = true;
    TextFieldCell::editWithFrame(frame, view, editor, event);
}

void StyledTextFieldCell::selectWithFrame(const Rect& frame, QWidget& view, QLineEdit& editor, int start, int length)
{
    beingSelected_ = true;
    TextFieldCell::selectWithFrame(frame, view, editor, start, length);
}

void StyledTextFieldCell::endEditing(QLineEdit& editor)
{
    // endEditing clears both flags, whichever call started the session.
    beingEdited_ = false;
    beingSelected_ = false;
    TextFieldCell::endEditing(editor);
}

QLineEdit& StyledTextFieldCell::setUpFieldEditorAttributes(QLineEdit& editor) const
{
    TextFieldCell::setUpFieldEditorAttributes(editor);
    const TextFieldCellStyle& s = style();
    // The style's font and colours are applied after the base setup, so they take precedence over
    // it.
    styleFieldEditor(editor, *s.font(), s.textColor(controlState()), s.selectedTextColor(), s.selectedBackgroundColor());
    return editor;
}

} // namespace tarnkit
