/*
 * Holds the observable parent window of a hosted content tree, found from any widget in it through
 * that widget's top-level window. It must be created on the main thread, or the process stops.
 */
#include "Tarnkit/Foundation/WindowState.h"

#include "platform/foundation/FatalError.h"
#include "platform/foundation/MainQueue.h"

#include <utility>

namespace tarnkit {

WindowState::WindowState(QObject* parent) : QObject(parent)
{
    if (!foundation::mainQueue::isMainThread())
        foundation::fatalError("a window state is made off the main thread", "Tarnkit/WindowState");
}

void WindowState::setParentWindow(QWidget* window)
{
    // Held as a QPointer, so observers get null once the window is deleted.
    parentWindow_.set(QPointer<QWidget>(window));
}

foundation::ObservationToken WindowState::observeParentWindow(std::function<void(QWidget*)> callback)
{
    return parentWindow_.observe(
        [callback = std::move(callback)](const QPointer<QWidget>& window) { callback(window.data()); });
}

WindowState* WindowState::of(const QWidget* view)
{
    if (!view)
        return nullptr;
    // Only a direct child of the view's top-level window is found, as WindowController places it.
    return view->window()->findChild<WindowState*>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace tarnkit
