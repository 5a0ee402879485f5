/*
 * Checks line breaking, alignment, overflow, links and glyph packing, mostly with a made-up face
 * whose metrics are round numbers, so expected positions can be worked out by hand. The layout
 * tests change the fixture's settings, run `LayoutText` and read back lines, glyphs or link boxes.
 * Settings carry over within a test, so each later check builds on the earlier assignments. One
 * test uses real fonts for kerning and Arabic, and the atlas tests call the glyph cache directly.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/l10n/ArabicShaper.h"
#include "platform/l10n/Unicode.h"
#include "platform/text/GlyphAtlas.h"
#include "platform/text/TextLayout.h"

namespace korvan::text {
namespace {

// Fixed metrics at size 10: every character 5 wide, lines 10 high, baseline 8 below a line's top.
struct FixedLayout : ::testing::Test {
    FontFamily family{"Fixed", MakeFixedMetricsFace(), nullptr, {}};
    TextLayoutSettings settings;
    FixedLayout() {
        settings.family = &family;
        settings.fontSize = 10;
    }
    // Rebuilds each line's text from its glyphs. This works only because the fixed face uses the
    // character's code as its glyph id; it also makes an added ellipsis visible.
    std::vector<std::string> Lines(const TextLayout& layout, std::string_view source) {
        auto plain = ParseRichText(source).PlainText();
        std::vector<std::string> lines;
        for (auto& line : layout.lines) {
            std::u32string text;
            for (size_t g = line.firstGlyph; g < line.glyphEnd; ++g) text += static_cast<char32_t>(layout.glyphs[g].glyph);
            lines.push_back(l10n::Utf32ToUtf8(text));
        }
        return lines;
    }
};

TEST_F(FixedLayout, WrapsAtSpacesAndHyphensAndInsideOnlyLongWords) {
    settings.width = 50;  // ten characters
    // Spaces at a line's end stay on that line but don't count towards its width: "well-known "
    // has eleven characters, 55 wide, and still fits in 50. A word too long for a line first moves
    // to a new line and is then cut after ten characters.
    struct Case { const char* text; std::vector<std::string> lines; } cases[] = {
        {"one two three", {"one two ", "three"}},
        {"well-known facts", {"well-known ", "facts"}},

        {"abcdefghijklmno", {"abcdefghij", "klmno"}},
        {"ab abcdefghijklmno", {"ab ", "abcdefghij", "klmno"}},
        {"line<br>break", {"line", "break"}},
    };
    for (auto& c : cases) EXPECT_EQ(Lines(LayoutText(c.text, settings), c.text), c.lines) << c.text;
    // Nine characters now fit, so "well-known" breaks after its hyphen, and "known fact", ten
    // characters, breaks at the space.
    settings.width = 45;
    EXPECT_EQ(Lines(LayoutText("well-known fact", settings), ""), (std::vector<std::string>{"well-", "known ", "fact"}));
}

TEST_F(FixedLayout, AlignmentMarginsAndPreferredSizes) {
    settings.width = 100;
    settings.height = 40;
    settings.margins = {10, 5, 10, 5};
    settings.horizontal = HorizontalAlignment::Right;
    settings.vertical = VerticalAlignment::Bottom;
    auto layout = LayoutText("abcd", settings);
    ASSERT_EQ(layout.lines.size(), 1u);
    // The margins leave 80 by 30 of the box. The text is 20 wide and 10 high, so its left is 70
    // and its top 25.
    EXPECT_FLOAT_EQ(layout.lines[0].left, 10 + 80 - 20);
    EXPECT_FLOAT_EQ(layout.lines[0].top, 5 + 30 - 10);
    EXPECT_FLOAT_EQ(layout.glyphs[0].y, 25 + 8);
    settings.horizontal = HorizontalAlignment::Center;
    EXPECT_FLOAT_EQ(LayoutText("abcd", settings).lines[0].left, 10 + 30);

    // Nine characters plus both side margins; the box width of 100 plays no part.
    EXPECT_FLOAT_EQ(PreferredWidth("abcd efgh", settings), 45 + 20);
    // The given width includes the margins, so 45 leaves 25 and each word takes its own line. At
    // 65 the remaining 45 holds the text exactly.
    EXPECT_FLOAT_EQ(PreferredHeight("abcd efgh", settings, 45), 20 + 10);
    EXPECT_FLOAT_EQ(PreferredHeight("abcd efgh", settings, 65), 10 + 10);
}

TEST_F(FixedLayout, OverflowModes) {
    settings.width = 25;
    settings.height = 20;  // two lines
    const char* text = "aaaa bbbb cccc dddd";
    settings.overflow = TextOverflow::Overflow;
    EXPECT_EQ(LayoutText(text, settings).lines.size(), 4u);
    settings.overflow = TextOverflow::Truncate;
    auto truncated = LayoutText(text, settings);
    EXPECT_EQ(Lines(truncated, text), (std::vector<std::string>{"aaaa ", "bbbb "}));
    settings.height = 10;
    settings.overflow = TextOverflow::Ellipsis;
    auto ellipsis = LayoutText(text, settings);
    // The ellipsis must fit the width as well: four letters and "…" take exactly 25, with the
    // space before it dropped.
    EXPECT_EQ(Lines(ellipsis, text), std::vector<std::string>{"aaaa\u2026"});
    EXPECT_TRUE(ellipsis.truncated);
    // All four lines count, though only one is kept.
    EXPECT_EQ(ellipsis.contentHeight, 40);
}

TEST_F(FixedLayout, LineIndentStandsWhereItIsAndStartsLaterLines) {
    settings.width = 50;
    auto layout = LayoutText("a <line-indent=15px>bb cc dd</line-indent> ee ff gg", settings);
    ASSERT_GE(layout.lines.size(), 3u);
    // The gap moves the pen without adding a glyph, so index 2 is the first "b". "bb cc" then ends
    // exactly at 50, which sends "dd", still inside the tag, to the second line.
    EXPECT_FLOAT_EQ(layout.glyphs[2].x, 10 + 15);  // "a " then the gap
    EXPECT_FLOAT_EQ(layout.glyphs[layout.lines[1].firstGlyph].x, 15);
    // A line starting after the closing tag has none.
    EXPECT_FLOAT_EQ(layout.glyphs[layout.lines.back().firstGlyph].x, 0);
}

TEST_F(FixedLayout, LinksHaveCharacterBoxes) {
    auto layout = LayoutText("go <link=\"home\">here</link> now", settings);
    ASSERT_EQ(layout.linkBoxes.size(), 1u);
    // Three characters come before the link and four are in it, giving 15 to 35. The box is one
    // line high, so y = 12 misses it.
    EXPECT_FLOAT_EQ(layout.linkBoxes[0].left, 15);
    EXPECT_FLOAT_EQ(layout.linkBoxes[0].right, 35);
    EXPECT_EQ(layout.LinkAt(20, 5), "home");
    EXPECT_EQ(layout.LinkAt(40, 5), std::nullopt);
    EXPECT_EQ(layout.LinkAt(20, 12), std::nullopt);
}

TEST_F(FixedLayout, RightToLeftParagraphsWrapFromTheirEnd) {
    // Hebrew letters in display order: the reading order's first word is at the right end.
    settings.width = 20;  // four characters
    // Three words of three letters, of which only one fits a line. Breaking from the right puts
    // the word read first on the top line, and each space stays with the word to its left.
    const char* display = "\u05D2\u05D2\u05D2 \u05D1\u05D1\u05D1 \u05D0\u05D0\u05D0";
    auto lines = Lines(LayoutText(display, settings), display);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "\u05D0\u05D0\u05D0");
    EXPECT_EQ(lines[2], "\u05D2\u05D2\u05D2 ");
}

TEST(ShapingTest, DejaVuShapesLatinAndArabicWithoutMissingGlyphs) {
    if (!std::filesystem::exists("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")) GTEST_SKIP() << "no DejaVu fonts";
    const FontFamily& family = Fonts::Get();
    TextLayoutSettings settings;
    settings.family = &family;
    settings.fontSize = 20;
    auto latin = LayoutText("AVAVAV", settings);
    ASSERT_EQ(latin.glyphs.size(), 6u);
    // Kerning pulls the pairs together: narrower than six separate letters.
    float separate = 0;
    // Letters measured one at a time have no neighbour to be kerned with.
    for (const char* letter : {"A", "V", "A", "V", "A", "V"}) separate += PreferredWidth(letter, settings);
    EXPECT_LT(latin.contentWidth, separate);

    const std::string arabic = l10n::ReshapeForDisplay("\u0645\u0631\u062D\u0628\u0627");  // "marhaban"
    auto shaped = LayoutText(arabic, settings);
    ASSERT_FALSE(shaped.glyphs.empty());
    // Glyph 0 is what a font draws for a character it lacks.
    for (auto& g : shaped.glyphs) EXPECT_NE(g.glyph, 0u) << "notdef drawn";
    // Display order is kept: the first glyph is the word's last letter (alef, final form).
    EXPECT_EQ(shaped.glyphs.front().character, 0u);
    EXPECT_LT(shaped.glyphs.front().x, shaped.glyphs.back().x);
}

TEST(GlyphAtlasTest, PacksEachGlyphOnceAndGrowsPages) {
    auto face = MakeFixedMetricsFace();
    GlyphAtlas atlas(64);
    const AtlasGlyph& a = atlas.Get(*face, 'a', 20);
    EXPECT_EQ(a.width, 8);
    EXPECT_EQ(a.height, 14);
    // Pages hold one byte per pixel, row by row, 64 to a row here.
    EXPECT_EQ(atlas.Page(0)[a.y * 64 + a.x], 255);
    const uint64_t version = atlas.Version();
    atlas.Get(*face, 'a', 20);
    // An unchanged version shows that the second request drew nothing new.
    EXPECT_EQ(atlas.Version(), version);
    for (char32_t c = 'b'; c < 'b' + 40; ++c) atlas.Get(*face, c, 20);
    // At 8 by 14 a page of 64 has room for at most 8 × 4 = 32 glyphs, so 41 need another.
    EXPECT_GT(atlas.PageCount(), 1);
    EXPECT_EQ(atlas.GlyphCount(), 41u);
    EXPECT_EQ(atlas.Get(*face, ' ', 20).width, 0);
}

TEST(GlyphAtlasTest, KeepsFacesSizesAndLargeGlyphIdsApartWhenAskedInTurn) {
    auto first = MakeFixedMetricsFace();
    auto second = MakeFixedMetricsFace();
    GlyphAtlas atlas(256);
    // 0x20000 and 70000 don't fit in 16 bits, so a key that shortened glyph ids would confuse them
    // with others.
    struct Ask { const FontFace* face; uint32_t glyph; int size; } asks[] = {
        {first.get(), 'a', 20}, {second.get(), 'a', 20}, {first.get(), 'a', 30},
        {first.get(), 0x20000, 20}, {first.get(), 'b', 20}, {second.get(), 70000, 30},
    };
    std::vector<const AtlasGlyph*> placed;
    // Keeps addresses, so entries must not move while later glyphs are added.
    for (auto& ask : asks) placed.push_back(&atlas.Get(*ask.face, ask.glyph, ask.size));
    EXPECT_EQ(atlas.GlyphCount(), std::size(asks));
    for (size_t i = 0; i < placed.size(); ++i)
        for (size_t j = i + 1; j < placed.size(); ++j) EXPECT_NE(placed[i], placed[j]) << i << " and " << j;
    EXPECT_EQ(atlas.Get(*first, 'a', 30).height, 21);
    const uint64_t version = atlas.Version();
    // Asks in reverse, twice, so that face, size and glyph keep changing between lookups and a
    // remembered last answer can't stand in for the right one.
    for (int round = 0; round < 2; ++round)
        for (size_t i = std::size(asks); i-- > 0;)
            EXPECT_EQ(&atlas.Get(*asks[i].face, asks[i].glyph, asks[i].size), placed[i]) << i;
    EXPECT_EQ(atlas.Version(), version);
}

}  // namespace
}  // namespace korvan::text
