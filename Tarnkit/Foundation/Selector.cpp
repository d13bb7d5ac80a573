/*
 * Sends named actions to Qt objects by finding methods through the meta-object system, either on a
 * given target or on the first object found along a responder chain. The chain runs from the focus
 * widget up through its parents, then to the active window, the application object and the extra
 * responders registered here. Lookups that search the chain, sends and registration all check the
 * main thread.
 */
#include "Tarnkit/Foundation/Selector.h"

#include "platform/foundation/FatalError.h"
#include "platform/foundation/MainQueue.h"

#include <QApplication>
#include <QMetaMethod>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include <source_location>
#include <vector>

namespace tarnkit {

namespace {

constexpr const char* source = "Tarnkit/Selector";

void requireMainThread(std::source_location where = std::source_location::current())
{
    foundation::mainQueue::requireMainThread("an action is sent off the main thread", source, where);
}

/// The method selector names on receiver: the one taking the sender first, then the one
/// taking nothing. withSender tells which.
QMetaMethod methodFor(const QObject* receiver, const Selector& selector, bool& withSender)
{
    if (!receiver || selector.name.isEmpty())
        return {};
    const QMetaObject* meta = receiver->metaObject();
    // The form taking the sender is preferred; only methods the meta-object knows (slots, signals,
    // invokables) can be found.
    int index = meta->indexOfMethod(selector.name + "(QObject*)");
    // Left untouched on the early return, so callers start it at false.
    withSender = index >= 0;
    if (index < 0)
        index = meta->indexOfMethod(selector.name + "()");
    return index >= 0 ? meta->method(index) : QMetaMethod();
}

std::vector<QPointer<QObject>>& applicationResponders()
{
    static std::vector<QPointer<QObject>> responders;
    return responders;
}

} // namespace

bool responds(const QObject* receiver, const Selector& selector)
{
    bool withSender = false;
    return methodFor(receiver, selector, withSender).isValid();
}

QObject* receiverInResponderChain(const Selector& selector)
{
    requireMainThread();
    for (QWidget* widget = QApplication::focusWidget(); widget; widget = widget->parentWidget()) {
        if (responds(widget, selector))
            return widget;
    }
    // The active window may be null; responds returns false for a null receiver.
    if (QWidget* window = QApplication::activeWindow(); responds(window, selector))
        return window;
    if (QCoreApplication* application = QCoreApplication::instance(); responds(application, selector))
        return application;
    for (const QPointer<QObject>& responder : applicationResponders()) {
        // Destroyed responders read as null here, and responds returns false for them.
        if (responds(responder, selector))
            return responder;
    }
    return nullptr;
}

bool sendAction(const Selector& selector, QObject* target, QObject* sender)
{
    requireMainThread();
    QObject* receiver = target ? target : receiverInResponderChain(selector);
    bool withSender = false;
    const QMetaMethod method = methodFor(receiver, selector, withSender);
    if (!method.isValid())
        return false;
    if (withSender)
        return method.invoke(receiver, Qt::DirectConnection, Q_ARG(QObject*, sender));
    return method.invoke(receiver, Qt::DirectConnection);
}

void addApplicationResponder(QObject* responder)
{
    requireMainThread();
    auto& responders = applicationResponders();
    // Destroyed entries are pruned on each add so the list does not fill with null pointers;
    // duplicates are not checked.
    std::erase_if(responders, [](const QPointer<QObject>& entry) { return entry.isNull(); });
    responders.emplace_back(responder);
}

} // namespace tarnkit
