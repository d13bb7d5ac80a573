/*
 * Widget base that runs setupView lazily and once, on the first Polish event Qt sends before the
 * widget is first shown.
 */
#include "Tarnkit/Foundation/Xibless.h"

#include "platform/foundation/FatalError.h"
#include "platform/foundation/MainQueue.h"

#include <QEvent>

namespace tarnkit {

XiblessView::XiblessView(QWidget* parent) : QWidget(parent)
{
    if (!foundation::mainQueue::isMainThread())
        foundation::fatalError("a view is made off the main thread", "Tarnkit/NSViewController+Xibless");
}

bool XiblessView::event(QEvent* event)
{
    if (event->type() == QEvent::Polish)
        runSetup();
    return QWidget::event(event);
}

void XiblessView::runSetup()
{
    if (setUp_)
        return;
    // Set before setupView runs, so a Polish event arriving during setup does not start it again.
    setUp_ = true;
    setupView();
}

} // namespace tarnkit
