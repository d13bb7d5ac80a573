#pragma once

#include "platform/foundation/MainQueue.h"

#include <source_location>
#include <string_view>

namespace shaderview {

/// Views, renderers and their controllers belong to the main thread; reaching them from any
/// other thread is a programming error, reported from the caller's file and line.
inline void requireMainThread(std::source_location where = std::source_location::current())
{
    foundation::mainQueue::requireMainThread("called off the main thread", where);
}

/// The same, naming source in place of the caller's file.
inline void requireMainThread(std::string_view source, std::source_location where = std::source_location::current())
{
    foundation::mainQueue::requireMainThread("called off the main thread", source, where);
}

} // namespace shaderview
