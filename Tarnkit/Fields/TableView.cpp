/*
 * A view-based table widget that shows rows from a TableViewDataSource, with cell widgets supplied
 * by a TableViewDelegate and laid out by column. Only rows that touch the visible rect have live
 * row and cell widgets. tile() builds them with makeRow, places them with layoutRow, and sends
 * rows that leave view to per-identifier reuse queues, which makeView draws from. The selection is
 * an IndexSet plus an anchor row and a lead row, and every change passes through setSelection. The
 * table watches its enclosing ClipView so that scrolling or resizing re-tiles it.
 */
#include "Tarnkit/Fields/TableView.h"

#include "Tarnkit/Fields/ScrollView.h"
#include "Tarnkit/Fields/TableCellView.h"
#include "Tarnkit/Fields/TableHeaderView.h"

#include "platform/foundation/FatalError.h"
#include "platform/foundation/MainQueue.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tarnkit {

namespace {

constexpr const char* source = "Tarnkit/TableView";

} // namespace

const QString TableView::defaultRowViewIdentifier = QStringLiteral("TableRowView");

// The default returns an invalid QVariant, so makeRow gives the cell no object value.
QVariant TableViewDataSource::objectValue(const TableView&, const TableColumn&, int) const
{
    return {};
}

// Returning null makes makeRow fall back to a reused or newly made default row view.
TableRowView* TableViewDelegate::rowViewFor(TableView&, int)
{
    return nullptr;
}

void TableViewDelegate::selectionDidChange(TableView&)
{
}

TableView::TableView(QWidget* parent) : QWidget(parent), backgroundColor_(clearColor())
{
    foundation::mainQueue::requireMainThread("a table is used off the main thread", source);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    // The table may already sit inside a clip view when it is constructed.
    watchClipView();
}

TableView::~TableView()
{
    // Signal connections to the watched clip view are cut before the table goes.
    for (QMetaObject::Connection& connection : clipConnections_)
        disconnect(connection);
}

// ---- content --------------------------------------------------------------------------------

void TableView::setDataSource(TableViewDataSource* dataSource)
{
    dataSource_ = dataSource;
    // The row count and the cell views depend on the data source, so everything is reloaded.
    reloadData();
}

void TableView::setDelegate(TableViewDelegate* delegate)
{
    delegate_ = delegate;
    // The row and cell views come from the delegate, so everything is rebuilt.
    reloadData();
}

void TableView::reloadData()
{
    foundation::mainQueue::requireMainThread("a table is used off the main thread", source);
    // All live views go back to the queues first, so each visible row is built again from the new
    // data.
    recycleAll();
    // A negative count from the data source is treated as 0.
    numberOfRows_ = dataSource_ ? std::max(0, dataSource_->numberOfRows(*this)) : 0;
    IndexSet kept;
    // Selected rows past the new end are dropped: with {2, 7} selected and 5 rows, {2} is kept.
    for (const auto row : selected_) {
        if (row < numberOfRows_)
            kept.insert(row);
    }
    if (lead_ >= numberOfRows_)
        lead_ = -1;
    if (anchor_ >= numberOfRows_)
        anchor_ = -1;
    // setSelection notifies only if dropping rows actually changed the selection.
    setSelection(std::move(kept));
    tile();
}

// ---- columns --------------------------------------------------------------------------------

void TableView::addTableColumn(std::unique_ptr<TableColumn> column)
{
    if (!column)
        return;
    // The back-pointer lets the column's width and visibility changes call columnsChanged.
    column->tableView_ = this;
    columns_.push_back(std::move(column));
    // Each live row holds one cell slot per column, so the rows are rebuilt for the new column
    // set.
    recycleAll();
    columnsChanged();
}

std::unique_ptr<TableColumn> TableView::removeTableColumn(TableColumn* column)
{
    const auto found = std::find_if(columns_.begin(), columns_.end(), [column](const auto& c) { return c.get() == column; });
    if (found == columns_.end())
        return nullptr;
    recycleAll();
    std::unique_ptr<TableColumn> removed = std::move(*found);
    columns_.erase(found);
    // Ownership goes to the caller, and the cleared back-pointer stops the column's later changes
    // from reaching this table.
    removed->tableView_ = nullptr;
    columnsChanged();
    return removed;
}

