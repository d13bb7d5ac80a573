#include "Tarnkit/Fields/FirstResponderAwareTextField.h"

#include "Tarnkit/Foundation/FirstResponder.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

#include <memory>

namespace tarnkit {

FirstResponderAwareTextField::FirstResponderAwareTextField(QWidget* parent)
    : FirstResponderAwareTextField(std::make_unique<TextFieldCell>(), parent)
{
}

FirstResponderAwareTextField::FirstResponderAwareTextField(std::unique_ptr<TextFieldCell> cell, QWidget* parent)
    : TextField(std::move(cell), parent)
{
    windowMayHaveChanged();
}

FirstResponderAwareTextField::~FirstResponderAwareTextField()
{
    windowListenerCancellables_.clear();
    firstResponderPublisher_.sendCompletion();
}

void FirstResponderAwareTextField::firstResponderStatusChanged(bool)
{
}

bool FirstResponderAwareTextField::event(QEvent* event)
{
    // The field stops listening before it moves (the focus it may give up on the way belongs
    // to the window it leaves) and listens again once it has arrived.
    if (event->type() == QEvent::ParentAboutToChange)
        listen(nullptr);
    const bool handled = TextField::event(event);
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show)
        windowMayHaveChanged();
    return handled;
}

void FirstResponderAwareTextField::windowMayHaveChanged()
{
    QWidget* const window = hostWindow(this);
    const bool listening = !windowListenerCancellables_.empty();
    if (window == window_.data() && listening == (window != nullptr))
        return;
    listen(window);
}

void FirstResponderAwareTextField::listen(QWidget* window)
{
    // One window at a time: what the field left behind no longer speaks for it.
    windowListenerCancellables_.clear();
    window_ = window;
    if (!window)
        return;
    auto listening = std::make_shared<bool>(true);
    auto readFirstResponder = [this, listening, watched = QPointer<QWidget>(window)] {
        if (!*listening || !watched)
            return;
        // The field may have left with a view that holds it, which tells the field nothing:
        // the window it is in now is the one to hear.
        if (hostWindow(this) != watched) {
            windowMayHaveChanged();
            return;
        }
        deliver(watched->focusWidget());
    };
    const QMetaObject::Connection connection =
        connect(qApp, &QApplication::focusChanged, this, [this, readFirstResponder](QWidget*, QWidget*) {
            // A field hidden with the focus loses it before Qt says whether it is also leaving
            // its window (a reparenting hides it and moves the focus on, and only then sends
            // ParentAboutToChange). A hidden field that last said it had the focus reads it
            // once the hiding is over: by then a field that left has ended this subscription,
            // and one that stayed hears it.
            if (isVisible() || !publishedFirstResponderStatus_)
                readFirstResponder();
            else
                QTimer::singleShot(0, this, readFirstResponder);
        });
    Cancellable([connection, listening] {
        *listening = false;
        QObject::disconnect(connection);
    }).store(windowListenerCancellables_);
    readFirstResponder();
}

void FirstResponderAwareTextField::deliver(const QWidget* firstResponder)
{
    const bool status = firstResponder
                        && (firstResponder == this || (isFieldEditor(firstResponder) && firstResponder == currentEditor()));
    if (status == publishedFirstResponderStatus_)
        return;
    publishedFirstResponderStatus_ = status;
    firstResponderPublisher_.send({this, status});
    firstResponderStatusChanged(status);
}

} // namespace tarnkit
