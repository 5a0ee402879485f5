#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "core/extensions/TimeExtensions.h"

using namespace korvan;
using namespace std::chrono_literals;

TEST(TimeExtensions, UnixTimesCountFromTheEpochInUtc) {
    const DateTime epoch{};
    EXPECT_EQ(TimeExtensions::FromUnixTimeSeconds(0), epoch);
    EXPECT_EQ(TimeExtensions::FromUnixTimeMilliseconds(1500), epoch + 1500ms);
    EXPECT_EQ(TimeExtensions::FromUnixTimeSeconds(-86400), epoch - 24h);
    // 2001-09-09T01:46:40Z
    const auto day = std::chrono::floor<std::chrono::days>(TimeExtensions::FromUnixTimeSeconds(1'000'000'000));
    EXPECT_EQ(std::chrono::year_month_day(day), std::chrono::year(2001) / 9 / 9);
}

TEST(TimeExtensions, UnixTimesOutsideTheDateRangeFail) {
    EXPECT_THROW(TimeExtensions::FromUnixTimeSeconds(std::numeric_limits<int64_t>::max()), std::out_of_range);
    EXPECT_THROW(TimeExtensions::FromUnixTimeSeconds(-20'000'000'000), std::out_of_range);
    EXPECT_THROW(TimeExtensions::FromUnixTimeMilliseconds(std::numeric_limits<int64_t>::max()), std::out_of_range);
    EXPECT_NO_THROW(TimeExtensions::FromUnixTimeMilliseconds(9'000'000'000'000));  // the year 2255
}

TEST(TimeExtensions, IsBetweenIncludesBothEnds) {
    const auto from = TimeExtensions::FromUnixTimeSeconds(100);
    const auto to = TimeExtensions::FromUnixTimeSeconds(200);
    EXPECT_TRUE(TimeExtensions::IsBetween(from, from, to));
    EXPECT_TRUE(TimeExtensions::IsBetween(to, from, to));
    EXPECT_FALSE(TimeExtensions::IsBetween(to + 1ns, from, to));
    EXPECT_FALSE(TimeExtensions::IsBetween(from - 1ns, from, to));
}

TEST(TimeExtensions, SpansOfWholeAndFractionalUnits) {
    EXPECT_EQ(TimeExtensions::Milliseconds(250), 250ms);
    EXPECT_EQ(TimeExtensions::Seconds(2), 2s);
    EXPECT_EQ(TimeExtensions::Seconds(1.5f), 1500ms);
    EXPECT_EQ(TimeExtensions::Seconds(0.00000015), TimeSpan(2));  // 1.5 ticks round to 2
    EXPECT_EQ(TimeExtensions::Minutes(0.5), 30s);
    EXPECT_EQ(TimeExtensions::Hours(-1.25f), -75min);
    EXPECT_EQ(TimeExtensions::Hours(24), 24h);
    EXPECT_THROW(TimeExtensions::Seconds(std::nan("")), std::overflow_error);
    EXPECT_THROW(TimeExtensions::Hours(1e30), std::overflow_error);
}
