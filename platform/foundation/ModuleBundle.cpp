/*
 * Resolves a module's bundle lazily: bundle() runs the stopping lookup once under found_ and keeps
 * the result, while lookUp() repeats the non-stopping lookup on every call.
 */
#include "platform/foundation/ModuleBundle.h"

namespace foundation {

namespace {

QString nameOf(std::string_view bundleName)
{
    return QString::fromUtf8(bundleName.data(), static_cast<qsizetype>(bundleName.size()));
}

} // namespace

const Bundle& ModuleBundle::bundle() const
{
    std::call_once(found_, [this] { bundle_.emplace(findModuleBundle(nameOf(bundleName_), this, source_, line_)); });
    return *bundle_;
}

ModuleBundleLookup ModuleBundle::lookUp() const
{
    return lookUpModuleBundle(nameOf(bundleName_), this);
}

} // namespace foundation
