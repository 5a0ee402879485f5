/*
 * Checks how Guid and Version read and write text, and how versions are ordered. The parsing tests
 * run over tables, and refused text goes through both entry points: TryParse must return nothing
 * and Parse must throw std::invalid_argument. Accepted text is compared with its written form.
 */
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "platform/engine/Guid.h"
#include "platform/engine/Version.h"

namespace korvan {
namespace {

struct GuidCase {
    const char* text;
    // The form ToString must give: lower case with dashes and without braces, however the input
    // was written.
    const char* expected;  // nullptr: refused
};

TEST(GuidTest, ParsesTheAcceptedFormsAndRefusesOthers) {
    const GuidCase cases[] = {
        {"0f8fad5b-d9cb-469f-a165-70867728950e", "0f8fad5b-d9cb-469f-a165-70867728950e"},
        {"0F8FAD5B-D9CB-469F-A165-70867728950E", "0f8fad5b-d9cb-469f-a165-70867728950e"},
        {"0f8fad5bd9cb469fa16570867728950e", "0f8fad5b-d9cb-469f-a165-70867728950e"},
        {"{0f8fad5b-d9cb-469f-a165-70867728950e}", "0f8fad5b-d9cb-469f-a165-70867728950e"},
        {"00000000-0000-0000-0000-000000000000", "00000000-0000-0000-0000-000000000000"},
        {"", nullptr},
        {"0f8fad5b-d9cb-469f-a165-70867728950", nullptr},    // one digit short
        {"0f8fad5b-d9cb-469f-a165-70867728950e0", nullptr},  // one digit long
        {"0f8fad5b+d9cb-469f-a165-70867728950e", nullptr},   // wrong separator
        {"0f8fad5b-d9cb-469f-a165-70867728950g", nullptr},   // not hexadecimal
        {"{0f8fad5b-d9cb-469f-a165-70867728950e", nullptr},  // unbalanced brace
    };
    for (const auto& c : cases) {
        // Adds the row's text to a failure message, as the assertions are the same for all rows.
        SCOPED_TRACE(c.text);
        auto parsed = Guid::TryParse(c.text);
        if (c.expected) {
            // Stops the test here when parsing failed, because the next lines dereference the
            // result.
            ASSERT_TRUE(parsed.has_value());
            EXPECT_EQ(parsed->ToString(), c.expected);
            EXPECT_EQ(Guid::Parse(c.text), *parsed);
        } else {
            EXPECT_FALSE(parsed.has_value());
            EXPECT_THROW(Guid::Parse(c.text), std::invalid_argument);
        }
    }
}

TEST(GuidTest, NewGuidsAreDistinctVersionFourAndRoundTrip) {
    std::set<Guid> seen;
    for (int i = 0; i < 64; ++i) {
        const Guid guid = Guid::NewGuid();
        EXPECT_FALSE(guid.IsEmpty());
        const std::string text = guid.ToString();
        // Index 14 opens the third group, after 8 digits, a dash, 4 digits and a dash. That digit
        // holds the version.
        EXPECT_EQ(text[14], '4');
        // Index 19 opens the fourth group. Its top two bits are fixed to 10, which leaves 8, 9, a
        // or b.
        EXPECT_NE(std::string("89ab").find(text[19]), std::string::npos);
        EXPECT_EQ(Guid::Parse(text), guid);
        seen.insert(guid);
    }
    // A set drops duplicates, so 64 entries mean that no two were equal.
    EXPECT_EQ(seen.size(), 64u);
    EXPECT_TRUE(Guid::Empty().IsEmpty());
}

TEST(VersionTest, ParsesTwoToFourComponents) {
    // The canonical text is compared only for valid rows. It keeps the number of components given,
    // so "1.4" does not turn into "1.4.0". The last row fails because its first number is too
    // large for 32 bits.
    struct Case {
        const char* text;
        bool valid;
        const char* canonical;
    } cases[] = {
        {"1.4", true, "1.4"},       {"1.4.0", true, "1.4.0"}, {"1.4.0.1", true, "1.4.0.1"},
        {"0.0", true, "0.0"},       {"1", false, ""},         {"1.2.3.4.5", false, ""},
        {"1..2", false, ""},        {"1.-2", false, ""},      {"a.b", false, ""},
        {"1.2 ", false, ""},        {"", false, ""},          {"99999999999.1", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto version = Version::TryParse(c.text);
        ASSERT_EQ(version.has_value(), c.valid);
        if (c.valid)
            EXPECT_EQ(version->ToString(), c.canonical);
        else
            EXPECT_THROW(Version::Parse(c.text), std::invalid_argument);
    }
}

TEST(VersionTest, AnAbsentComponentRanksBelowAPresentOne) {
    // Each pair must rank strictly. "1.4" sorts below "1.4.0" although the numbers they share are
    // equal, and "1.9" below "1.10" because components compare as numbers, not as text.
    struct Case {
        const char* lower;
        const char* higher;
    } cases[] = {
        {"1.4", "1.4.0"}, {"1.4.0", "1.4.0.0"}, {"1.4.0", "1.4.0.1"}, {"1.4.0", "1.5"},
        {"2.6", "2.6.0"}, {"1.9", "1.10"},      {"1.10", "2.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.lower) + " < " + c.higher);
        // Tested in both directions, so that the two operators cannot disagree.
        EXPECT_LT(Version::Parse(c.lower), Version::Parse(c.higher));
        EXPECT_GT(Version::Parse(c.higher), Version::Parse(c.lower));
    }
    EXPECT_EQ(Version::Parse("1.4.0"), Version(1, 4, 0));
    // The constructor refuses negative components, as parsing does with "1.-2".
    EXPECT_THROW(Version(-1, 0), std::invalid_argument);
}

}  // namespace
}  // namespace korvan
