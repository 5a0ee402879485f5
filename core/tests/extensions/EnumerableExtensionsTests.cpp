/*
 * Checks the null and empty tests for collections passed directly, by pointer or as an optional,
 * and the ways Format joins items, converted items and key-value pairs into text.
 */
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/extensions/EnumerableExtensions.h"

using namespace korvan;

TEST(EnumerableExtensions, NullAndEmptyCollections) {
    const std::vector<int> none;
    const std::vector<int> some{1};
    const std::vector<int>* null = nullptr;
    EXPECT_TRUE(EnumerableExtensions::IsNullOrEmpty(none));
    EXPECT_TRUE(EnumerableExtensions::IsNullOrEmpty(null));
    EXPECT_TRUE(EnumerableExtensions::IsNullOrEmpty(std::optional<std::vector<int>>()));
    EXPECT_FALSE(EnumerableExtensions::IsNullOrEmpty(&some));
    EXPECT_TRUE(EnumerableExtensions::IsNotNullOrEmpty(some));
    EXPECT_FALSE(EnumerableExtensions::IsNotNullOrEmpty(null));
}

TEST(EnumerableExtensions, FormatJoinsItemsOrSaysEmpty) {
    const std::vector<int> numbers{1, 2};
    EXPECT_EQ(EnumerableExtensions::Format(std::vector<int>{}), "<empty>");
    EXPECT_EQ(EnumerableExtensions::Format(numbers), "1,2");
    EXPECT_EQ(EnumerableExtensions::Format(numbers, " | ", "[{0}]"), "[1] | [2]");
    EXPECT_EQ(EnumerableExtensions::Format(std::vector<std::string>{}, ",", "{0}", "none"), "none");

    const auto twice = [](int n) { return std::to_string(n * 2); };
    // The function runs before the template: 1 becomes "2" and then "<2>".
    EXPECT_EQ(EnumerableExtensions::Format(numbers, twice, "; ", "<{0}>"), "<2>; <4>");

    const std::vector<std::string> names{"a", "b", "c"};
    // The items are strings, so a function taking an int receives the index instead of the item.
    const auto byIndex = [&](int i) { return std::to_string(i) + "=" + names[i]; };
    EXPECT_EQ(EnumerableExtensions::Format(names, byIndex), "0=a,1=b,2=c");
    EXPECT_EQ(EnumerableExtensions::Format(std::vector<std::string>{}, byIndex), "<empty>");
}

TEST(EnumerableExtensions, FormatOfKeyValuePairs) {
    const std::map<std::string, int> pairs{{"a", 1}, {"b", 2}};
    EXPECT_EQ(EnumerableExtensions::Format(pairs), "a: 1, b: 2");
    EXPECT_EQ(EnumerableExtensions::Format(pairs, "&", "{0}={1}"), "a=1&b=2");
    // An empty map gives an empty string, unlike the "<empty>" of an empty list, so callers cannot
    // look for one marker in both cases.
    EXPECT_EQ(EnumerableExtensions::Format(std::map<std::string, int>{}), "");
}
