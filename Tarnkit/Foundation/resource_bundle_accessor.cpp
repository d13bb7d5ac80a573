#include "Tarnkit/Foundation/resource_bundle_accessor.h"

#include "platform/foundation/ModuleBundle.h"

namespace tarnkit {

namespace {

// The line a missing bundle's message has always named.
constexpr int missingBundleLine = 44;

// Lies in the library's code: asking which bundle holds it finds the library's own bundle.
constinit const foundation::ModuleBundle thisModule("Tarnkit_Tarnkit.bundle", "Tarnkit/resource_bundle_accessor",
                                                    missingBundleLine);

} // namespace

const foundation::Bundle& moduleBundle()
{
    return thisModule.bundle();
}

const foundation::Bundle& resourceBundle()
{
    return thisModule.bundle();
}

} // namespace tarnkit
