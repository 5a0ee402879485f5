/*
 * Converts Unix times and fractional amounts into the tick counts of DateTime and TimeSpan,
 * throwing when the result does not fit. Both paths check the range before the step that could
 * overflow.
 */
#include "core/extensions/TimeExtensions.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include <fmt/format.h>

namespace korvan {
namespace {

template <typename Unit>
DateTime FromUnixTime(int64_t count, const char* unit) {
    using Tick = DateTime::duration;
    constexpr int64_t perUnit = std::chrono::duration_cast<Tick>(Unit(1)).count();
    // Dividing the limits avoids the signed overflow, undefined in C++, that multiplying first
    // could cause. With nanosecond ticks, seconds are accepted up to 9,223,372,036.
    if (count > std::numeric_limits<int64_t>::max() / perUnit || count < std::numeric_limits<int64_t>::min() / perUnit)
        throw std::out_of_range(fmt::format("Unix time {} {} is outside the range of a date-time", count, unit));
    return DateTime(Tick(count * perUnit));
}

}  // namespace

DateTime TimeExtensions::FromUnixTimeSeconds(int64_t seconds) {
    return FromUnixTime<std::chrono::seconds>(seconds, "s");
}

DateTime TimeExtensions::FromUnixTimeMilliseconds(int64_t milliseconds) {
    return FromUnixTime<std::chrono::milliseconds>(milliseconds, "ms");
}

TimeSpan TimeExtensions::FromUnits(double value, double secondsPerUnit) {
    // Minutes(0.5) is 0.5 x 60 x 10,000,000 = 300,000,000 ticks. Halves round away from zero. The
    // range check must precede the cast, which is undefined for a double outside int64_t.
    const double ticks = std::round(value * secondsPerUnit * static_cast<double>(TimeSpan::period::den));
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    if (!std::isfinite(ticks) || ticks >= 9223372036854775808.0 || ticks < -9223372036854775808.0)
        throw std::overflow_error(fmt::format("a time span of {} x {} s is too long", value, secondsPerUnit));
    return TimeSpan(static_cast<int64_t>(ticks));
}

}  // namespace korvan
