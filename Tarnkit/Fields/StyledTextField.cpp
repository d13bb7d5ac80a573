/*
 * A text field that needs a StyledTextFieldCell and adds a vertical inset, a vertical-centring
 * switch, and size and baseline sums based on the style's bezel. When the field is bezeled or
 * bordered, its alignment insets are the vertical inset above and below and 2 points at each side.
 * In that case its intrinsic size also grows to at least the bezel image's size. Otherwise both
 * defer to the base field.
 */
#include "Tarnkit/Fields/StyledTextField.h"

#include "Tarnkit/Foundation/Image.h"

#include "platform/foundation/FatalError.h"

#include <algorithm>

namespace tarnkit {

namespace {

constexpr const char* source = "Tarnkit/StyledTextField";

} // namespace

StyledTextField::StyledTextField(QWidget* parent, double verticalInset)
    : StyledTextField(std::make_unique<StyledTextFieldCell>(), parent, verticalInset)
{
}

StyledTextField::StyledTextField(std::unique_ptr<StyledTextFieldCell> cell, QWidget* parent, double verticalInset)
    : FirstResponderAwareTextField(std::move(cell), parent), verticalInset_(verticalInset)
{
}

void StyledTextField::setCell(std::unique_ptr<Cell> cell)
{
    // setVerticallyCenter needs a styled cell, so a cell of any other type is refused at once.
    if (!dynamic_cast<StyledTextFieldCell*>(cell.get()))
        foundation::fatalError("a styled text field's cell must be a StyledTextFieldCell", source);
    FirstResponderAwareTextField::setCell(std::move(cell));
}

void StyledTextField::setVerticalInset(double inset)
{
    verticalInset_ = inset;
    // The inset feeds alignmentRectInsets, so the intrinsic size must be recomputed.
    invalidateIntrinsicContentSize();
}

bool StyledTextField::isSelected() const
{
    return cellIsSelected<StyledTextFieldCell>();
}

void StyledTextField::setSelected(bool selected)
{
    setCellSelected<StyledTextFieldCell>(selected);
}

void StyledTextField::setVerticallyCenter(bool center)
{
    auto* styled = cellAs<StyledTextFieldCell>();
    if (!styled)
        foundation::fatalError("verticallyCenter needs a StyledTextFieldCell", source);
    // The flag is kept on the field and also passed to the cell, which centres its drawing and
    // title rects on one line.
    verticallyCenter_ = center;
    styled->setVerticallyCenter(center);
    update();
}

EdgeInsets StyledTextField::alignmentRectInsets() const
{
    if (!isBezeled() && !isBordered())
        return FirstResponderAwareTextField::alignmentRectInsets();
    // With an inset of 3 the insets are {3, 2, 3, 2}: the inset at top and bottom, 2 at left and
    // right.
    return {verticalInset_, 2, verticalInset_, 2};
}

Size StyledTextField::intrinsicContentSize() const
{
    Size size = FirstResponderAwareTextField::intrinsicContentSize();
    const auto* styled = cellAs<StyledTextFieldCell>();
    if (!styled || (!isBezeled() && !isBordered()))
        return size;
    if (const ImageRef bezel = styled->style().bezelImage(styled->controlState())) {
        // Each dimension takes the larger value: a text size of 80×17 with a bezel 22 high gives
        // 80×22.
        size.width = std::max(size.width, bezel->size().width());
        size.height = std::max(size.height, bezel->size().height());
    }
    return size;
}

double StyledTextField::firstBaselineOffsetFromTop() const
{
    const Rect b = bounds();
    const Rect t = cell().titleRect(b);
    // The offset runs from the bounds' maxY to the title rect's minY, shifted by the top alignment
    // inset.
    return b.maxY() - t.minY() + alignmentRectInsets().top;
}

double StyledTextField::lastBaselineOffsetFromBottom() const
{
    const Rect b = bounds();
    const Rect t = cell().titleRect(b);
    return b.minY() + t.minY() - alignmentRectInsets().bottom;
}

} // namespace tarnkit
