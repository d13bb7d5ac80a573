#pragma once

#include "platform/foundation/Bundle.h"

namespace zindle {

/// The directory name of the extension's resource bundle.
inline constexpr const char* resourceBundleName = "zindleExtension_zindleExtension.bundle";

/// The extension's resource bundle, found once on first use as foundation::ModuleBundle finds a
/// module's: the plug-in bundle holds the extension's code when a host outside our tree loads
/// it. Stops the process with "unable to find bundle named zindleExtension_zindleExtension"
/// when none holds it. Any thread.
const foundation::Bundle& resourceBundle();

/// The same lookup, made afresh, without the stop: for the effect's check of its resources.
/// Any thread.
foundation::ModuleBundleLookup lookUpResourceBundle();

} // namespace zindle
