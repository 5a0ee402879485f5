#pragma once
// The standard forms of single values, shared by the mapper's templates. Not for use outside
// platform/json.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>

#include <nlohmann/json.hpp>

#include "platform/engine/Guid.h"
#include "platform/engine/Version.h"

namespace korvan {
class JsonTextWriter;
}

namespace korvan::json_detail {

// "a string", "an object", "null", ... for messages.
std::string Describe(const nlohmann::json& json);
[[noreturn]] void ThrowExpected(std::string_view what, const nlohmann::json& json);
[[noreturn]] void ThrowNoForm(std::type_index type);

// Called inside a catch block: adds the key or index to the path of the failure being handled and
// throws it on. Failures that are not JsonException become a JsonSerializationException (with the
// original nested) so that they carry the path too.
[[noreturn]] void RethrowAtKey(std::string_view key);
[[noreturn]] void RethrowAtIndex(std::size_t index);

bool ReadBool(const nlohmann::json& json);
// Integers must be whole and within [min, max]; strings holding an integer are accepted too.
std::int64_t ReadSigned(const nlohmann::json& json, std::int64_t min, std::int64_t max);
std::uint64_t ReadUnsigned(const nlohmann::json& json, std::uint64_t max);
// Numbers, and strings holding a number or "NaN", "Infinity", "-Infinity".
double ReadDouble(const nlohmann::json& json);
// Strings; numbers and booleans are taken as their text.
std::string ReadString(const nlohmann::json& json);
Guid ReadGuid(const nlohmann::json& json);
Version ReadVersion(const nlohmann::json& json);
// An object with members named by `names` (one letter each, any letter case); missing ones are 0.
void ReadComponents(const nlohmann::json& json, float* components, std::string_view names);

// A point in time as whole seconds since 1970-01-01T00:00:00Z and nanoseconds within that second.
struct UtcTime {
    std::int64_t seconds = 0;
    std::int32_t nanoseconds = 0;
};
// The first and last whole seconds the format can carry: 0001-01-01T00:00:00Z and
// 9999-12-31T23:59:59Z.
inline constexpr std::int64_t FirstFormatSecond = -62'135'596'800;
inline constexpr std::int64_t LastFormatSecond = 253'402'300'799;
// ISO 8601 date-time text: "2024-05-01T10:00:00Z", with or without fractional seconds, with "Z",
// an offset "+02:00" (converted to UTC) or nothing (taken as UTC); also a date alone. An instant
// outside the years 1 to 9999 (after its offset is applied) fails.
UtcTime ReadUtcTime(const nlohmann::json& json);
std::optional<UtcTime> ParseUtcTime(std::string_view text);  // nothing for other text
// "2024-05-01T10:00:00.5Z": seconds always, fractions to 100 ns without trailing zeros.
std::string FormatUtcTime(UtcTime time);
// The texts used for the two ends of a time-point type's range.
inline constexpr std::string_view MinimumDateText = "0001-01-01T00:00:00Z";
inline constexpr std::string_view MaximumDateText = "9999-12-31T23:59:59.9999999Z";
// Fail with JsonSerializationException: an instant that a time-point type between `first` and
// `last` (seconds) cannot hold, and one outside the years 1 to 9999 that is to be written.
[[noreturn]] void ThrowOutsideTimeType(UtcTime time, std::int64_t first, std::int64_t last);
[[noreturn]] void ThrowOutsideFormat(UtcTime time);

// The shortest decimal that reads back as the same float (0.1f gives 0.1); "NaN", "Infinity" and
// "-Infinity" as strings.
nlohmann::ordered_json WriteFloat(float value);
nlohmann::ordered_json WriteDouble(double value);
nlohmann::ordered_json WriteVersion(const Version& version);
nlohmann::ordered_json WriteComponents(const float* components, std::string_view names);
void WriteComponentsText(const float* components, std::string_view names, JsonTextWriter& out);

template <typename Duration>
std::chrono::time_point<std::chrono::system_clock, Duration> ToTimePoint(UtcTime time) {
    using TimePoint = std::chrono::time_point<std::chrono::system_clock, Duration>;
    using std::chrono::seconds;
    const auto last = std::chrono::duration_cast<seconds>(Duration::max()).count();
    const auto first = std::chrono::duration_cast<seconds>(Duration::min()).count();
    if (time.seconds >= last || time.seconds <= first) {
        // A type too narrow for the format's two ends stands for them with its own, which are
        // written back as those ends; any other instant it cannot hold is an error, never moved.
        if (time.seconds == FirstFormatSecond && time.nanoseconds == 0) return TimePoint::min();
        if (time.seconds == LastFormatSecond && time.nanoseconds == 999'999'900) return TimePoint::max();
        ThrowOutsideTimeType(time, first, last);
    }
    return TimePoint(std::chrono::duration_cast<Duration>(seconds(time.seconds)) +
                     std::chrono::duration_cast<Duration>(std::chrono::nanoseconds(time.nanoseconds)));
}

template <typename Duration>
nlohmann::ordered_json WriteTimePoint(std::chrono::time_point<std::chrono::system_clock, Duration> value) {
    using TimePoint = std::chrono::time_point<std::chrono::system_clock, Duration>;
    if (value == TimePoint::min()) return std::string(MinimumDateText);
    if (value == TimePoint::max()) return std::string(MaximumDateText);
    const auto whole = std::chrono::floor<std::chrono::seconds>(value);
    const auto fraction = std::chrono::duration_cast<std::chrono::nanoseconds>(value - whole);
    const UtcTime time{whole.time_since_epoch().count(), static_cast<std::int32_t>(fraction.count())};
    if (time.seconds < FirstFormatSecond || time.seconds > LastFormatSecond) ThrowOutsideFormat(time);
    return FormatUtcTime(time);
}

}  // namespace korvan::json_detail