std::vector<TableColumn*> TableView::tableColumns() const
{
    std::vector<TableColumn*> columns;
    columns.reserve(columns_.size());
    for (const auto& column : columns_)
        columns.push_back(column.get());
    return columns;
}

int TableView::column(const QString& identifier) const
{
    for (int index = 0; index < int(columns_.size()); ++index) {
        if (columns_[std::size_t(index)]->identifier() == identifier)
            return index;
    }
    return -1;
}

Rect TableView::rectOfColumn(int index) const
{
    // A hidden or out-of-range column gives an empty rect, which column(point) skips.
    if (index < 0 || index >= int(columns_.size()) || columns_[std::size_t(index)]->isHidden())
        return {};
    double x = 0;
    int last = -1;
    for (int i = 0; i < int(columns_.size()); ++i) {
        if (!columns_[std::size_t(i)]->isHidden())
            last = i;
    }
    // x is the sum of the widths of the visible columns before this one: with widths 100, hidden
    // 50, and 80, index 2 starts at 100.
    for (int i = 0; i < index; ++i) {
        if (!columns_[std::size_t(i)]->isHidden())
            x += columns_[std::size_t(i)]->width();
    }
    // The last visible column takes what is left of the table's width.
    const double width = index == last ? std::max(columns_[std::size_t(index)]->width(), this->width() - x)
                                       : columns_[std::size_t(index)]->width();
    return Rect(x, 0, width, height());
}

Rect TableView::rectOfRow(int row) const
{
    if (row < 0 || row >= numberOfRows_)
        return {};
    // All rows share one height: row 3 at height 20 starts at y 60.
    return Rect(0, row * rowHeight_, width(), rowHeight_);
}

int TableView::row(const QPointF& point) const
{
    if (point.y() < 0 || rowHeight_ <= 0)
        return -1;
    // y 59.9 at height 20 gives row 2. Points below the last row give −1.
    const int row = int(std::floor(point.y() / rowHeight_));
    return row < numberOfRows_ ? row : -1;
}

int TableView::column(const QPointF& point) const
{
    for (int index = 0; index < int(columns_.size()); ++index) {
        const Rect rect = rectOfColumn(index);
        // Column spans are half-open, so a point on a boundary belongs to the column on its right.
        if (rect.width() > 0 && point.x() >= rect.minX() && point.x() < rect.maxX())
            return index;
    }
    return -1;
}

void TableView::columnsChanged()
{
    tile();
    if (headerView_)
        headerView_->update();
}

void TableView::setRowHeight(double height)
{
    // A minimum height of 1 keeps the divisions by rowHeight_ in row(), tile() and keyPressEvent
    // finite.
    rowHeight_ = std::max(height, 1.0);
    tile();
}

void TableView::setHeaderView(TableHeaderView* header)
{
    if (headerView_ == header)
        return;
    // The previous header is scheduled for deletion, not handed back.
    if (headerView_)
        headerView_->deleteLater();
    headerView_ = header;
    if (header) {
        if (!enclosingScrollView())
            header->setParent(this); // kept until a scroll view shows it
        // The header stays hidden here. tile sizes it only once it has a parent other than this
        // table.
        header->hide();
        header->setTableView(this);
    }
    // The scroll view is told to re-tile so it can place the new header.
    if (ScrollView* scrollView = enclosingScrollView())
        scrollView->tile();
    tile();
}

ClipView* TableView::enclosingClipView() const
{
    auto* clip = qobject_cast<ClipView*>(parentWidget());
    // A clip view counts only when this table is its document view.
    return clip && clip->documentView() == this ? clip : nullptr;
}

