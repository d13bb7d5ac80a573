/*
 * Turns Qt's focus-window changes into resign-key and become-key notifications on the default
 * notification center, with the top-level widget of each window as sender. It must be started on
 * the main thread; repeated calls for the same application do nothing.
 */
#include "platform/shaderview/WindowKeyNotifications.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/shaderview/MainThread.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <memory>

namespace shaderview {

namespace {

QWidget* topLevelWidgetOf(const QWindow* window)
{
    if (!window)
        return nullptr;
    const QWidgetList widgets = QApplication::topLevelWidgets();
    for (QWidget* widget : widgets) {
        if (widget->windowHandle() == window)
            return widget;
    }
    return nullptr;
}

} // namespace

void startWindowKeyNotifications()
{
    requireMainThread();
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    // Guarded, so it becomes null when the application is destroyed and a new application gets its
    // own connection.
    static QPointer<QApplication> startedFor;
    if (!application || startedFor == application)
        return;
    startedFor = application;
    // Shared with the lambda so it keeps the last key widget between calls; the QPointer turns
    // null if that widget is destroyed.
    auto keyWidget = std::make_shared<QPointer<QWidget>>(topLevelWidgetOf(QGuiApplication::focusWindow()));
    QObject::connect(application, &QGuiApplication::focusWindowChanged, application, [keyWidget](QWindow* window) {
        QWidget* next = topLevelWidgetOf(window);
        // Focus moving to a popup or tooltip leaves the key widget unchanged and posts nothing.
        if (next && (next->windowType() == Qt::Popup || next->windowType() == Qt::ToolTip))
            return;
        if (next == keyWidget->data())
            return;
        auto& center = foundation::NotificationCenter::defaultCenter();
        // Resign is posted before become; when focus leaves every window (next is null), only the
        // resign is posted.
        if (QWidget* previous = keyWidget->data())
            center.post(windowDidResignKeyNotification, previous);
        *keyWidget = next;
        if (next)
            center.post(windowDidBecomeKeyNotification, next);
    });
}

} // namespace shaderview
