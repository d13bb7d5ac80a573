#pragma once

#include "platform/foundation/Bundle.h"

#include <mutex>
#include <optional>
#include <source_location>
#include <string_view>

namespace foundation {

/// A module's own resource bundle "<name>.bundle", looked for where lookUpModuleBundle looks.
/// The object is also the module's marker: defined constinit at namespace scope in the
/// module's own code, it lies in the binary that holds that code, whose bundle is the one asked
/// (the plug-in's shared library for the plug-in, the program for a module linked into it).
///
/// Any thread.
class ModuleBundle {
public:
    /// A missing bundle's message names the file and line this object is defined on.
    constexpr explicit ModuleBundle(std::string_view bundleName,
                                    std::source_location where = std::source_location::current())
        : ModuleBundle(bundleName, where.file_name(), static_cast<int>(where.line()))
    {
    }
    /// ... names source in place of that file.
    constexpr ModuleBundle(std::string_view bundleName, std::string_view source,
                           std::source_location where = std::source_location::current())
        : ModuleBundle(bundleName, source, static_cast<int>(where.line()))
    {
    }
    /// ... names a fixed source and line.
    constexpr ModuleBundle(std::string_view bundleName, std::string_view source, int line)
        : bundleName_(bundleName), source_(source), line_(line)
    {
    }

    ModuleBundle(const ModuleBundle&) = delete;
    ModuleBundle& operator=(const ModuleBundle&) = delete;

    /// The bundle, found on first use and kept for the life of the process; stops the process
    /// with "unable to find bundle named <name without .bundle>" when no place holds it.
    const Bundle& bundle() const;

    /// The same lookup, made afresh, without the stop: for a check that reports a missing
    /// bundle.
    ModuleBundleLookup lookUp() const;

private:
    std::string_view bundleName_;
    std::string_view source_;
    int line_;
    mutable std::once_flag found_;
    mutable std::optional<Bundle> bundle_;
};

} // namespace foundation