ScrollView* TableView::enclosingScrollView() const
{
    for (QWidget* ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        if (auto* scrollView = qobject_cast<ScrollView*>(ancestor))
            return scrollView;
    }
    return nullptr;
}

void TableView::setBackgroundColor(ColorRef color)
{
    // A null colour becomes the clear colour, which paintEvent skips.
    backgroundColor_ = color ? std::move(color) : clearColor();
    update();
}

void TableView::setSelectionHighlightStyle(SelectionHighlightStyle style)
{
    highlightStyle_ = style;
    // Live rows change at once, and rows made later get the style in makeRow.
    for (auto& [row, live] : live_)
        live.view->setSelectionHighlightStyle(style);
}

// ---- selection ------------------------------------------------------------------------------

int TableView::selectedRow() const
{
    // The lead row wins when it is selected. Otherwise the highest selected row is returned, or −1
    // when nothing is selected.
    if (lead_ >= 0 && selected_.contains(lead_))
        return lead_;
    return selected_.empty() ? -1 : int(*selected_.rbegin());
}

void TableView::selectRowIndexes(const IndexSet& rows, bool byExtendingSelection)
{
    // Extending starts from the current selection, and requested rows outside 0..numberOfRows_−1
    // are ignored.
    IndexSet chosen = byExtendingSelection ? selected_ : IndexSet();
    for (const auto row : rows) {
        if (row >= 0 && row < numberOfRows_)
            chosen.insert(row);
    }
    if (!allowsMultipleSelection_ && chosen.size() > 1) {
        const auto last = rows.empty() ? *chosen.rbegin() : *rows.rbegin();
        // In single selection the last requested row wins if it was added, else the highest row.
        // Selected {2}, extended with {5, 7}, gives {2, 5, 7} and then {7}.
        chosen = chosen.contains(last) ? IndexSet{last} : IndexSet{*chosen.rbegin()};
    }
    setSelection(std::move(chosen));
}

void TableView::deselectRow(int row)
{
    IndexSet rows = selected_;
    rows.erase(row);
    setSelection(std::move(rows));
}

void TableView::deselectAll()
{
    setSelection({});
}

void TableView::selectAll()
{
    // Select-all does nothing unless multiple selection is allowed.
    if (!allowsMultipleSelection_)
        return;
    IndexSet all;
    for (int row = 0; row < numberOfRows_; ++row)
        all.insert(all.end(), row);
    setSelection(std::move(all));
}

void TableView::setSelection(IndexSet rows)
{
    // An unchanged selection sends no notification.
    if (rows == selected_)
        return;
    selected_ = std::move(rows);
    // Live rows are updated before the signal and the delegate hear of the change, so handlers see
    // rows already redrawn.
    rowsChangedSelection();
    emit selectionDidChange();
    if (delegate_)
        delegate_->selectionDidChange(*this);
}

void TableView::rowsChangedSelection()
{
    for (auto& [row, live] : live_) {
        const bool selected = isRowSelected(row);
        if (live.view->isSelected() != selected)
            live.view->setSelected(selected);
        // A neighbour's selection shapes this row's selection too.
        live.view->update();
    }
}

void TableView::moveSelection(int to, bool extending)
{
    if (numberOfRows_ == 0)
        return;
    // The target is clamped: Down on the last row stays there, and Up on row 0 stays at 0.
    to = std::clamp(to, 0, numberOfRows_ - 1);
    lead_ = to;
    // A shift move replaces the selection with the anchor-to-target range: anchor 3 to row 6 gives
    // {3, 4, 5, 6}. Any other move selects one row and moves the anchor there.
    if (extending && allowsMultipleSelection_ && anchor_ >= 0) {
        IndexSet range;
        for (int row = std::min(anchor_, to); row <= std::max(anchor_, to); ++row)
            range.insert(range.end(), row);
        setSelection(std::move(range));
    } else {
        anchor_ = to;
        setSelection({to});
    }
    scrollRowToVisible(to);
}

// ---- views ----------------------------------------------------------------------------------

