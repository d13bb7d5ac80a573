/*
 * A search field cell that draws from one SearchFieldCellStyle shared by every instance. While it
 * hides its search icon, it uses a plain text field's bezels instead. It adds the focused state
 * while its view is the first responder of the key window. editWithFrame and selectWithFrame set
 * beingEdited_ or beingSelected_ around the base call, so drawingRect drops its padding and
 * drawInterior draws nothing while the field editor shows the text. searchTextRect places text
 * between the search icon and the cancel button, optionally centred on one line.
 */
#include "Tarnkit/Controls/StyledSearchFieldCell.h"

#include "Tarnkit/Foundation/FirstResponder.h"
#include "Tarnkit/Foundation/Image.h"
#include "Tarnkit/Foundation/Styles.h"

#include <algorithm>

namespace tarnkit {

namespace {

// What the cell draws with while it hides its search icon: a plain field's bezels.
const TextFieldCellStyle& plainFieldStyle()
{
    // Allocated once and never destroyed, so the reference stays valid through static destruction.
    static const TextFieldCellStyle* const style = new TextFieldCellStyle();
    return *style;
}

} // namespace

StyledSearchFieldCell::StyledSearchFieldCell(QString string) : SearchFieldCell(std::move(string))
{
    // A new cell starts with the style's font and background style.
    setFont(style().font());
    setBackgroundStyle(style().backgroundStyle());
}

SearchFieldCellStyle& StyledSearchFieldCell::classStyle()
{
    // One style for all cells: changing it changes every styled search field cell, and style()
    // always returns it.
    static SearchFieldCellStyle* const style = new SearchFieldCellStyle();
    return *style;
}

SearchFieldCellStyle& StyledSearchFieldCell::style() const
{
    return classStyle();
}

ImageRef StyledSearchFieldCell::currentBezelImage() const
{
    const StyledControlState state = controlState();
    return showsSearchIcon_ ? style().bezelImage(state) : plainFieldStyle().bezelImage(state);
}

StyledControlState StyledSearchFieldCell::controlState() const
{
    StyledControlState state = SearchFieldCell::controlState();
    // A cell with no view is never focused.
    if (controlView() && isFirstResponderInKeyWindow(controlView()))
        state.formUnion(StyledControlState::focused);
    return state;
}

void StyledSearchFieldCell::setPlaceholderString(std::optional<QString> placeholder)
{
    internalPlaceholderString_ = std::move(placeholder);
    // No placeholder leaves no attributed one behind either.
    setPlaceholderAttributedString(placeholderText());
}

std::optional<AttributedString> StyledSearchFieldCell::placeholderText() const
{
    if (!internalPlaceholderString_)
        return std::nullopt;
    // The placeholder uses the text-input font and the style's placeholder colour, not the cell's
    // own font.
    return AttributedString(*internalPlaceholderString_, *Styles::TextInput::font(), *style().placeholderTextColor(),
                            paragraphStyle());
}

AttributedString StyledSearchFieldCell::attributedText(const QString& string, const FontRef& font) const
{
    // A null font falls back to the style's font; the colour follows the current control state.
    const FontRef& drawn = font ? font : style().font();
    return AttributedString(string, *drawn, *style().textColor(controlState()), paragraphStyle());
}

AttributedString StyledSearchFieldCell::attributedTitle() const
{
    return attributedText(stringValue());
}

BackgroundStyle StyledSearchFieldCell::interiorBackgroundStyle() const
{
    return style().interiorBackgroundStyle();
}

Rect StyledSearchFieldCell::drawingRect(const Rect& b) const
{
    // While edited or selected, or with neither bezel nor border, the full bounds are used without
    // padding.
    if (beingEdited_ || beingSelected_ || (!isBezeled() && !isBordered()))
        return b;
    return b.inset(style().padding(), false);
}

Rect StyledSearchFieldCell::searchButtonRect(const Rect& b) const
{
    return showsSearchIcon_ ? SearchFieldCell::searchButtonRect(b) : Rect();
}

Rect StyledSearchFieldCell::searchTextRect(const Rect& b) const
{
    const Rect s = SearchFieldCell::searchTextRect(b);
    const Rect cancel = cancelButtonRect(b);
    // Text starts 10 points left of the search icon's right edge, or 4 points in when the icon is
    // hidden.
    const double x = showsSearchIcon_ ? searchButtonRect(b).maxX() - 10.0 : 4.0;
    // A narrow field leaves no room for text rather than a rect reaching backwards.
    const double width = cancel == Rect() ? s.width() : std::max(0.0, (cancel.minX() + 2.0) - x);
    Rect rect(x, s.y(), width, s.height());
    if (verticallyCenter_) {
        const double line = attributedStringValue().size().height;
        // One line tall, centred on the rect's middle: mid y 12 and a 16-point line give y 4.
        rect = Rect(x, rect.midY() - 0.5 * line, width, line);
    }
    return rect.integral();
}

Rect StyledSearchFieldCell::fieldEditorRect(const Rect& frame) const
{
    // Marks the cell as edited for the layout and restores the previous value, so a call during
    // editing leaves the flag set.
    const bool wasEdited = std::exchange(beingEdited_, true);
    const Rect rect = searchTextRect(frame);
    beingEdited_ = wasEdited;
    return rect;
}

void StyledSearchFieldCell::draw(QPainter& painter, const Rect& frame, QWidget& view)
{
    requireMainThread("Tarnkit/StyledSearchFieldCell");
    // The bezel is drawn at full opacity, and only when bezeled or bordered.
    if (isBezeled() || isBordered())
        drawStyledImage(painter, currentBezelImage(), frame, view, 1.0);
    drawInterior(painter, frame, view);
}

void StyledSearchFieldCell::drawInterior(QPainter& painter, const Rect& frame, QWidget& view)
{
    if (beingEdited_ || beingSelected_)
        return;
    SearchFieldCell::drawInterior(painter, frame, view);
}

Rect StyledSearchFieldCell::textDrawingRect(const Rect& frame) const
{
    // A border takes 2 points at the side and 1 at the top (y-up: 1 down).
    const Rect rect = titleRect(frame);
    if (!isBordered())
        return rect;
    return Rect(rect.x() + 2.0, rect.y() - 1.0, rect.width(), rect.height());
}

void StyledSearchFieldCell::editWithFrame(const Rect& frame, QWidget& view, QLineEdit& editor, const QMouseEvent* event)
{
    // The flag holds only for the length of the base call.
    beingEdited_ = true;
    SearchFieldCell::editWithFrame(frame, view, editor, event);
    beingEdited_ = false;
}

void StyledSearchFieldCell::selectWithFrame(const Rect& frame, QWidget& view, QLineEdit& editor, int start, int length)
{
    beingSelected_ = true;
    SearchFieldCell::selectWithFrame(frame, view, editor, start, length);
    beingSelected_ = false;
}

QLineEdit& StyledSearchFieldCell::setUpFieldEditorAttributes(QLineEdit& editor) const
{
    SearchFieldCell::setUpFieldEditorAttributes(editor);
    const SearchFieldCellStyle& s = style();
    // The field editor takes the style's font, text colour and selection colours.
    styleFieldEditor(editor, *s.font(), s.textColor(), s.selectedTextColor(), s.selectedBackgroundColor());
    return editor;
}

} // namespace tarnkit
