/*
 * Runs modal alerts, either through a replaceable presenter or through a QMessageBox, and returns
 * the clicked button as firstButtonReturn plus its index. runMessageBox adds the titles in order:
 * the first is the default accept button and the rest take the reject role. When no added button
 * matches the clicked one, the result is closedResponse. The presenter is a function-local static
 * swapped by setAlertPresenter, and each public entry point requires the main thread.
 */
#include "Tarnkit/Foundation/Alert.h"

#include "platform/foundation/FatalError.h"
#include "platform/foundation/MainQueue.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

#include <source_location>
#include <utility>
#include <vector>

namespace tarnkit {

namespace {

// The default argument captures the caller's location, so a failure points at the code that called
// runModal or setAlertPresenter.
void requireMainThread(std::source_location where = std::source_location::current())
{
    foundation::mainQueue::requireMainThread("an alert is used off the main thread", "Tarnkit/NSAlert+Convenience", where);
}

int runMessageBox(const Alert& alert)
{
    QMessageBox box;
    box.setText(alert.messageText);
    box.setInformativeText(alert.informativeText);
    // An alert with no titles gets a single translated OK button.
    const QStringList titles =
        alert.buttonTitles.isEmpty() ? QStringList{QCoreApplication::translate("Tarnkit", "OK")} : alert.buttonTitles;
    std::vector<QAbstractButton*> buttons;
    for (qsizetype i = 0; i < titles.size(); ++i) {
        // The first button is the default one; a second or later one may take Escape.
        auto* button = box.addButton(titles[i], i == 0 ? QMessageBox::AcceptRole : QMessageBox::RejectRole);
        if (i == 0)
            box.setDefaultButton(button);
        buttons.push_back(button);
    }
    box.exec();
    // Example: with three titles, clicking the second returns firstButtonReturn + 1.
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (box.clickedButton() == buttons[i])
            return Alert::firstButtonReturn + int(i);
    }
    return Alert::closedResponse;
}

AlertPresenter& presenter()
{
    static AlertPresenter current; // main thread only; empty means the message box
    return current;
}

} // namespace

Alert Alert::make(const QString& message, const QString& informativeText)
{
    return Alert{message, informativeText, {}};
}

int Alert::runModal() const
{
    requireMainThread();
    const AlertPresenter& current = presenter();
    // An empty presenter falls back to the message box.
    return current ? current(*this) : runMessageBox(*this);
}

AlertPresenter setAlertPresenter(AlertPresenter newPresenter)
{
    requireMainThread();
    // Returns the previous presenter so callers can put it back; passing an empty one restores the
    // message box.
    return std::exchange(presenter(), std::move(newPresenter));
}

void showBasicModalAlert(const QString& message, const QString& informativeText, const QString& buttonTitle)
{
    Alert alert = Alert::make(message, informativeText);
    alert.buttonTitles << buttonTitle;
    alert.runModal();
}

void showConfirmationAlert(const QString& message, const QString& informativeText, const QString& confirmTitle,
                           const std::function<void()>& onActionConfirmed)
{
    Alert alert = Alert::make(message, informativeText);
    alert.buttonTitles << confirmTitle << QCoreApplication::translate("Tarnkit", "Cancel");
    // Only the confirm button, which is first, runs the callback; Cancel and closing do not.
    if (alert.runModal() == Alert::firstButtonReturn)
        onActionConfirmed();
}

} // namespace tarnkit
