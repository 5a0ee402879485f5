#pragma once
// Date-times, Unix times and time spans. A DateTime is an instant on the system clock (UTC); there
// is no separate offset type, since every date-time the runtime handles is UTC. Pure, any thread.

#include <chrono>
#include <cstdint>

namespace korvan {

using DateTime = std::chrono::system_clock::time_point;
// A span counted in 100-nanosecond ticks, which covers ±29,000 years.
using TimeSpan = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;

struct TimeExtensions {
    // 1970-01-01T00:00:00Z plus the seconds / milliseconds. std::out_of_range when the instant
    // lies outside what a DateTime holds (about the years 1678 to 2262).
    static DateTime FromUnixTimeSeconds(int64_t seconds);
    static DateTime FromUnixTimeMilliseconds(int64_t milliseconds);

    // from <= value <= to, both ends included.
    static bool IsBetween(DateTime value, DateTime from, DateTime to) { return value >= from && value <= to; }

    // Fractional amounts are rounded to the nearest tick; std::overflow_error for a value that is
    // not a number or too large for a TimeSpan.
    static TimeSpan Milliseconds(int value) { return std::chrono::milliseconds(value); }
    static TimeSpan Seconds(int value) { return std::chrono::seconds(value); }
    static TimeSpan Seconds(float value) { return FromUnits(value, 1.0); }
    static TimeSpan Seconds(double value) { return FromUnits(value, 1.0); }
    static TimeSpan Minutes(int value) { return std::chrono::minutes(value); }
    static TimeSpan Minutes(float value) { return FromUnits(value, 60.0); }
    static TimeSpan Minutes(double value) { return FromUnits(value, 60.0); }
    static TimeSpan Hours(int value) { return std::chrono::hours(value); }
    static TimeSpan Hours(float value) { return FromUnits(value, 3600.0); }
    static TimeSpan Hours(double value) { return FromUnits(value, 3600.0); }

private:
    static TimeSpan FromUnits(double value, double secondsPerUnit);
};

}  // namespace korvan
