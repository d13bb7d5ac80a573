// What each kind of byte becomes when text is made printable: a terminal is handed no byte it
// would act on, and text in any script reads as it is.
#include "platform/foundation/Printable.h"

#include <gtest/gtest.h>

#include <string>

namespace foundation {
namespace {

TEST(PrintableTest, EachKindOfByteBecomesItselfOrAVisibleEscape)
{
    using namespace std::string_literals;
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"Gain 6 dB: (a) [b] {c} ~!", "Gain 6 dB: (a) [b] {c} ~!"},
        {"tab\tkept", "tab\tkept"},
        {"back\\slash", "back\\slash"},
        {"two\nlines\r", "two\\nlines\\r"},
        {"\x1b]2;title\a\x1b[2J", "\\x1b]2;title\\x07\\x1b[2J"},
        {"nul\0end"s, "nul\\x00end"},
        {"\x01\x1f\x7f", "\\x01\\x1f\\x7f"},
        // Other scripts, up to the last code point.
        {"Größe 音 \xf0\x9f\x8e\xb5 \xf4\x8f\xbf\xbf", "Größe 音 \xf0\x9f\x8e\xb5 \xf4\x8f\xbf\xbf"},
        // Past the C1 block: U+00A0, U+00FF.
        {"\xc2\xa0\xc3\xbf", "\xc2\xa0\xc3\xbf"},
        // C1 controls: U+0080, CSI U+009B, U+009F, as UTF-8 and as bare bytes.
        {"\xc2\x80\xc2\x9b" "31m\xc2\x9f", "\\xc2\\x80\\xc2\\x9b" "31m\\xc2\\x9f"},
        {"\x9b" "31m\x85", "\\x9b" "31m\\x85"},
        // Not UTF-8: a lead byte cut short, at the end and before a letter; overlong forms; a
        // surrogate; past U+10FFFF; bytes that never occur.
        {"\xe9\xdf", "\\xe9\\xdf"},
        {"caf\xc3" "e", "caf\\xc3" "e"},
        {"\xc0\xaf \xe0\x80\xaf \xf0\x80\x80\xaf", "\\xc0\\xaf \\xe0\\x80\\xaf \\xf0\\x80\\x80\\xaf"},
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},
        {"\xf4\x90\x80\x80 \xf5\x80\x80\x80", "\\xf4\\x90\\x80\\x80 \\xf5\\x80\\x80\\x80"},
        {"\xfe\xff", "\\xfe\\xff"},
        // A sequence broken in its last byte: the bytes before it are escaped one by one, and
        // the control that broke it is a control.
        {"\xe9\x9f\x1b[0m", "\\xe9\\x9f\\x1b[0m"},
        // The direction marks, which would lay what follows out backwards or apart ("fdp.exe"
        // read as "exe.pdf"): U+061C, U+200E, U+200F, U+202A to U+202E, U+2066 to U+2069. Their
        // neighbours stay.
        {"report\u202efdp.exe", "report\\u202efdp.exe"},
        {"\u061c\u200e\u200f\u202a\u202b\u202c\u202d", "\\u061c\\u200e\\u200f\\u202a\\u202b\\u202c\\u202d"},
        {"\u2066\u2067\u2068\u2069", "\\u2066\\u2067\\u2068\\u2069"},
        {"\u061b\u200d\u2029\u202f\u2065\u206a", "\u061b\u200d\u2029\u202f\u2065\u206a"},
        {"", ""},
    };
    for (const auto& [text, shown] : cases) {
        SCOPED_TRACE(testing::PrintToString(text));
        EXPECT_EQ(printable(text), shown);
        // Printable text passes again unchanged.
        EXPECT_EQ(printable(shown), shown);
    }
}

// The columns a terminal gives text, whatever this process's locale (here "C", which knows no
// character wider than a byte).
TEST(PrintableTest, DisplayWidthCountsTheColumnsATerminalGives)
{
    const struct {
        std::string text;
        std::size_t width;
    } cases[] = {
        {"", 0},
        {"Gain", 4},
        {"Größe", 5},
        // East Asian wide and full-width characters, an emoji: two columns each.
        {"音声", 4},
        {"\uff21\u3000\U0001f3b5", 6},
        {"\uac00\U00020000", 4},
        // Combining and zero-width characters: none.
        {"e\u0301", 1},
        {"a\u200bb\u200d\ufe0f", 2},
        // What printable made of a direction mark, and a byte that is not UTF-8.
        {"\\u202e", 6},
        {"\xff", 1},
    };
    for (const auto& [text, width] : cases) {
        SCOPED_TRACE(testing::PrintToString(text));
        EXPECT_EQ(displayWidth(text), width);
    }
}

} // namespace
} // namespace foundation
