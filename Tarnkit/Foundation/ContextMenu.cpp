/*
 * Pops up the menu attached to a push or tool button just below the button, and offers a slot that
 * does this for whichever button sent the signal; calling it off the main thread stops the
 * process.
 */
#include "Tarnkit/Foundation/ContextMenu.h"

#include "platform/foundation/FatalError.h"
#include "platform/foundation/MainQueue.h"

#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace tarnkit {

// Any other button class, or a button with no menu, gives null, and popUpContextMenu then does
// nothing.
QMenu* buttonMenu(const QAbstractButton* button)
{
    if (const auto* push = qobject_cast<const QPushButton*>(button))
        return push->menu();
    if (const auto* tool = qobject_cast<const QToolButton*>(button))
        return tool->menu();
    return nullptr;
}

void popUpContextMenu(QAbstractButton* button)
{
    if (!foundation::mainQueue::isMainThread())
        foundation::fatalError("a context menu is popped up off the main thread", "Tarnkit/NSObject+ContextMenu");
    QMenu* menu = buttonMenu(button);
    if (!menu)
        return;
    menu->popup(button->mapToGlobal(QPoint(0, button->height())));
}

void ContextMenuTarget::popUpContextMenuForButton(QObject* sender)
{
    if (auto* button = qobject_cast<QAbstractButton*>(sender))
        popUpContextMenu(button);
}

} // namespace tarnkit