void TableView::registerView(const QString& identifier, std::function<TableReusableView*()> make)
{
    // A later registration for the same identifier replaces the earlier factory.
    factories_[identifier] = std::move(make);
}

TableReusableView* TableView::makeView(const QString& identifier)
{
    if (auto found = reusable_.find(identifier); found != reusable_.end()) {
        auto& waiting = found->second;
        // Queued entries are QPointers, so widgets deleted while waiting come back null and are
        // skipped.
        while (!waiting.empty()) {
            QPointer<TableReusableView> view = waiting.back();
            waiting.pop_back();
            if (view) {
                view->prepareForReuse();
                return view.data();
            }
        }
    }
    if (auto factory = factories_.find(identifier); factory != factories_.end() && factory->second) {
        TableReusableView* view = factory->second();
        if (view)
            view->setIdentifier(identifier);
        return view;
    }
    // Null means there was no queued view and no factory for the identifier.
    return nullptr;
}

TableRowView* TableView::rowView(int row) const
{
    const auto found = live_.find(row);
    return found == live_.end() ? nullptr : found->second.view;
}

QWidget* TableView::view(int column, int row) const
{
    const auto found = live_.find(row);
    if (found == live_.end() || column < 0 || column >= int(found->second.cells.size()))
        return nullptr;
    return found->second.cells[std::size_t(column)].data();
}

int TableView::row(const QWidget* view) const
{
    // The walk goes up from any widget inside a row until it meets a row view, since only row
    // views are keys in rowOfView_.
    for (const QWidget* v = view; v && v != this; v = v->parentWidget()) {
        if (const auto found = rowOfView_.find(v); found != rowOfView_.end())
            return found->second;
    }
    return -1;
}

void TableView::recycle(QWidget* view)
{
    if (!view)
        return;
    auto* reusable = qobject_cast<TableReusableView*>(view);
    // Views without a reuse identifier are deleted rather than queued.
    if (!reusable || reusable->identifier().isEmpty()) {
        view->deleteLater();
        view->hide();
        return;
    }
    view->hide();
    // Cells were children of their row view. Moving them back to the table keeps them alive and
    // unshown, apart from whatever happens to that row view.
    if (view->parentWidget() != this)
        view->setParent(this); // out of the row it showed in
    reusable_[reusable->identifier()].emplace_back(reusable);
}

void TableView::recycleRow(LiveRow& live)
{
    for (QPointer<QWidget>& cell : live.cells)
        recycle(cell.data());
    // The row's map entry is removed before its view is queued or deleted.
    rowOfView_.erase(live.view);
    recycle(live.view);
}

void TableView::recycleAll()
{
    for (auto& [row, live] : live_)
        recycleRow(live);
    // The map is cleared only after the loop, as recycleRow does not touch live_.
    live_.clear();
}

TableView::LiveRow TableView::makeRow(int row)
{
    LiveRow live;
    // The row view comes from the delegate first, then from the reuse queue or factory, and a
    // plain TableRowView is the last resort.
    live.view = delegate_ ? delegate_->rowViewFor(*this, row) : nullptr;
    if (!live.view)
        live.view = makeView<TableRowView>(defaultRowViewIdentifier);
    if (!live.view) {
        live.view = new TableRowView;
        live.view->setIdentifier(defaultRowViewIdentifier);
    }
    live.view->setParent(this);
    live.view->setSelectionHighlightStyle(highlightStyle_);
    live.view->setSelected(isRowSelected(row));
    rowOfView_[live.view] = row;

    // There is one slot per column, hidden ones included. Empty slots are skipped in layout and
    // recycling.
    live.cells.resize(columns_.size());
    for (std::size_t index = 0; index < columns_.size(); ++index) {
        const TableColumn& column = *columns_[index];
        // With no delegate, rows have no cells.
        if (column.isHidden() || !delegate_)
            continue;
        QWidget* cell = delegate_->viewFor(*this, column, row);
        if (!cell)
            continue;
        if (dataSource_) {
            if (const QVariant value = dataSource_->objectValue(*this, column, row); value.isValid()) {
                // The data source's value reaches only cells that are TableCellViews.
                if (auto* cellView = qobject_cast<TableCellView*>(cell))
                    cellView->setObjectValue(value);
            }
        }
        cell->setParent(live.view); // the row tells it whether it is selected
        live.cells[index] = cell;
    }
    return live;
}

