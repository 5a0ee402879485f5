#include <gtest/gtest.h>

#include "platform/l10n/ArabicShaper.h"
#include "platform/l10n/Unicode.h"

using namespace korvan::l10n;

namespace {

std::string Utf8(std::u32string_view text) { return Utf32ToUtf8(text); }

// Seen lam alef meem ("salam"): initial seen, lam-alef ligature in its final form, isolated meem
// (an alef never joins the letter after it).
constexpr std::u32string_view kSalam = U"\u0633\u0644\u0627\u0645";
constexpr std::u32string_view kSalamShaped = U"\uFEB3\uFEFC\uFEE1";
// Meem reh hah beh alef ("marhaba"): reh does not join to the left, so hah starts a new word part.
constexpr std::u32string_view kMarhaba = U"\u0645\u0631\u062D\u0628\u0627";
constexpr std::u32string_view kMarhabaShaped = U"\uFEE3\uFEAE\uFEA3\uFE92\uFE8E";

}  // namespace

TEST(ArabicShaper, ShapesLettersToTheirJoiningFormsInReadingOrder) {
    struct Case {
        std::u32string_view input;
        std::u32string_view shaped;
    };
    const Case cases[] = {
        {kSalam, kSalamShaped},
        {kMarhaba, kMarhabaShaped},
        {U"\u0644\u0627", U"\uFEFB"},             // lam-alef alone: the isolated ligature
        {U"\u0628", U"\uFE8F"},                   // a single letter: isolated
        {U"\u0628\u0628\u0628", U"\uFE91\uFE92\uFE90"},  // initial, medial, final
    };
    for (const auto& c : cases) EXPECT_EQ(ShapeArabic(Utf8(c.input)), Utf8(c.shaped)) << Utf8(c.input);
}

TEST(ArabicShaper, DisplayOrderReversesArabicAndKeepsLatinAndNumbersReadable) {
    struct Case {
        std::u32string_view input;
        std::u32string_view display;
    };
    const Case cases[] = {
        {kSalam, U"\uFEE1\uFEFC\uFEB3"},
        // The first run of a right-to-left line ends up at the right.
        {U"hello \u0633\u0644\u0627\u0645", U"\uFEE1\uFEFC\uFEB3 hello"},
        // Ain dal dal then a number: the number reads left to right at the left end.
        {U"\u0639\u062F\u062F 123", U"123 \uFEA9\uFEAA\uFECB"},
        // Brackets are mirrored so that they still enclose the word on screen.
        {U"(\u0633\u0644\u0627\u0645)", U"(\uFEE1\uFEFC\uFEB3)"},
        {U"", U""},
    };
    for (const auto& c : cases) EXPECT_EQ(ReshapeForDisplay(Utf8(c.input)), Utf8(c.display)) << Utf8(c.input);
}

TEST(ArabicShaper, OrdersEachLineOnItsOwnAndKeepsTheBreaks) {
    const auto text = Utf8(std::u32string(kSalam) + U"\n" + std::u32string(kMarhaba) + U"\r\n\r" +
                           std::u32string(kSalam));
    const auto expected = Utf8(U"\uFEE1\uFEFC\uFEB3\n\uFE8E\uFE92\uFEA3\uFEAE\uFEE3\r\n\r\uFEE1\uFEFC\uFEB3");
    EXPECT_EQ(ReshapeForDisplay(text), expected);
}

TEST(ArabicShaper, DropsDiacriticsOnlyWhenAskedAndLettersJoinAcrossThem) {
    // Marhaba with fatha on meem, sukun on reh, fatha on hah and fathatan on beh.
    const auto voweled = Utf8(U"\u0645\u064E\u0631\u0652\u062D\u064E\u0628\u064B\u0627");
    ArabicShaperOptions drop;
    drop.DropDiacritics = true;
    EXPECT_EQ(ShapeArabic(voweled, drop), Utf8(kMarhabaShaped));
    EXPECT_EQ(ShapeArabic(voweled), Utf8(U"\uFEE3\u064E\uFEAE\u0652\uFEA3\u064E\uFE92\u064B\uFE8E"));
    // In display order a mark still follows its letter.
    EXPECT_EQ(ReshapeForDisplay(Utf8(U"\u0628\u064E")), Utf8(U"\uFE8F\u064E"));
}

TEST(ArabicShaper, KeepsWesternDigitsUnlessToldOtherwise) {
    const auto text = Utf8(U"\u0639\u062F\u062F 12");
    EXPECT_EQ(ReshapeForDisplay(text), Utf8(U"12 \uFEA9\uFEAA\uFECB"));
    ArabicShaperOptions arabicDigits;
    arabicDigits.KeepWesternDigits = false;
    EXPECT_EQ(ReshapeForDisplay(text, arabicDigits), Utf8(U"\u0661\u0662 \uFEA9\uFEAA\uFECB"));
}
