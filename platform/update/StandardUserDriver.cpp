/*
 * Turns each step of a check into a state of one UpdateDialog, made on first use, then shows it,
 * raises it and gives it focus. The dialog lives until the driver is destroyed.
 */
#include "platform/update/StandardUserDriver.h"

namespace update {

StandardUserDriver::~StandardUserDriver()
{
    // The dialog is made without a parent, so the driver deletes it; QPointer's data() is null if
    // the dialog is already gone, and deleting null does nothing.
    delete dialog_.data();
}

UpdateDialog& StandardUserDriver::presentedDialog()
{
    if (!dialog_)
        dialog_ = new UpdateDialog;
    return *dialog_;
}

void StandardUserDriver::showCheckStarted(const HostDescription& host, std::function<void()> cancel)
{
    presentedDialog().showChecking(host, std::move(cancel));
    showUpdateInFocus();
}

void StandardUserDriver::showUpdateNotFound(const HostDescription& host)
{
    presentedDialog().showUpToDate(host);
    showUpdateInFocus();
}

void StandardUserDriver::showUpdateFound(const HostDescription& host, const AppcastItem& item, const ReleaseNotes& notes)
{
    presentedDialog().showUpdateFound(host, item, notes);
    showUpdateInFocus();
}

void StandardUserDriver::showUpdaterError(const HostDescription& host, const QString& message)
{
    presentedDialog().showError(host, message);
    showUpdateInFocus();
}

void StandardUserDriver::showUpdateInFocus()
{
    UpdateDialog& dialog = presentedDialog();
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
}

} // namespace update
