#pragma once

#include <string>
#include <string_view>

namespace foundation {

/// text as it may be shown on a terminal: every byte a terminal would act on rather than show
/// (C0 controls but tab, DEL, C1 controls) and every byte that is not part of valid UTF-8 is
/// written as a visible escape, "\n" and "\r" for the line ends, "\xNN" for the rest (a C1
/// control as its two bytes, "\xc2\x9b"); everything else, other scripts included, stays as it
/// is. The result holds no line end, so it stays in its line or its table row. A backslash is
/// kept: the result is then printable again unchanged, so text may pass more than one printing
/// layer without its escapes doubling, at the cost of a name that holds "\x1b" as text reading
/// like one that holds the control. Any thread.
std::string printable(std::string_view text);

} // namespace foundation
