#include "Mossbell/resource_bundle_accessor.h"

#include "platform/foundation/ModuleBundle.h"

namespace mossbell {

namespace {

// Lies in the framework's code: asking which bundle holds it finds the framework's, which is
// the plug-in's own when the framework is linked into a plug-in.
constinit const foundation::ModuleBundle thisModule(resourceBundleName);

} // namespace

const foundation::Bundle& moduleBundle()
{
    return thisModule.bundle();
}

foundation::ModuleBundleLookup lookUpModuleBundle()
{
    return thisModule.lookUp();
}

} // namespace mossbell
