/*
 * Wires the updater to the controller's own user driver and starts it when asked to; a check the
 * user asks for goes straight to the updater.
 */
#include "platform/update/StandardUpdaterController.h"

namespace update {

StandardUpdaterController::StandardUpdaterController(bool startingUpdater, UpdaterDelegate* updaterDelegate,
                                                     std::optional<foundation::Bundle> hostBundle)
    : delegate_(updaterDelegate),
      updater_(hostBundle ? std::move(*hostBundle) : foundation::Bundle::main(), userDriver_, updaterDelegate),
      startedAtConstruction_(startingUpdater)
{
    if (startingUpdater)
        updater_.startUpdater();
}

bool StandardUpdaterController::isShowingCheck() const
{
    // dialog() stays null until a check first shows it, so it is tested before isVisible is asked;
    // a dialog hidden after a finished check counts as not showing.
    return updater_.sessionInProgress() || (userDriver_.dialog() && userDriver_.dialog()->isVisible());
}

void StandardUpdaterController::checkForUpdates(const void*)
{
    updater_.checkForUpdates();
}

} // namespace update
