/*
 * Shows one widget at a fixed design size inside a graphics scene of exactly that size, and draws
 * it uniformly scaled to fit the viewport. The constructor sets up the scene, colours and scroll
 * behaviour, then computes a first scale. `setContent` swaps the single proxy that embeds the
 * widget. Every resize recomputes the scale through `scaleFor` and resets the scroll position to
 * the top-left.
 */
#include "platform/ui/ScaledHost.h"

#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QResizeEvent>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace ui {

ScaledHost::ScaledHost(QSizeF designSize, QColor background, QWidget* parent)
    : QGraphicsView(parent), designSize_(designSize)
{
    setScene(new QGraphicsScene(this));
    // The view's brush fills all it shows, past the scene's edge too; its viewport's own fill,
    // the palette's base (white), would show there before the first paint.
    setBackgroundBrush(background);
    QPalette palette = viewport()->palette();
    palette.setColor(QPalette::Base, background);
    viewport()->setPalette(palette);
    // Fixing the scene rect to the design keeps the scene's extent from following the proxy's
    // bounds.
    scene()->setSceneRect(QRectF(QPointF(0, 0), designSize_));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // When the scaled scene is smaller than the viewport, this alignment puts it at the viewport's
    // top-left corner, leaving the leftover space on the right or at the bottom.
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTransformationAnchor(QGraphicsView::NoAnchor);
    setResizeAnchor(QGraphicsView::NoAnchor);
    setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Computing the scale once here means `currentScale` matches the viewport before the first
    // resize event arrives.
    applyScale();
}

ScaledHost::~ScaledHost() = default;

void ScaledHost::setContent(QWidget* content)
{
    // Only one proxy is ever in the scene. The previous one is taken out and deleted together with
    // the widget it embeds.
    if (proxy_) {
        scene()->removeItem(proxy_);
        delete proxy_;
        proxy_ = nullptr;
    }
    // A null content leaves the host empty.
    if (!content)
        return;
    // The content is pinned to the rounded design size; a design of 640.4 x 480 gives 640 x 480.
    content->setFixedSize(QSize(int(std::round(designSize_.width())), int(std::round(designSize_.height()))));
    proxy_ = scene()->addWidget(content);
    proxy_->setPos(0, 0);
}

QWidget* ScaledHost::content() const
{
    return proxy_ ? proxy_->widget() : nullptr;
}

qreal ScaledHost::scaleFor(QSizeF available, QSizeF design)
{
    // An empty design has zero or negative extent. Returning 1.0 avoids dividing by it.
    if (design.isEmpty())
        return 1.0;
    const qreal byWidth = available.width() / design.width();
    const qreal byHeight = available.height() / design.height();
    // The smaller ratio keeps the whole design visible. For 1280 x 480 against 640 x 480 the
    // ratios are 2 and 1, so the scale is 1. A negative available size clamps to 0.
    return std::max(0.0, std::min(byWidth, byHeight));
}

QSize ScaledHost::sizeHint() const
{
    return designSize_.toSize();
}

void ScaledHost::resizeEvent(QResizeEvent* event)
{
    QGraphicsView::resizeEvent(event);
    applyScale();
}

void ScaledHost::applyScale()
{
    // The viewport's size is used, not the view's, because the viewport is the area that is drawn.
    scale_ = scaleFor(QSizeF(viewport()->size()), designSize_);
    setTransform(QTransform::fromScale(scale_, scale_));
    // The scene stays anchored at the top-left whatever the scroll position Qt kept.
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
}

} // namespace ui