void TableView::layoutRow(int row, LiveRow& live) const
{
    // Row views are placed in table coordinates, and cells in their row's coordinates, at y 0.
    live.view->setGeometry(toQt(rectOfRow(row)).toAlignedRect());
    for (std::size_t index = 0; index < live.cells.size(); ++index) {
        QWidget* cell = live.cells[index].data();
        if (!cell)
            continue;
        const Rect column = rectOfColumn(int(index));
        cell->setGeometry(QRectF(column.x(), 0, column.width(), rowHeight_).toAlignedRect());
        cell->show();
    }
    live.view->show();
}

Rect TableView::visibleRect() const
{
    // Inside a clip view the visible part is the clip view's bounds. Otherwise it is the whole
    // table.
    if (const ClipView* clip = enclosingClipView())
        return clip->bounds();
    return Rect(0, 0, width(), height());
}

void TableView::tile()
{
    // The guard makes any call that reaches tile while it runs return at once.
    if (tiling_)
        return;
    tiling_ = true;

    // The size: the columns' widths and the rows' heights, at least the clip view's size.
    double columnsWidth = 0;
    for (const auto& column : columns_) {
        if (!column->isHidden())
            columnsWidth += column->width();
    }
    if (const ClipView* clip = enclosingClipView()) {
        // The height is capped at QWIDGETSIZE_MAX so converting it to int cannot overflow.
        const double rowsHeight = std::min(double(numberOfRows_) * rowHeight_, double(QWIDGETSIZE_MAX));
        const QSize size(int(std::ceil(std::max(columnsWidth, double(clip->width())))),
                         int(std::ceil(std::max(rowsHeight, double(clip->height())))));
        if (size != this->size())
            resize(size);
    }
    // The header is sized here only when it lives outside this table, that is, when a scroll view
    // has taken it.
    if (headerView_ && headerView_->parentWidget() != this) {
        const QSize headerSize(width(), int(std::ceil(headerView_->headerHeight())));
        if (headerView_->size() != headerSize)
            headerView_->resize(headerSize);
    }

    // The rows in view have views; the others give theirs back.
    const Rect visible = visibleRect();
    int first = 0;
    int last = -1;
    if (numberOfRows_ > 0 && visible.height() > 0) {
        first = std::clamp(int(std::floor(visible.minY() / rowHeight_)), 0, numberOfRows_ - 1);
        // With the visible y from 30 to 90 and rows 20 high, first is floor(1.5) = 1 and last is
        // ceil(4.5) − 1 = 4.
        last = std::clamp(int(std::ceil(visible.maxY() / rowHeight_)) - 1, first, numberOfRows_ - 1);
    }
    // Rows leaving view are recycled before new rows are made, so their views are already queued
    // for makeView.
    for (auto it = live_.begin(); it != live_.end();) {
        if (it->first < first || it->first > last) {
            recycleRow(it->second);
            it = live_.erase(it);
        } else {
            ++it;
        }
    }
    for (int row = first; row <= last; ++row) {
        auto found = live_.find(row);
        if (found == live_.end())
            found = live_.emplace(row, makeRow(row)).first;
        // Every visible row is laid out on each pass, existing ones too, so they follow changes in
        // width and column layout.
        layoutRow(row, found->second);
    }
    tiling_ = false;
}

void TableView::scrollRowToVisible(int row)
{
    ScrollView* scrollView = enclosingScrollView();
    const Rect rect = rectOfRow(row);
    if (!scrollView || rect.height() <= 0)
        return;
    const Rect visible = scrollView->documentVisibleRect();
    // Scrolling is minimal: a row above the view is aligned to the top, and a row below it to the
    // bottom.
    if (rect.minY() < visible.minY())
        scrollView->scrollTo({visible.x(), rect.minY()});
    else if (rect.maxY() > visible.maxY())
        scrollView->scrollTo({visible.x(), rect.maxY() - visible.height()});
}

