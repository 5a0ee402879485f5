#include <gtest/gtest.h>

#include "core/extensions/StringExtensions.h"
#include "platform/crypto/CryptoErrors.h"
#include "platform/crypto/RandomBytes.h"
#include "platform/l10n/Unicode.h"

using namespace korvan;

namespace {

std::string Utf8(std::u32string_view text) { return l10n::Utf32ToUtf8(text); }

constexpr auto& kAlphabet = StringExtensions::Base32::Alphabet;

}  // namespace

TEST(Base32, WritesBitsLeastSignificantFirstWithoutPadding) {
    struct Case {
        crypto::Bytes bytes;
        std::string symbols;
    };
    const Case cases[] = {
        {{}, ""},
        // 0x01: the set bit is the lowest of the first group.
        {{0x01}, {kAlphabet[1], kAlphabet[0]}},
        // 0xFF: five ones, then three ones filled up with zeros.
        {{0xFF}, {kAlphabet[31], kAlphabet[7]}},
        // Five bytes fill exactly eight groups.
        {{1, 2, 3, 4, 5}, "B5LTLFSL"},
        {{'h', 'e', 'l', 'l', 'o'}, "UDYPT7ZC"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StringExtensions::Base32::ToBase32String(c.bytes), c.symbols);
        EXPECT_EQ(StringExtensions::Base32::FromBase32String(c.symbols), c.bytes) << c.symbols;
    }
}

TEST(Base32, RoundTripsEveryLengthAndReadsLowerCase) {
    for (size_t length = 0; length <= 12; ++length) {
        const auto bytes = crypto::RandomBytes(length);
        const auto text = StringExtensions::Base32::ToBase32String(bytes);
        EXPECT_EQ(text.size(), (length * 8 + 4) / 5);
        EXPECT_EQ(StringExtensions::Base32::FromBase32String(text), bytes);
    }
    EXPECT_EQ(StringExtensions::FromBase32("udypt7zc"), "hello");
    const auto text = Utf8(U"\u0633\u0644\u0627\u0645 \U0001F600");
    EXPECT_EQ(StringExtensions::FromBase32(StringExtensions::ToBase32(text)), text);
}

TEST(Base32, TooShortTextGivesNoBytesAndForeignCharactersFail) {
    EXPECT_TRUE(StringExtensions::Base32::FromBase32String("").empty());
    EXPECT_TRUE(StringExtensions::Base32::FromBase32String(std::string(1, kAlphabet[5])).empty());
    for (const std::string text : {"UD0P", "UDYPT7Z!", "ud-y"}) {
        try {
            StringExtensions::Base32::FromBase32String(text);
            ADD_FAILURE() << "no error for " << text;
        } catch (const crypto::FormatError& error) {
            EXPECT_NE(std::string(error.what()).find("is not a symbol"), std::string::npos) << error.what();
        }
    }
}

TEST(StringExtensions, Base64OfTextAndItsFailures) {
    EXPECT_EQ(StringExtensions::ToBase64("hello"), "aGVsbG8=");
    EXPECT_EQ(StringExtensions::FromBase64("aGVsbG8="), "hello");
    EXPECT_THROW(StringExtensions::FromBase64("aGVsbG8"), crypto::FormatError);
    EXPECT_THROW(StringExtensions::FromBase64("aGVs!G8="), crypto::FormatError);
}

TEST(StringExtensions, WhiteSpaceChecksKnowUnicodeSpaces) {
    EXPECT_FALSE(StringExtensions::IsNotNullOrEmpty(""));
    EXPECT_TRUE(StringExtensions::IsNotNullOrEmpty(" "));
    for (const std::string blank : {"", " ", " \t\r\n", "\xC2\xA0\xE3\x80\x80"})  // no-break and ideographic space
        EXPECT_FALSE(StringExtensions::IsNotNullOrWhiteSpace(blank)) << blank;
    EXPECT_TRUE(StringExtensions::IsNotNullOrWhiteSpace(" a "));
}

TEST(StringExtensions, TrimUriQuery) {
    struct Case {
        std::string value;
        std::string trimmed;
    };
    const Case cases[] = {
        {"https://cdn.example/models/a.glb?token=1&v=2", "https://cdn.example/models/a.glb"},
        {"https://cdn.example/a.glb", "https://cdn.example/a.glb"},
        {"a?b?c", "a"},
        {"?only=query", ""},
        {"", ""},
        {"  ", "  "},
    };
    for (const auto& c : cases) EXPECT_EQ(StringExtensions::TrimUriQuery(c.value), c.trimmed) << c.value;
}

TEST(StringExtensions, ReplacesTheCharactersFileNamesCannotHold) {
    EXPECT_EQ(StringExtensions::ReplaceInvalidFileNameChars(std::string("a/b\0c:d", 7)), "a-b-c:d");
    EXPECT_EQ(StringExtensions::ReplaceInvalidFileNameChars("x/y", '_'), "x_y");
    EXPECT_EQ(StringExtensions::ReplaceInvalidFileNameChars("\xD8\xB3/"), "\xD8\xB3-");
}

TEST(StringExtensions, ToRTLFixedStringReshapesArabicLineByLine) {
    const auto salam = Utf8(U"\u0633\u0644\u0627\u0645");
    const auto salamDisplayed = Utf8(U"\uFEE1\uFEFC\uFEB3");
    const auto marhaba = Utf8(U"\u0645\u0631\u062D\u0628\u0627");
    const auto marhabaDisplayed = Utf8(U"\uFE8E\uFE92\uFEA3\uFEAE\uFEE3");
    struct Case {
        std::string text;
        std::string fixed;
    };
    const Case cases[] = {
        {"", ""},
        {"Latin\nlines\r\nstay", "Latin\nlines\r\nstay"},
        {salam, salamDisplayed},
        {salam + "\n" + marhaba, salamDisplayed + "\n" + marhabaDisplayed + "\n"},
        // A Latin line among Arabic ones is kept as it is.
        {"Hello\n" + salam, "Hello\n" + salamDisplayed + "\n"},
        // Every carriage return and line feed ends a line of its own.
        {salam + "\r\n" + salam, salamDisplayed + "\n\n" + salamDisplayed + "\n"},
        // Diacritics are dropped and digits stay Western.
        {Utf8(U"\u0633\u064E\u0644\u0627\u0645 12"), Utf8(U"12 \uFEE1\uFEFC\uFEB3")},
    };
    for (const auto& c : cases) EXPECT_EQ(StringExtensions::ToRTLFixedString(c.text), c.fixed) << c.text;
}
