#pragma once

#include <source_location>
#include <string_view>

namespace foundation {

/// Stops the process for a programming error or a missing resource: prints
/// "Fatal error: <message>: file <source>, line <line>" to standard error and aborts. Unless
/// given, source and line are the caller's (files are named from the top of the tree).
/// Any thread.
[[noreturn]] void fatalError(std::string_view message, std::source_location where = std::source_location::current());

/// The same, naming source in place of the caller's file: for a message that must name a
/// source of its own.
[[noreturn]] void fatalError(std::string_view message, std::string_view source,
                             std::source_location where = std::source_location::current());

/// The same, naming a fixed source and line (no line when it is 0).
[[noreturn]] void fatalError(std::string_view message, std::string_view source, int line);

} // namespace foundation