// ---- events ---------------------------------------------------------------------------------

void TableView::superviewChanged()
{
}

void TableView::watchClipView()
{
    ClipView* clip = enclosingClipView();
    if (clip == watchedClip_)
        return;
    for (QMetaObject::Connection& connection : clipConnections_)
        disconnect(connection);
    clipConnections_.clear();
    watchedClip_ = clip;
    if (clip) {
        // Bounds changes (scrolling) and frame changes (resizing) both re-tile.
        clipConnections_.push_back(connect(clip, &ClipView::boundsDidChange, this, &TableView::tile));
        clipConnections_.push_back(connect(clip, &ClipView::frameDidChange, this, &TableView::tile));
    }
}

bool TableView::event(QEvent* event)
{
    // The base class handles the event first. A parent change then moves the watch to the new clip
    // view, if there is one.
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::ParentChange) {
        watchClipView();
        superviewChanged();
    }
    return handled;
}

void TableView::paintEvent(QPaintEvent* event)
{
    // A missing or fully transparent background paints nothing.
    if (!backgroundColor_ || backgroundColor_->alpha() == 0)
        return;
    QPainter painter(this);
    painter.fillRect(event->rect(), *backgroundColor_);
}

void TableView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    const int clicked = row(event->position());
    if (clicked < 0) {
        // A click below the last row clears the selection only when empty selection is allowed.
        if (allowsEmptySelection_)
            deselectAll();
        return;
    }
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    // A shift-click adds the anchor-to-click range to the current selection and moves only the
    // lead: anchor 2, click 5 and selected {0} give {0, 2, 3, 4, 5}.
    if ((modifiers & Qt::ShiftModifier) && allowsMultipleSelection_ && anchor_ >= 0) {
        IndexSet rows = selected_;
        for (int r = std::min(anchor_, clicked); r <= std::max(anchor_, clicked); ++r)
            rows.insert(r);
        lead_ = clicked;
        setSelection(std::move(rows));
        emit action();
        return;
    }
    if ((modifiers & Qt::ControlModifier) && allowsMultipleSelection_) {
        IndexSet rows = selected_;
        if (rows.contains(clicked)) {
            // A control-click toggles the row, but never removes the last selected row unless
            // empty selection is allowed.
            if (rows.size() > 1 || allowsEmptySelection_)
                rows.erase(clicked);
        } else {
            rows.insert(clicked);
        }
        anchor_ = lead_ = clicked;
        setSelection(std::move(rows));
        emit action();
        return;
    }
    anchor_ = lead_ = clicked;
    setSelection({clicked});
    emit action();
}

void TableView::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
        return;
    }
    const bool extending = event->modifiers() & Qt::ShiftModifier;
    // A page is the number of rows visible minus one, and at least 1: a view 200 high with rows 20
    // high gives 9.
    const int page = std::max(1, int(visibleRect().height() / rowHeight_) - 1);
    // Moves start from the lead row, or from selectedRow() when there is no lead.
    const int from = lead_ >= 0 ? lead_ : selectedRow();
    switch (event->key()) {
    case Qt::Key_Down:
        // With no starting row, Down selects the first row and Up selects the last.
        moveSelection(from < 0 ? 0 : from + 1, extending);
        return;
    case Qt::Key_Up:
        moveSelection(from < 0 ? numberOfRows_ - 1 : from - 1, extending);
        return;
    case Qt::Key_Home:
        moveSelection(0, extending);
        return;
    case Qt::Key_End:
        moveSelection(numberOfRows_ - 1, extending);
        return;
    case Qt::Key_PageDown:
        moveSelection(std::max(from, 0) + page, extending);
        return;
    case Qt::Key_PageUp:
        moveSelection(std::max(from, 0) - page, extending);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

} // namespace tarnkit
