/*
 * Convenience operations on QWidget trees: pinning a view's geometry to another widget's edges,
 * Tab and Shift+Tab rings, searches down and up the tree, focus checks, snapshots and vertically
 * centred text. Pinning and key-view links are stored as QObject children of the view itself,
 * found again by linkOf, so they are deleted with the view. A PinLink filters its target's move,
 * resize and layout-direction events and recomputes the view's frame through Pinning::frame. A
 * KeyViewLink filters the view's own key presses and redirects Tab focus to its stored neighbours.
 * Most entry points require the main thread.
 */
#include "Tarnkit/Foundation/ViewSugar.h"

#include "Tarnkit/Foundation/FirstResponder.h"

#include "platform/foundation/FatalError.h"
#include "platform/foundation/MainQueue.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <source_location>
#include <tuple>
#include <utility>

namespace tarnkit {

namespace {

// Source tag reported with every main-thread failure raised from these helpers.
constexpr const char* source = "Tarnkit/NSView+Sugar";

void requireMainThread(std::source_location where = std::source_location::current())
{
    foundation::mainQueue::requireMainThread("a view is used off the main thread", source, where);
}

/// The target's rect in the coordinates the view's geometry is given in.
QRectF targetRectFor(const QWidget* view, const QWidget* target)
{
    // A view's geometry is in its parent's coordinates, so the target's rect is expressed there:
    // the parent's own rect when the target is the parent, the sibling's geometry when both share
    // a parent, otherwise a trip through global coordinates.
    const QWidget* parent = view->parentWidget();
    if (target == parent)
        return target->rect();
    if (parent && target->parentWidget() == parent)
        return target->geometry();
    const QPoint global = target->mapToGlobal(QPoint(0, 0));
    // A view without a parent is a top-level window, so its geometry is in global coordinates
    // already.
    return QRectF(parent ? parent->mapFromGlobal(global) : global, target->size());
}

// Each edge is rounded on its own rather than origin and size, so the result spans exactly the
// rounded edges; e.g. left 0.4 and right 10.6 give x 0 and width 11. A span that rounds negative
// becomes zero.
QRect roundedRect(const QRectF& rect)
{
    const int left = static_cast<int>(std::lround(rect.left()));
    const int top = static_cast<int>(std::lround(rect.top()));
    const int right = static_cast<int>(std::lround(rect.right()));
    const int bottom = static_cast<int>(std::lround(rect.bottom()));
    return QRect(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

/// Kept on a pinned view: its pinning, re-applied whenever the target moves or resizes.
class PinLink : public QObject {
    Q_OBJECT
public:
    // Expects a non-null target. The link is a child of the view, so it goes away with the view,
    // and the first frame is applied at once rather than on the target's next change.
    PinLink(QWidget* view, Pinning pinning) : QObject(view), view_(view), pinning_(std::move(pinning))
    {
        pinning_.target->installEventFilter(this);
        apply();
    }

    const Pinning& pinning() const { return pinning_; }

    void apply()
    {
        // With no target left there is nothing to measure against, and the view keeps its last
        // frame.
        if (!pinning_.target)
            return;
        // The current geometry is passed so edges without a constraint keep their present values.
        const QRectF frame = pinning_.frame(targetRectFor(view_, pinning_.target), view_->geometry(),
                                            view_->layoutDirection());
        view_->setGeometry(roundedRect(frame));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == pinning_.target) {
            switch (event->type()) {
            case QEvent::Resize:
            case QEvent::Move:
            // A direction change re-applies because Pinning::frame mirrors leading and trailing
            // for right-to-left layouts.
            case QEvent::LayoutDirectionChange: apply(); break;
            default: break;
            }
        }
        // The event is never consumed, so the target still handles its own moves and resizes.
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* view_;
    Pinning pinning_;
};

/// Kept on each view of a key-view sequence: where Tab and Shift+Tab lead from it.
class KeyViewLink : public QObject {
    Q_OBJECT
public:
    explicit KeyViewLink(QWidget* view) : QObject(view), view_(view) { view->installEventFilter(this); }

    QPointer<QWidget> next;
    QPointer<QWidget> previous;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only key presses on the linked view are redirected; every other event passes through
        // untouched.
        if (watched == view_ && event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // Shift+Tab may arrive as Key_Backtab or as Key_Tab with Shift held, so both count as
            // backwards.
            const bool backwards = key->key() == Qt::Key_Backtab
                || (key->key() == Qt::Key_Tab && key->modifiers().testFlag(Qt::ShiftModifier));
            const bool forwards = key->key() == Qt::Key_Tab && !backwards;
            // Any key other than Tab yields no destination; a neighbour never set, or already
            // destroyed, is null through QPointer, and then Qt's normal focus chain handles the
            // key.
            QWidget* const destination = forwards ? next.data() : backwards ? previous.data() : nullptr;
            if (destination) {
                destination->setFocus(forwards ? Qt::TabFocusReason : Qt::BacktabFocusReason);
                // Consuming the key stops Qt from moving focus a second time along its own chain.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* view_;
};

// Looks only at direct children and returns the first link of that type, or null when the view has
// none.
template <typename Link>
Link* linkOf(const QWidget* view)
{
    return view->findChild<Link*>(QString(), Qt::FindDirectChildrenOnly);
}

// Matching direct children are listed before recursing, then each child's subtree follows in turn;
// for A with children B and C, and D under B, the order is B, C, D.
void collectSubviews(const QWidget* view, const ViewPredicate& predicate, std::vector<QWidget*>& found)
{
    const auto children = view->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) {
        if (predicate(child))
            found.push_back(child);
    }
    for (QWidget* child : children)
        collectSubviews(child, predicate, found);
}

} // namespace

// Trailing and bottom take negated insets because their constants are offsets from the target's
// right and bottom edges; a right inset of 8 puts the view's right edge 8 inside the target's.
Pinning Pinning::toAllSides(QWidget* target, const EdgeInsets& insets)
{
    return Pinning{target,
                   {{LayoutEdge::leading, insets.left},
                    {LayoutEdge::trailing, -insets.right},
                    {LayoutEdge::bottom, -insets.bottom},
                    {LayoutEdge::top, insets.top}}};
}

// Constraints are applied in order, so a later one on the same edge overrides an earlier one.
// Mirrored example: target 0 to 100, view 10 to 30, leading 5. The view mirrors to 70 to 90, left
// becomes 5, and mirroring back gives 10 to 95, so leading lands on the right side.
QRectF Pinning::frame(const QRectF& targetRect, const QRectF& current, Qt::LayoutDirection direction) const
{
    // Solved left to right, then mirrored inside the target for right-to-left layouts.
    const bool mirrored = direction == Qt::RightToLeft;
    auto mirror = [&](double x) { return targetRect.left() + targetRect.right() - x; };
    double left = mirrored ? mirror(current.right()) : current.left();
    double right = mirrored ? mirror(current.left()) : current.right();
    double top = current.top();
    double bottom = current.bottom();
    for (const EdgeConstraint& constraint : constraints) {
        switch (constraint.edge) {
        case LayoutEdge::leading: left = targetRect.left() + constraint.constant; break;
        case LayoutEdge::trailing: right = targetRect.right() + constraint.constant; break;
        case LayoutEdge::top: top = targetRect.top() + constraint.constant; break;
        case LayoutEdge::bottom: bottom = targetRect.bottom() + constraint.constant; break;
        }
    }
    if (mirrored)
        std::tie(left, right) = std::pair(mirror(right), mirror(left));
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

void anchorToAllSidesOf(QWidget* view, QWidget* target, const EdgeInsets& insets)
{
    requireMainThread();
    if (!target)
        return;
    // Any earlier pinning is dropped first, so a view has at most one PinLink made this way;
    // deleting it also removes its event filter from the old target.
    delete linkOf<PinLink>(view);
    // Owned by the view through its QObject parent, so the returned pointer is not kept.
    new PinLink(view, Pinning::toAllSides(target, insets));
}

std::optional<Pinning> pinning(const QWidget* view)
{
    if (const auto* link = linkOf<PinLink>(view))
        return link->pinning();
    return std::nullopt;
}

std::unique_ptr<QFrame> dividerView()
{
    auto divider = std::make_unique<QFrame>();
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    // Starts 50 by 1 so the line is visible before any layout sizes it.
    divider->setGeometry(0, 0, 50, 1);
    return divider;
}

std::unique_ptr<QWidget> spacerView()
{
    auto spacer = std::make_unique<QWidget>();
    spacer->setGeometry(0, 0, 0, 0);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return spacer;
}

// The child list is taken before the loop, so detaching children does not change what is visited.
// Each child is reparented to null before being wrapped, so the caller owns it and it is not
// deleted along with the view.
std::vector<std::unique_ptr<QWidget>> removeAllSubviews(QWidget* view)
{
    requireMainThread();
    std::vector<std::unique_ptr<QWidget>> removed;
    for (QWidget* child : view->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        child->setParent(nullptr);
        removed.emplace_back(child);
    }
    return removed;
}

// The links form a ring: with three views the last one's next is the first and the first one's
// previous is the last, via (i + count - 1) % count. An empty span skips the loop, so no modulo by
// zero happens; a single view becomes its own neighbour.
void setNextKeyViewSequence(std::span<QWidget* const> views)
{
    requireMainThread();
    const std::size_t count = views.size();
    for (std::size_t i = 0; i < count; ++i) {
        QWidget* view = views[i];
        auto* link = linkOf<KeyViewLink>(view);
        if (!link)
            link = new KeyViewLink(view);
        link->next = views[(i + 1) % count];
        link->previous = views[(i + count - 1) % count];
        // Qt's own tab order is set only between consecutive pairs, never closing the ring, and is
        // skipped when a view repeats itself.
        if (i + 1 < count && views[i + 1] != view)
            QWidget::setTabOrder(view, views[i + 1]);
    }
}

QWidget* nextKeyView(const QWidget* view)
{
    const auto* link = linkOf<KeyViewLink>(view);
    // Null when the view was never in a sequence or its next view has been destroyed.
    return link ? link->next.data() : nullptr;
}

std::vector<QWidget*> subviews(const QWidget* view, const ViewPredicate& predicate)
{
    requireMainThread();
    std::vector<QWidget*> found;
    collectSubviews(view, predicate, found);
    return found;
}

// Builds the full match list and takes the front, so the search order is that of collectSubviews.
QWidget* firstSubview(const QWidget* view, const ViewPredicate& predicate)
{
    const auto found = subviews(view, predicate);
    return found.empty() ? nullptr : found.front();
}

// Starts at the parent, so the view itself is never tested.
QWidget* firstSuperview(const QWidget* view, const ViewPredicate& predicate)
{
    requireMainThread();
    for (QWidget* ancestor = view->parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        if (predicate(ancestor))
            return ancestor;
    }
    return nullptr;
}

bool isFirstResponderInCurrentWindow(const QWidget* view)
{
    requireMainThread();
    // Compares against the focus widget of the window found for the view, not against the
    // application's focus.
    const QWidget* window = hostWindow(view);
    const QWidget* responder = window ? window->focusWidget() : nullptr;
    if (!responder)
        return false;
    // While editing, the first responder is the view's field editor rather than the view.
    if (isFieldEditor(responder) && responder == currentEditor(view))
        return true;
    return responder == view;
}

double singlePixelLineWidth(const QWidget* view)
{
    // Logical width of one device pixel: a ratio of 2 gives 0.5. Before the window has a native
    // handle the answer is 1.0.
    const QWindow* window = view->window()->windowHandle();
    return window ? 1.0 / window->devicePixelRatio() : 1.0;
}

std::optional<QPixmap> snapshotImage(QWidget* view)
{
    requireMainThread();
    // Empty views and failed grabs both yield no image, so callers test one optional.
    if (view->size().isEmpty())
        return std::nullopt;
    QPixmap picture = view->grab();
    if (picture.isNull())
        return std::nullopt;
    return picture;
}

std::unique_ptr<QLabel> snapshotView(QWidget* view)
{
    const auto picture = snapshotImage(view);
    if (!picture)
        return nullptr;
    auto label = std::make_unique<QLabel>();
    label->setPixmap(*picture);
    // Uses the view's geometry so the label can stand in for it within the same parent.
    label->setGeometry(view->geometry());
    return label;
}

// Covers the whole string, counted in QString's UTF-16 units.
TextRange nsRange(const QString& text) { return {0, text.size()}; }

// Only y moves and the height stays; rect y 0 height 40 with text 20 high gives y 10. Text taller
// than the rect moves y above the rect's top.
QRectF verticallyCenteredRect(const QRectF& rect, double measuredHeight)
{
    return QRectF(rect.x(), rect.y() + (rect.height() - measuredHeight) * 0.5, rect.width(), rect.height());
}

void drawVerticallyCentered(QPainter& painter, const QString& text, const QRectF& rect)
{
    // The same flags are used for measuring and drawing, so the measured height matches the drawn
    // text.
    constexpr int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
    const QRectF measured = QFontMetricsF(painter.font(), painter.device()).boundingRect(rect, flags, text);
    painter.drawText(verticallyCenteredRect(rect, measured.height()), flags, text);
}

} // namespace tarnkit

#include "ViewSugar.moc"
