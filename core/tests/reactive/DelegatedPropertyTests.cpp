/*
 * Checks a property that stores no value itself but works through a getter and a setter function.
 * Reads go to the getter, so a change of the source shows without notice to the property, and
 * writes go to the setter, which may store something else than it was given. Constructing one
 * without a needed function must throw std::invalid_argument.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "core/reactive/DelegatedProperty.h"

using namespace korvan;

TEST(DelegatedProperty, ReadsTheSourceEachTimeAndWritesOnlyThroughTheSetter) {
    float volume = 0.5f;
    int writes = 0;
    DelegatedProperty<float> property([&] { return volume; },
                                      [&](float value) {
                                          ++writes;
                                          volume = value * 2;  // the source decides what a write does
                                      });
    EXPECT_EQ(property.Value(), 0.5f);
    volume = 0.25f;
    EXPECT_EQ(property.Value(), 0.25f);

    property.SetValue(0.3f);
    EXPECT_EQ(writes, 1);
    // The setter doubles what it gets, so 0.3 reads back as 0.6; a property that cached the
    // written value would give 0.3.
    EXPECT_FLOAT_EQ(property.Value(), 0.6f);

    const DelegatedReadProperty<float>& readOnly = property;
    volume = 1.0f;
    EXPECT_EQ(readOnly.Value(), 1.0f);
}

TEST(DelegatedProperty, MissingFunctionsFailNamingThem) {
    auto message = [](const std::function<void()>& make) -> std::string {
        try {
            make();
        } catch (const std::invalid_argument& error) {
            return error.what();
        }
        return "no exception";
    };
    // The checks look for the name of the missing function within the message, so the rest of its
    // wording is free to change.
    EXPECT_NE(message([] { DelegatedReadProperty<int>(nullptr); }).find("getter"), std::string::npos);
    EXPECT_NE(message([] { DelegatedProperty<int>(nullptr, [](int) {}); }).find("getter"), std::string::npos);
    EXPECT_NE(message([] { DelegatedProperty<int>([] { return 1; }, nullptr); }).find("setter"), std::string::npos);
}
