/*
 * Converts between the two control-size enums, folding the sizes that one side lacks into large; a
 * value outside the listed enumerators stops the process and reports its raw number.
 */
#include "Tarnkit/Foundation/ControlSize.h"

#include "platform/foundation/FatalError.h"

#include <source_location>
#include <string>

namespace tarnkit {

namespace {

[[noreturn]] void unhandled(std::uint32_t raw, std::source_location where = std::source_location::current())
{
    foundation::fatalError("Unhandled control size: " + std::to_string(raw), "Tarnkit/NSControl+Combine", where);
}

} // namespace

ViewControlSize viewControlSize(ControlSize size)
{
    switch (size) {
    case ControlSize::regular:
        return ViewControlSize::regular;
    case ControlSize::small:
        return ViewControlSize::small;
    case ControlSize::mini:
        return ViewControlSize::mini;
    // Both large and extraLarge become large, so extraLarge does not survive a round trip:
    // ControlSize::extraLarge becomes ViewControlSize::large, which comes back as
    // ControlSize::large.
    case ControlSize::large:
    case ControlSize::extraLarge:
        return ViewControlSize::large;
    }
    // Reached only when size holds a value outside the enumerators, such as one made by a cast.
    unhandled(static_cast<std::uint32_t>(size));
}

ControlSize controlSize(ViewControlSize size)
{
    switch (size) {
    case ViewControlSize::regular:
        return ControlSize::regular;
    case ViewControlSize::small:
        return ControlSize::small;
    case ViewControlSize::mini:
        return ControlSize::mini;
    case ViewControlSize::large:
    case ViewControlSize::extraLarge:
        return ControlSize::large;
    }
    unhandled(static_cast<std::uint32_t>(size));
}

} // namespace tarnkit
