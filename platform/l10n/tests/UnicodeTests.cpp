/*
 * Checks the conversions between UTF-8, UTF-16 and UTF-32 against literal expected values, first
 * for well-formed text of one to four UTF-8 bytes per character, then for malformed input.
 */
#include <gtest/gtest.h>

#include "platform/l10n/Unicode.h"

using namespace korvan::l10n;

TEST(Unicode, RoundTripsAcrossAllEncodingLengths) {
    const std::u32string text = U"a\u00E9\u0633\u20AC\U0001F600";
    const auto utf8 = Utf32ToUtf8(text);
    EXPECT_EQ(utf8, "a\xC3\xA9\xD8\xB3\xE2\x82\xAC\xF0\x9F\x98\x80");
    EXPECT_EQ(Utf8ToUtf32(utf8), text);
    EXPECT_EQ(Utf8ToUtf16(utf8), u"a\u00E9\u0633\u20AC\U0001F600");
    EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(utf8)), utf8);
}

TEST(Unicode, MalformedInputBecomesReplacementCharacters) {
    struct Case {
        std::string bytes;
        std::u32string decoded;
    };
    // Each bad byte here yields one U+FFFD, so F4 90 80 80 gives four. The first literal is split
    // because b would otherwise be read as another hex digit of the escape.
    const Case cases[] = {
        {"a\xFF" "b", U"a\uFFFDb"},
        {"\xC3", U"\uFFFD"},                      // truncated sequence
        {"\xC0\xAF", U"\uFFFD\uFFFD"},            // overlong "/"
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // an encoded surrogate
        {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(IsValidUtf8(c.bytes));
        EXPECT_EQ(Utf8ToUtf32(c.bytes), c.decoded);
    }
    EXPECT_TRUE(IsValidUtf8("plain \xD8\xB3"));
    EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}
