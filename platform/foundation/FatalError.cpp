/*
 * Reports an unrecoverable error and ends the process. The first two overloads only turn a source
 * location into a file name or a line, then hand off to the third, which writes one line to
 * standard error, flushes it, and aborts.
 */
#include "platform/foundation/FatalError.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace foundation {

void fatalError(std::string_view message, std::source_location where)
{
    fatalError(message, where.file_name(), static_cast<int>(where.line()));
}

void fatalError(std::string_view message, std::string_view source, std::source_location where)
{
    fatalError(message, source, static_cast<int>(where.line()));
}

void fatalError(std::string_view message, std::string_view source, int line)
{
    std::string text = "Fatal error: " + std::string(message) + ": file " + std::string(source);
    // A line of 0 or below leaves the line number out.
    if (line > 0)
        text += ", line " + std::to_string(line);
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
    std::abort();
}

} // namespace foundation
