#pragma once
// The date-time of records: an instant in UTC in 100 ns steps. It holds every date-time the data
// format can carry (the years 1 to 9999), which the system clock's own time_point (nanoseconds,
// about the years 1677 to 2262) cannot; read and written by the mapper's standard form.

#include <chrono>
#include <cstdint>
#include <ratio>

namespace korvan {

using UtcDateTime =
    std::chrono::time_point<std::chrono::system_clock, std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>;

// 0001-01-01T00:00:00Z and 9999-12-31T23:59:59.9999999Z.
inline constexpr UtcDateTime MinimumUtcDateTime{std::chrono::sys_days{std::chrono::year{1} / 1 / 1}};
inline constexpr UtcDateTime MaximumUtcDateTime{std::chrono::sys_days{std::chrono::year{10000} / 1 / 1} -
                                                UtcDateTime::duration{1}};

}  // namespace korvan
