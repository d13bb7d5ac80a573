#pragma once

#include "platform/foundation/Bundle.h"

namespace mossbell {

/// The directory name of the framework's resource bundle.
inline constexpr const char* resourceBundleName = "Mossbell_Mossbell.bundle";

/// The framework's resource bundle "Mossbell_Mossbell.bundle", found once on first use as
/// foundation::ModuleBundle finds a module's (when the framework is linked into a plug-in, the
/// bundle holding its code is the plug-in's). Stops the process with "unable to find bundle
/// named Mossbell_Mossbell" when none holds it. Any thread.
const foundation::Bundle& moduleBundle();

/// The same lookup, made afresh, without the stop. Any thread.
foundation::ModuleBundleLookup lookUpModuleBundle();

} // namespace mossbell
