#include "OstrelShaders/ModuleBundle.h"

#include "platform/foundation/ModuleBundle.h"

namespace ostrelshaders {

namespace {

// Lies in this module's code: asking which bundle holds it finds the module's own bundle.
constinit const foundation::ModuleBundle thisModule("OstrelShaders_OstrelShaders.bundle",
                                                    "OstrelShaders/resource_bundle_accessor");

} // namespace

const foundation::Bundle& moduleBundle()
{
    return thisModule.bundle();
}

} // namespace ostrelshaders
