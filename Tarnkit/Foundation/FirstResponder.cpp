/*
 * Helpers that find which widget edits a control's text, tell whether a view has keyboard focus in
 * the active window, and give a view that focus.
 */
#include "Tarnkit/Foundation/FirstResponder.h"

#include "platform/foundation/FatalError.h"
#include "platform/foundation/MainQueue.h"

#include "Tarnkit/Foundation/ViewSugar.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace tarnkit {

bool isFieldEditor(const QWidget* view)
{
    return qobject_cast<const QLineEdit*>(view) || qobject_cast<const QTextEdit*>(view)
           || qobject_cast<const QPlainTextEdit*>(view);
}

// A FieldEditorHost answers for itself first. An editable combo box gives its line edit (null when
// it is not editable), and a spin box gives its direct QLineEdit child. Any other widget gives
// null.
QWidget* currentEditor(const QWidget* view)
{
    if (const auto* host = dynamic_cast<const FieldEditorHost*>(view))
        return host->currentEditor();
    if (const auto* combo = qobject_cast<const QComboBox*>(view))
        return combo->lineEdit();
    if (qobject_cast<const QAbstractSpinBox*>(view))
        return view->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    return nullptr;
}

QWidget* hostWindow(const QWidget* view)
{
    // A top-level window, or null, has no host window, so isFirstResponderInKeyWindow is false for
    // it.
    if (!view || view->isWindow())
        return nullptr;
    return view->window();
}

bool isFirstResponderInKeyWindow(const QWidget* view)
{
    const QWidget* window = hostWindow(view);
    return window && window->isActiveWindow() && isFirstResponderInCurrentWindow(view);
}

void makeKeyAndFirstResponder(QWidget* view)
{
    if (!foundation::mainQueue::isMainThread())
        foundation::fatalError("makeKeyAndFirstResponder is called off the main thread", "Tarnkit/NSControl+Combine");
    // Null and top-level views are ignored; for any other view, its window is activated first when
    // needed, and then the view takes focus.
    if (!view || view->isWindow())
        return;
    QWidget* window = view->window();
    if (!window->isActiveWindow())
        window->activateWindow();
    view->setFocus(Qt::OtherFocusReason);
}

} // namespace tarnkit
