/*
 * A scroll area whose viewport is a ClipView. Scrolling sets that clip's bounds origin from the
 * scroll bar values, so the document view itself never moves. A TableView document with a header
 * gets a second ClipView placed in a top viewport margin, which follows horizontal scrolling only.
 * tile places the header and then sets the scroll ranges. It runs on resize, on content-frame
 * changes and when the document changes, and an event filter on the document refreshes the ranges
 * when it resizes.
 */
#include "Tarnkit/Fields/ScrollView.h"

#include "Tarnkit/Fields/TableHeaderView.h"
#include "Tarnkit/Fields/TableView.h"

#include "platform/foundation/MainQueue.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace tarnkit {

ScrollView::ScrollView(QWidget* parent) : QAbstractScrollArea(parent), backgroundColor_(clearColor())
{
    foundation::mainQueue::requireMainThread("a scroll view is used off the main thread", "Tarnkit/ScrollView");
    // contentView's static_cast depends on the viewport being this ClipView.
    setViewport(new ClipView);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The content view changes size with the scroll view and as scroll bars come and go.
    connect(contentView(), &ClipView::frameDidChange, this, &ScrollView::tile);
}

ClipView* ScrollView::contentView() const
{
    return static_cast<ClipView*>(viewport());
}

void ScrollView::setDocumentView(QWidget* view)
{
    // The old document stops being filtered, so its resizes no longer change the ranges.
    if (QWidget* old = documentView())
        old->removeEventFilter(this);
    contentView()->setDocumentView(view);
    if (view)
        view->installEventFilter(this);
    // A table lays itself out before the scroll view tiles, since the ranges read the document's
    // size.
    if (auto* table = qobject_cast<TableView*>(view))
        table->tile();
    tile();
}

void ScrollView::setDrawsBackground(bool draws)
{
    drawsBackground_ = draws;
    viewport()->update();
}

void ScrollView::setBackgroundColor(ColorRef color)
{
    backgroundColor_ = color ? std::move(color) : clearColor();
    viewport()->update();
}

void ScrollView::scrollTo(const Point& origin)
{
    // Setting the scroll bars makes Qt call scrollContentsBy, which moves the clip views.
    horizontalScrollBar()->setValue(int(std::round(origin.x)));
    verticalScrollBar()->setValue(int(std::round(origin.y)));
}

void ScrollView::tile()
{
    placeHeader();
    updateRanges();
}

void ScrollView::placeHeader()
{
    auto* table = qobject_cast<TableView*>(documentView());
    TableHeaderView* header = table ? table->headerView() : nullptr;
    // Without a header, any header clip is hidden and the top margin removed.
    if (!header) {
        if (headerClip_)
            headerClip_->hide();
        setViewportMargins(0, 0, 0, 0);
        return;
    }
    if (!headerClip_)
        headerClip_ = new ClipView(this);
    if (headerClip_->documentView() != header) {
        headerClip_->setDocumentView(header);
        // The header may have been given its table before the table came here.
        header->setTableView(table);
    }
    // The header's height is rounded up to whole pixels and reserved above the viewport.
    const int height = int(std::ceil(header->headerHeight()));
    setViewportMargins(0, height, 0, 0);
    const QRect content = viewport()->geometry();
    // The header clip sits directly above the viewport: a viewport at y 24 and a header 24 high
    // put it at y 0.
    headerClip_->setGeometry(content.x(), content.y() - height, content.width(), height);
    headerClip_->setBoundsOrigin({contentView()->bounds().x(), 0});
    headerClip_->show();
}

void ScrollView::updateRanges()
{
    const QWidget* document = documentView();
    const QSize content = viewport()->size();
    const QSize size = document ? document->size() : QSize();
    // The range is the document's overhang, never negative: a 500-high document in a 300-high
    // viewport scrolls 0 to 200, and a smaller one not at all.
    horizontalScrollBar()->setRange(0, std::max(0, size.width() - content.width()));
    verticalScrollBar()->setRange(0, std::max(0, size.height() - content.height()));
    horizontalScrollBar()->setPageStep(content.width());
    verticalScrollBar()->setPageStep(content.height());
    const auto* table = qobject_cast<const TableView*>(document);
    // For a table, one arrow step scrolls one row; anything else moves 10 pixels.
    verticalScrollBar()->setSingleStep(table ? int(table->rowHeight()) : 10);
    horizontalScrollBar()->setSingleStep(10);
}

// The deltas are ignored; the absolute scroll bar values set the origin, so rounding cannot
// accumulate.
void ScrollView::scrollContentsBy(int, int)
{
    const Point origin{double(horizontalScrollBar()->value()), double(verticalScrollBar()->value())};
    contentView()->setBoundsOrigin(origin);
    if (headerClip_)
        headerClip_->setBoundsOrigin({origin.x, 0});
}

bool ScrollView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::Paint) {
        if (drawsBackground_ && backgroundColor_) {
            QPainter painter(viewport());
            painter.fillRect(static_cast<QPaintEvent*>(event)->rect(), *backgroundColor_);
        }
        // The paint event is consumed here: the viewport itself draws only this background.
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void ScrollView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    tile();
}

bool ScrollView::eventFilter(QObject* watched, QEvent* event)
{
    // Only the ranges are refreshed here; the header is placed again on the next tile.
    if (watched == documentView() && event->type() == QEvent::Resize)
        updateRanges();
    return QAbstractScrollArea::eventFilter(watched, event);
}

} // namespace tarnkit
