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
        {"", ""},
    };
    for (const auto& [text, shown] : cases) {
        SCOPED_TRACE(testing::PrintToString(text));
        EXPECT_EQ(printable(text), shown);
        // Printable text passes again unchanged.
        EXPECT_EQ(printable(shown), shown);
    }
}

} // namespace
} // namespace foundation
