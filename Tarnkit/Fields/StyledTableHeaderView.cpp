/*
 * A table header view whose TableViewStyle is a single object shared by all instances, made on
 * first use and replaced through setStyle.
 */
#include "Tarnkit/Fields/StyledTableHeaderView.h"

#include "platform/foundation/FatalError.h"

namespace tarnkit {

namespace {

std::unique_ptr<TableViewStyle>& classStyle()
{
    static std::unique_ptr<TableViewStyle> style;
    return style;
}

} // namespace

StyledTableHeaderView::StyledTableHeaderView(QWidget* parent) : TableHeaderView(parent)
{
}

TableViewStyle& StyledTableHeaderView::style()
{
    std::unique_ptr<TableViewStyle>& style = classStyle();
    // The style is made on the first call. After setStyle, this returns the style that was
    // supplied.
    if (!style)
        style = std::make_unique<TableViewStyle>();
    return *style;
}

void StyledTableHeaderView::setStyle(std::unique_ptr<TableViewStyle> style)
{
    if (!style)
        foundation::fatalError("a header's style cannot be none", "Tarnkit/StyledTableHeaderView");
    // Replacing the style changes it for every header at once.
    classStyle() = std::move(style);
}

} // namespace tarnkit
