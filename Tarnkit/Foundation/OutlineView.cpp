/*
 * Implements OutlineView's access by rows over QTreeView. A row is an item's place among the shown
 * items, found by walking indexBelow from the first shown top-level item, so each row lookup costs
 * a walk over the shown rows. Selection reads and writes convert between these rows and the
 * selection model's selection within each parent. The mouse handlers record the clicked row before
 * the base class acts, and context clicks stop there.
 */
#include "Tarnkit/Foundation/OutlineView.h"

#include "Tarnkit/Foundation/MouseEvents.h"

#include "platform/foundation/FatalError.h"
#include "platform/foundation/MainQueue.h"

#include <QHash>
#include <QItemSelection>
#include <QMouseEvent>

namespace tarnkit {

OutlineView::OutlineView(QWidget* parent) : QTreeView(parent)
{
    // Whole-row selection, which the isRowSelected checks below rely on.
    setSelectionBehavior(QAbstractItemView::SelectRows);
}

void OutlineView::requireMainThread(std::source_location where)
{
    foundation::mainQueue::requireMainThread("an outline view is used off the main thread", "Tarnkit/NSOutlineView", where);
}

QModelIndex OutlineView::firstRowItem() const
{
    // Without a model the walk starts invalid, so the view has zero rows.
    if (!model())
        return {};
    QModelIndex first = model()->index(0, 0, rootIndex());
    // Index 0 may be a hidden row; indexBelow moves through shown rows only, so this reaches the
    // first shown one.
    while (first.isValid() && isRowHidden(first.row(), first.parent()))
        first = indexBelow(first);
    return first;
}

int OutlineView::numberOfRows() const
{
    requireMainThread();
    int rows = 0;
    // Children of collapsed items are never visited, so they add no rows.
    for (QModelIndex i = firstRowItem(); i.isValid(); i = indexBelow(i))
        ++rows;
    return rows;
}

QModelIndex OutlineView::item(int row) const
{
    requireMainThread();
    if (row < 0)
        return {};
    QModelIndex i = firstRowItem();
    // Row 2 takes two steps below the first row; a row past the end runs off the walk and gives an
    // invalid index.
    for (int r = 0; i.isValid() && r < row; ++r)
        i = indexBelow(i);
    return i;
}

int OutlineView::row(const QModelIndex& item) const
{
    requireMainThread();
    if (!item.isValid() || item.model() != model())
        return -1;
    // A cell in any column maps to its row's first-column index, the form the walk produces.
    const QModelIndex wanted = item.siblingAtColumn(0);
    int r = 0;
    for (QModelIndex i = firstRowItem(); i.isValid(); i = indexBelow(i), ++r) {
        if (i == wanted)
            return r;
    }
    return -1;
}

std::vector<int> OutlineView::allRows() const
{
    const int count = numberOfRows();
    std::vector<int> rows;
    rows.reserve(std::size_t(count));
    for (int r = 0; r < count; ++r)
        rows.push_back(r);
    return rows;
}

std::vector<QModelIndex> OutlineView::allItems() const
{
    requireMainThread();
    std::vector<QModelIndex> items;
    for (QModelIndex i = firstRowItem(); i.isValid(); i = indexBelow(i))
        items.push_back(i);
    return items;
}

std::vector<int> OutlineView::selectedRows() const
{
    requireMainThread();
    std::vector<int> rows;
    if (!selectionModel())
        return rows;
    int r = 0;
    for (QModelIndex i = firstRowItem(); i.isValid(); i = indexBelow(i), ++r) {
        // Checked with the parent, because the model numbers rows within each parent while r
        // counts rows in view order.
        if (selectionModel()->isRowSelected(i.row(), i.parent()))
            rows.push_back(r);
    }
    return rows;
}

std::vector<QModelIndex> OutlineView::selectedItems() const
{
    requireMainThread();
    std::vector<QModelIndex> items;
    if (!selectionModel())
        return items;
    for (QModelIndex i = firstRowItem(); i.isValid(); i = indexBelow(i)) {
        if (selectionModel()->isRowSelected(i.row(), i.parent()))
            items.push_back(i);
    }
    return items;
}

void OutlineView::setSelectedItems(const std::vector<QModelIndex>& items)
{
    requireMainThread();
    if (!selectionModel())
        return;
    // Used as a set of shown first-column items, so hidden rows and rows under collapsed items are
    // left out.
    QHash<QModelIndex, bool> shown;
    for (QModelIndex i = firstRowItem(); i.isValid(); i = indexBelow(i))
        shown.insert(i, true);
    QItemSelection selection;
    for (const QModelIndex& item : items) {
        if (item.isValid() && shown.contains(item.siblingAtColumn(0)))
            selection.select(item.siblingAtColumn(0), item.siblingAtColumn(0));
    }
    // An empty result clears explicitly instead of passing an empty selection.
    if (selection.isEmpty())
        selectionModel()->clearSelection();
    else
        selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

QModelIndex OutlineView::selectedItem() const
{
    const std::vector<QModelIndex> items = selectedItems();
    // No selection, or several selected rows, gives an invalid index.
    return items.size() == 1 ? items.front() : QModelIndex();
}

QModelIndex OutlineView::clickedItem() const
{
    // Only the row number is stored, so if rows change after the click this gives whatever item is
    // now at that row; −1 gives invalid.
    return item(clickedRow_);
}

std::vector<QModelIndex> OutlineView::clickedItems() const
{
    requireMainThread();
    const QModelIndex clicked = clickedItem();
    if (!clicked.isValid())
        return {};
    // Clicking inside the selection acts on the whole selection; clicking outside it acts on the
    // clicked item alone.
    if (selectionModel() && selectionModel()->isRowSelected(clicked.row(), clicked.parent()))
        return selectedItems();
    return {clicked};
}

IndexPath OutlineView::indexPath(const QModelIndex& item) const
{
    requireMainThread();
    if (!item.isValid() || item.model() != model())
        return {};
    IndexPath path;
    QModelIndex i = item.siblingAtColumn(0);
    // Rows are prepended while walking up, so the top-level row comes first. Row 2 under top-level
    // row 1 gives [1, 2].
    for (; i.isValid() && i != rootIndex(); i = i.parent())
        path.insert(path.begin(), i.row());
    // Walked off the top without meeting the view's root: not in this view's tree.
    if (i != rootIndex())
        return {};
    return path;
}

bool OutlineView::isItemCollapsed(const QModelIndex& item) const
{
    requireMainThread();
    // An invalid item counts as not collapsed.
    return item.isValid() && !isExpanded(item);
}

void OutlineView::mousePressEvent(QMouseEvent* event)
{
    // Recorded before the context-click check so a context menu can read it; a press on empty
    // space records −1.
    clickedRow_ = row(indexAt(event->position().toPoint()));
    if (mouseEvents::isAlternateClick(*event)) {
        event->accept(); // a context click leaves the selection alone
        return;
    }
    QTreeView::mousePressEvent(event);
}

void OutlineView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (mouseEvents::isAlternateClick(*event)) {
        // A quick second context click records its row too, then stops before the base class can
        // select or open anything.
        clickedRow_ = row(indexAt(event->position().toPoint()));
        event->accept();
        return;
    }
    QTreeView::mouseDoubleClickEvent(event);
}

} // namespace tarnkit
