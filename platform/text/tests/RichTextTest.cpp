/*
 * Parses short tagged strings and compares either the plain text left after parsing or the
 * individual runs, each holding the style in force over its characters. The text checks go through
 * `Plain`, which flattens the runs to UTF-8, so a tag that was not understood shows up as literal
 * characters.
 */
#include <gtest/gtest.h>

#include "platform/l10n/Unicode.h"
#include "platform/text/RichText.h"

namespace korvan::text {
namespace {

std::string Plain(std::string_view text) { return l10n::Utf32ToUtf8(ParseRichText(text).PlainText()); }

// A tag with a bad value or no matching opener stays in the text whole. In the `<i>` case the
// unknown tag survives while the `<b>` pair around it still works.
TEST(RichTextTest, UnknownAndMalformedTagsAreDrawnAsTyped) {
    struct Case { const char* input; const char* drawn; } cases[] = {
        {"a<u>b</u>c", "a<u>b</u>c"},
        {"<color=red>x</color>", "<color=red>x</color>"},
        {"<color=#12345>x", "<color=#12345>x"},
        {"<alpha=#GG>x", "<alpha=#GG>x"},
        {"tail <b", "tail <b"},
        {"a < b and c > d", "a < b and c > d"},
        {"</b>stray", "</b>stray"},
        {"<b=1>x", "<b=1>x"},
        {"<line-indent=wide>x", "<line-indent=wide>x"},
        {"<b>bold <i>it</b> after", "bold <i>it after"},
        {"</noparse>kept", "</noparse>kept"},
    };
    for (auto& c : cases) EXPECT_EQ(Plain(c.input), c.drawn) << c.input;
}

TEST(RichTextTest, NoparseMakesEverythingInsidePlain) {
    EXPECT_EQ(Plain("x<noparse><b>y</b> <link=\"q\"></noparse>z"), "x<b>y</b> <link=\"q\">z");
    // Tag names match in any letter case, and an unclosed noparse lasts to the end of the text.
    EXPECT_EQ(Plain("<NoParse><color=#ff0000>to the end"), "<color=#ff0000>to the end");
    auto parsed = ParseRichText("<noparse><b>y</b></noparse>");
    for (auto& run : parsed.runs) EXPECT_FALSE(run.bold);
    EXPECT_TRUE(parsed.links.empty());
}

TEST(RichTextTest, StylesNestAndClose) {
    auto parsed = ParseRichText("<color=#FF000080>r<b>rb</b><alpha=#40>ra</alpha></color><br>"
                                "<link=\"id-1\">L</link><line-indent=12px>i</line-indent>");
    ASSERT_GE(parsed.runs.size(), 5u);
    EXPECT_EQ(parsed.runs[0].text, U"r");
    EXPECT_EQ(parsed.runs[0].color, 0xFF000080u);
    EXPECT_TRUE(parsed.runs[1].bold);
    EXPECT_EQ(parsed.runs[1].color, 0xFF000080u);
    // Alpha has its own field, apart from the colour's alpha byte.
    EXPECT_EQ(parsed.runs[2].alpha, uint8_t{0x40});
    EXPECT_FALSE(parsed.runs[3].color.has_value());
    EXPECT_EQ(parsed.runs[3].text, U"\n");
    EXPECT_EQ(parsed.links, std::vector<std::string>{"id-1"});
    EXPECT_EQ(parsed.runs[4].link, 0);
    // The indent is a gap where it stands, then the indented text.
    EXPECT_EQ(parsed.runs[5].space, 12);
    EXPECT_EQ(parsed.runs[6].indent, 12);
    // The gap run adds no character here.
    EXPECT_EQ(parsed.PlainText(), U"rrbra\nLi");
}

TEST(RichTextTest, PlainModeKeepsTags) {
    EXPECT_EQ(l10n::Utf32ToUtf8(ParseRichText("<b>x</b>", false).PlainText()), "<b>x</b>");
}

}  // namespace
}  // namespace korvan::text
