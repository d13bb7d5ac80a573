#include "platform/foundation/Printable.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include <locale.h>
#include <wchar.h>

namespace foundation {

namespace {

// The escapes with a name of their own; every other escaped byte is \xNN.
constexpr std::array<std::pair<char, std::string_view>, 2> namedEscapes{{{'\n', "\\n"}, {'\r', "\\r"}}};

// How a valid UTF-8 sequence may begin: its lead bytes, its length, and the range of its second
// byte, which rules out overlong forms, surrogates and code points past U+10FFFF. Every later
// byte is 0x80 to 0xbf.
struct SequenceStart {
    std::uint8_t firstLead;
    std::uint8_t lastLead;
    std::size_t length;
    std::uint8_t secondLow;
    std::uint8_t secondHigh;
};

constexpr std::array<SequenceStart, 8> sequenceStarts{{
    {0xc2, 0xdf, 2, 0x80, 0xbf},
    {0xe0, 0xe0, 3, 0xa0, 0xbf},
    {0xe1, 0xec, 3, 0x80, 0xbf},
    {0xed, 0xed, 3, 0x80, 0x9f},
    {0xee, 0xef, 3, 0x80, 0xbf},
    {0xf0, 0xf0, 4, 0x90, 0xbf},
    {0xf1, 0xf3, 4, 0x80, 0xbf},
    {0xf4, 0xf4, 4, 0x80, 0x8f},
}};

// The length of the valid UTF-8 sequence of more than one byte at the start of bytes, 0 for none.
std::size_t sequenceLength(std::string_view bytes)
{
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
    for (const SequenceStart& start : sequenceStarts) {
        if (byte(0) < start.firstLead || byte(0) > start.lastLead)
            continue;
        if (bytes.size() < start.length || byte(1) < start.secondLow || byte(1) > start.secondHigh)
            return 0;
        for (std::size_t i = 2; i < start.length; ++i)
            if (byte(i) < 0x80 || byte(i) > 0xbf)
                return 0;
        return start.length;
    }
    return 0;
}

bool isControl(std::uint8_t byte) { return (byte < 0x20 && byte != '\t') || byte == 0x7f; }

// U+0080 to U+009F, as UTF-8 has them.
bool isC1Control(std::string_view sequence)
{
    return sequence.size() == 2 && static_cast<std::uint8_t>(sequence[0]) == 0xc2
           && static_cast<std::uint8_t>(sequence[1]) <= 0x9f;
}

// The code point of a valid UTF-8 sequence of more than one byte: the lead byte's bits that
// follow its length marker, then six from each later byte.
char32_t codePoint(std::string_view sequence)
{
    char32_t point = static_cast<std::uint8_t>(sequence[0]) & (0x7fu >> sequence.size());
    for (const char c : sequence.substr(1))
        point = point << 6 | (static_cast<std::uint8_t>(c) & 0x3fu);
    return point;
}

// The invisible characters that set the direction of the text after them: the Arabic letter
// mark, the left-to-right and right-to-left marks, embeddings, overrides and isolates, with
// their ends.
constexpr std::array<std::pair<char32_t, char32_t>, 4> directionMarks{
    {{0x061c, 0x061c}, {0x200e, 0x200f}, {0x202a, 0x202e}, {0x2066, 0x2069}}};

bool isDirectionMark(char32_t point)
{
    for (const auto& [first, last] : directionMarks)
        if (point >= first && point <= last)
            return true;
    return false;
}

constexpr std::string_view hexDigits = "0123456789abcdef";

void appendEscape(std::string& text, char c)
{
    for (const auto& [named, escape] : namedEscapes) {
        if (c == named) {
            text.append(escape);
            return;
        }
    }
    const auto byte = static_cast<std::uint8_t>(c);
    text.append("\\x").append(1, hexDigits[byte >> 4]).append(1, hexDigits[byte & 0xf]);
}

// "\u202e": every direction mark lies in the Basic Multilingual Plane.
void appendMarkEscape(std::string& text, char32_t point)
{
    text.append("\\u");
    for (int shift = 12; shift >= 0; shift -= 4)
        text.push_back(hexDigits[(point >> shift) & 0xf]);
}

// The locale whose character classes give the widths: UTF-8's, whatever the process's own.
// Null where the system lacks it.
locale_t utf8Locale()
{
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
    return locale;
}

} // namespace

std::string printable(std::string_view text)
{
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<std::uint8_t>(text[i]);
        if (byte < 0x80) {
            isControl(byte) ? appendEscape(shown, text[i]) : shown.push_back(text[i]);
            ++i;
            continue;
        }
        const std::string_view sequence = text.substr(i, sequenceLength(text.substr(i)));
        if (sequence.empty()) {
            appendEscape(shown, text[i]);
            ++i;
            continue;
        }
        if (isC1Control(sequence)) {
            for (const char c : sequence)
                appendEscape(shown, c);
        } else if (const char32_t point = codePoint(sequence); isDirectionMark(point)) {
            appendMarkEscape(shown, point);
        } else {
            shown.append(sequence);
        }
        i += sequence.size();
    }
    return shown;
}

std::size_t displayWidth(std::string_view text)
{
    const locale_t locale = utf8Locale();
    // wcwidth reads the calling thread's locale: this one's for the count, and its own after.
    const locale_t previous = locale ? uselocale(locale) : locale_t{};
    std::size_t width = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<std::uint8_t>(text[i]);
        const std::size_t length = byte < 0x80 ? 1 : sequenceLength(text.substr(i));
        if (length == 0) { // not UTF-8: a terminal shows a replacement character
            ++width;
            ++i;
            continue;
        }
        const char32_t point = length == 1 ? byte : codePoint(text.substr(i, length));
        const int columns = locale ? wcwidth(static_cast<wchar_t>(point)) : 1;
        width += columns > 0 ? static_cast<std::size_t>(columns) : 0;
        i += length;
    }
    if (locale)
        uselocale(previous);
    return width;
}

} // namespace foundation
