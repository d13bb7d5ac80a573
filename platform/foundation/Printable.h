#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace foundation {

/// text as it may be shown on a terminal: every byte a terminal would act on rather than show
/// (C0 controls but tab, DEL, C1 controls), every byte that is not part of valid UTF-8 and every
/// invisible character that reorders or marks the direction of what follows it (U+061C,
/// U+200E, U+200F, U+202A to U+202E, U+2066 to U+2069: a name could make the rest of its line
/// read backwards) is written as a visible escape: "\n" and "\r" for the line ends, "\u202e"
/// (four lower-case hex digits) for a direction mark, "\xNN" for the rest (a C1 control as its
/// two bytes, "\xc2\x9b"); everything else, other scripts included, stays as it is. The result
/// holds no line end, so it stays in its line or its table row. A backslash is kept: the result
/// is then printable again unchanged, so text may pass more than one printing layer without
/// its escapes doubling, at the cost of a name that holds "\x1b" as text reading like one that
/// holds the control. Any thread.
std::string printable(std::string_view text);

/// The columns a terminal gives text that printable has made: 2 for each East Asian wide or
/// full-width character, none for a combining or zero-width one, 1 for the others (and for a
/// byte that is not UTF-8), whatever the process's locale (on a system without the C.UTF-8
/// locale, 1 for every character); for padding a table's columns. A tab counts as none, as a
/// terminal moves past it to a stop of its own. Any thread.
std::size_t displayWidth(std::string_view text);

} // namespace foundation
