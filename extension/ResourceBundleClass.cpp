#include "extension/ResourceBundleClass.h"

#include "platform/foundation/ModuleBundle.h"

namespace zindle {

namespace {

// Lies in the extension's code: asking which bundle holds it finds the plug-in's bundle.
constinit const foundation::ModuleBundle thisModule(resourceBundleName);

} // namespace

const foundation::Bundle& resourceBundle()
{
    return thisModule.bundle();
}

foundation::ModuleBundleLookup lookUpResourceBundle()
{
    return thisModule.lookUp();
}

} // namespace zindle
