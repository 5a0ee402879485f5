/*
 * Turns single JSON values into plain C++ values and back, and words the errors for input that
 * does not fit. The scalar readers switch on the JSON type, accept some looser forms such as
 * integers held in strings, and throw JsonSerializationException instead of clamping an integer.
 * Readers of objects wrap each member read in a catch that calls RethrowAtKey, so a failure
 * collects its path on the way out. Date-times go through UtcTime: ParseUtcTime builds it from
 * text, ReadUtcTime limits its years, and FormatUtcTime prints it. No state is kept between calls.
 */
#include "platform/json/detail/JsonPrimitives.h"


#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <new>
#include <stdexcept>

#include <fmt/format.h>

#include "platform/engine/TypeName.h"
#include "platform/json/JsonConverter.h"
#include "platform/json/JsonException.h"
#include "platform/json/JsonTextWriter.h"

namespace korvan {


namespace json_detail {
namespace {

// Returns a view into the caller's text, not a copy, so that text must outlive the result. Blank
// or empty text gives an empty view.
std::string_view Trim(std::string_view text) {
    // A fixed ASCII set, so the result does not depend on the process locale as std::isspace
    // would.
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

// Folds only A to Z; other bytes, including those of UTF-8 text, must match exactly. The length
// check first makes indexing b with a's positions valid.
bool EqualsFolded(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// Text of the value for messages. Strings are put between single quotes as they are, with no JSON
// escaping, so a message shows the string "12x" as '12x'; everything else is shown as its JSON.
std::string Quoted(const nlohmann::json& json) {
    return json.is_string() ? "'" + json.get_ref<const std::string&>() + "'" : json.dump();
}

// For values of the right kind but the wrong size, so the message quotes the value itself, where
// ThrowExpected names only its kind.
[[noreturn]] void ThrowOutOfRange(const nlohmann::json& json, std::string_view range) {
    throw JsonSerializationException(fmt::format("{} is out of range ({})", Quoted(json), range));
}

// An optionally signed decimal integer, with blanks around it allowed.
template <typename T>
std::optional<T> ParseInteger(std::string_view text) {
    text = Trim(text);
    // std::from_chars does not accept a leading plus, so "+7" would fail without this step.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    T value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses text with a tail, such as "12abc" or "3.0", where from_chars stops
    // early and still reports success. A number too large for T sets the error and also gives
    // nothing, so callers cannot tell it from text that is no number.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Works as ParseInteger does, with the non-finite names tried first. Those are the texts
// WriteFloat and WriteDouble produce, so such values read back; here they match in any letter
// case.
std::optional<double> ParseNumber(std::string_view text) {
    text = Trim(text);
    if (EqualsFolded(text, "NaN")) return std::numeric_limits<double>::quiet_NaN();
    if (EqualsFolded(text, "Infinity") || EqualsFolded(text, "+Infinity")) return std::numeric_limits<double>::infinity();
    if (EqualsFolded(text, "-Infinity")) return -std::numeric_limits<double>::infinity();
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// A whole-number double within the range of int64 (its maximum, 2^63 - 1, is not a double).
bool IsWholeInt64(double value) {
    // The lower bound is included because -2^63 is itself a double, while 2^63 is the first value
    // too large. ReadSigned relies on this test before its cast, since casting a double outside
    // the target's range is undefined behaviour. NaN and the infinities fail at isfinite.
    return std::isfinite(value) && value == std::trunc(value) && value >= -9223372036854775808.0 &&
           value < 9223372036854775808.0;
}

}  // namespace

// Signed and unsigned integers share one name, because that split is only how the library stores
// them and means nothing to a reader of the message.
std::string Describe(const nlohmann::json& json) {
    switch (json.type()) {
        case nlohmann::json::value_t::null: return "null";
        case nlohmann::json::value_t::object: return "an object";
        case nlohmann::json::value_t::array: return "an array";
        case nlohmann::json::value_t::string: return "a string";
        case nlohmann::json::value_t::boolean: return "a boolean";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned: return "an integer";
        case nlohmann::json::value_t::number_float: return "a number";
        default: return "an unsupported value";
    }
}

void ThrowExpected(std::string_view what, const nlohmann::json& json) {
    throw JsonSerializationException(fmt::format("expected {}, got {}", what, Describe(json)));
}

void ThrowNoForm(std::type_index type) {
    throw JsonSerializationException("no converter and no standard JSON form for " + TypeName(type));
}

namespace {

// Rethrows the exception being handled in order to sort it by type, so it must run inside a catch
// block; with no exception in flight the bare throw ends the process.
template <typename Prepend>
[[noreturn]] void Rethrow(Prepend prepend) {
    try {
        throw;
    } catch (JsonException& error) {
        // The exception is caught by reference, so the path is added to the object in flight and
        // the bare throw keeps its exact type. Each enclosing level repeats this, which builds the
        // path from the innermost key outwards.
        prepend(error);
        throw;
    } catch (const std::bad_alloc&) {
        // Running out of memory passes through unwrapped: it says nothing about the document, and
        // building a message would need more memory.
        throw;
    } catch (const std::exception& error) {
        JsonSerializationException wrapped(error.what());
        prepend(wrapped);
        // Has to be thrown from within this handler, because throw_with_nested attaches the
        // exception currently being handled as the cause.
        std::throw_with_nested(std::move(wrapped));
    } catch (...) {
        JsonSerializationException wrapped("unknown failure");
        prepend(wrapped);
        std::throw_with_nested(std::move(wrapped));
    }
}

}  // namespace

void RethrowAtKey(std::string_view key) {
    Rethrow([key](JsonException& error) { error.PrependKey(key); });
}

void RethrowAtIndex(std::size_t index) {
    Rethrow([index](JsonException& error) { error.PrependIndex(index); });
}

bool ReadBool(const nlohmann::json& json) {
    switch (json.type()) {
        case nlohmann::json::value_t::boolean: return json.get<bool>();
        // Any number other than zero counts as true, so 2, -1 and 0.5 all do.
        case nlohmann::json::value_t::number_integer: return json.get<std::int64_t>() != 0;
        case nlohmann::json::value_t::number_unsigned: return json.get<std::uint64_t>() != 0;
        case nlohmann::json::value_t::number_float: return json.get<double>() != 0;
        // Only the two words are accepted, in any letter case and with blanks around them. Numbers
        // in strings are not, so "1" fails although the number 1 is true.
        case nlohmann::json::value_t::string: {
            const std::string_view text = Trim(json.get_ref<const std::string&>());
            if (EqualsFolded(text, "true")) return true;
            if (EqualsFolded(text, "false")) return false;
            throw JsonSerializationException(Quoted(json) + " is not a boolean");
        }
        default: ThrowExpected("a boolean", json);
    }
}

// Each case brings its value into int64 without loss, and the shared check at the end applies the
// caller's limits.
std::int64_t ReadSigned(const nlohmann::json& json, std::int64_t min, std::int64_t max) {
    std::int64_t value = 0;
    switch (json.type()) {
        case nlohmann::json::value_t::number_integer: value = json.get<std::int64_t>(); break;
        case nlohmann::json::value_t::number_unsigned: {
            const auto unsignedValue = json.get<std::uint64_t>();
            // Compared while still unsigned: a value above the int64 maximum would turn negative
            // in the cast below and could then pass the final check. The parser stores
            // non-negative integers as unsigned, so ordinary input such as 5 comes this way.
            if (unsignedValue > static_cast<std::uint64_t>(max)) ThrowOutOfRange(json, fmt::format("{} to {}", min, max));
            value = static_cast<std::int64_t>(unsignedValue);
            break;
        }
        case nlohmann::json::value_t::number_float: {
            const double number = json.get<double>();
            if (!IsWholeInt64(number)) {
                // Separates the two reasons for refusal: 1e30 is whole but too large and gets the
                // range message, while 2.5 is reported as not whole. 3.0 passes and reads as 3.
                if (std::isfinite(number) && number == std::trunc(number)) ThrowOutOfRange(json, fmt::format("{} to {}", min, max));
                throw JsonSerializationException("expected a whole number, got " + json.dump());
            }
            value = static_cast<std::int64_t>(number);
            break;
        }
        case nlohmann::json::value_t::string: {
            auto parsed = ParseInteger<std::int64_t>(json.get_ref<const std::string&>());
            if (!parsed) throw JsonSerializationException(Quoted(json) + " is not an integer");
            value = *parsed;
            break;
        }
        default: ThrowExpected("an integer", json);
    }
    if (value < min || value > max) ThrowOutOfRange(json, fmt::format("{} to {}", min, max));
    return value;
}

std::uint64_t ReadUnsigned(const nlohmann::json& json, std::uint64_t max) {
    std::uint64_t value = 0;
    // A lambda, so that the range text is formatted only when a failure needs it.
    const auto range = [&] { return fmt::format("0 to {}", max); };
    switch (json.type()) {
        case nlohmann::json::value_t::number_unsigned: value = json.get<std::uint64_t>(); break;
        case nlohmann::json::value_t::number_integer: {
            const auto signedValue = json.get<std::int64_t>();
            if (signedValue < 0) ThrowOutOfRange(json, range());
            value = static_cast<std::uint64_t>(signedValue);
            break;
        }
        case nlohmann::json::value_t::number_float: {
            const double number = json.get<double>();
            if (!std::isfinite(number) || number != std::trunc(number)) {
                throw JsonSerializationException("expected a whole number, got " + json.dump());
            }
            // The bound is 2^64, which is exactly a double, while the largest uint64 is not. The
            // test must come before the cast, which is undefined for values outside the range.
            if (number < 0 || number >= 18446744073709551616.0) ThrowOutOfRange(json, range());
            value = static_cast<std::uint64_t>(number);
            break;
        }
        case nlohmann::json::value_t::string: {
            const std::string_view text = Trim(json.get_ref<const std::string&>());
            if (!text.empty() && text.front() == '-') {
                // Text with a minus sign fails either way; parsing it as signed only picks the
                // message. "-5" is out of range, "-x" is not an integer.
                if (ParseInteger<std::int64_t>(text)) ThrowOutOfRange(json, range());
                throw JsonSerializationException(Quoted(json) + " is not an integer");
            }
            auto parsed = ParseInteger<std::uint64_t>(text);
            if (!parsed) throw JsonSerializationException(Quoted(json) + " is not an integer");
            value = *parsed;
            break;
        }
        default: ThrowExpected("an integer", json);
    }
    if (value > max) ThrowOutOfRange(json, range());
    return value;
}

double ReadDouble(const nlohmann::json& json) {
    switch (json.type()) {
        case nlohmann::json::value_t::number_float: return json.get<double>();
        // Integers beyond 2^53 may be rounded to the nearest double: 9007199254740993 becomes
        // 9007199254740992.
        case nlohmann::json::value_t::number_integer: return static_cast<double>(json.get<std::int64_t>());
        case nlohmann::json::value_t::number_unsigned: return static_cast<double>(json.get<std::uint64_t>());
        case nlohmann::json::value_t::string: {
            auto parsed = ParseNumber(json.get_ref<const std::string&>());
            if (!parsed) throw JsonSerializationException(Quoted(json) + " is not a number");
            return *parsed;
        }
        default: ThrowExpected("a number", json);
    }
}

std::string ReadString(const nlohmann::json& json) {
    switch (json.type()) {
        case nlohmann::json::value_t::string: return json.get<std::string>();
        case nlohmann::json::value_t::boolean:
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
        // The text comes from the library's own printing, so true becomes "true" and 1.50 becomes
        // "1.5"; the spelling in the source document is not kept. Null, arrays and objects are
        // refused.
        case nlohmann::json::value_t::number_float: return json.dump();
        default: ThrowExpected("a string", json);
    }
}

Guid ReadGuid(const nlohmann::json& json) {
    if (!json.is_string()) ThrowExpected("a Guid string", json);
    auto guid = Guid::TryParse(json.get_ref<const std::string&>());
    if (!guid) throw JsonSerializationException(Quoted(json) + " is not a Guid");
    return *guid;
}

Version ReadVersion(const nlohmann::json& json) {
    if (!json.is_object()) ThrowExpected("a version object", json);
    // Major and Minor start at 0 and the other two at -1, which marks them as not given: {"Major":
    // 2, "Minor": 1} gives 2, 1, -1, -1.
    int components[4] = {0, 0, -1, -1};
    static constexpr std::string_view names[4] = {"Major", "Minor", "Build", "Revision"};
    for (const auto& [key, value] : json.get_ref<const nlohmann::json::object_t&>()) {
        for (int i = 0; i < 4; ++i) {
            // Names match in any letter case, and null counts as absent. The object iterates in
            // sorted key order with capitals first, so if both "Major" and "major" are present,
            // the lower-case one is read last and wins.
            if (!value.is_null() && EqualsFolded(key, names[i])) {
                try {
                    // The lower limit of -1 lets a document say outright that Build or Revision is
                    // not set. A -1 for Major or Minor also gets through here and is refused after
                    // the loop.
                    components[i] = static_cast<int>(ReadSigned(value, -1, std::numeric_limits<int>::max()));
                } catch (...) {
                    // Uses the key as the document spells it, so the path in the message can be
                    // found in the input.
                    RethrowAtKey(key);
                }
            }
        }
    }
    if (components[0] < 0 || components[1] < 0) {
        throw JsonSerializationException(fmt::format("a version needs a Major and Minor of 0 or more, got {}.{}",
                                                     components[0], components[1]));
    }
    return Version(components[0], components[1], components[2], components[3]);
}

void ReadComponents(const nlohmann::json& json, float* components, std::string_view names) {
    if (!json.is_object()) ThrowExpected("an object", json);
    // Clearing first is what makes missing and null members 0. With names "xyz", {"X": 1.5, "z":
    // 2} gives 1.5, 0, 2. The array must have room for one float per letter in names.
    for (std::size_t i = 0; i < names.size(); ++i) components[i] = 0;
    for (const auto& [key, value] : json.get_ref<const nlohmann::json::object_t&>()) {
        if (key.size() != 1 || value.is_null()) continue;
        // Only the key is folded, so the letters in names must be lower case to be found. The
        // position in names is also the index in components; unknown letters are skipped.
        const auto position = names.find(static_cast<char>(key[0] >= 'A' && key[0] <= 'Z' ? key[0] + ('a' - 'A') : key[0]));
        if (position == std::string_view::npos) continue;
        try {
            components[position] = static_cast<float>(ReadDouble(value));
        } catch (...) {
            RethrowAtKey(key);
        }
    }
}

namespace {

// Needs exactly count digits, with no sign or blanks, and checks the length itself, so callers may
// pass a position past the end. On failure value may hold a partial result.
bool Digits(std::string_view text, std::size_t at, std::size_t count, int& value) {
    if (at + count > text.size()) return false;
    value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

}  // namespace

std::optional<UtcTime> ParseUtcTime(std::string_view text) {
    text = Trim(text);
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // The length test stands before text[4] and text[7] are read and keeps both in bounds. After
    // this the date takes up exactly the first ten characters.
    if (!Digits(text, 0, 4, year) || text.size() < 10 || text[4] != '-' || !Digits(text, 5, 2, month) ||
        text[7] != '-' || !Digits(text, 8, 2, day)) {
        return std::nullopt;
    }
    const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                                           std::chrono::day(static_cast<unsigned>(day))};
    // Catches dates that have the right shape but do not exist, such as 2023-02-29 or month 13.
    if (!date.ok()) return std::nullopt;
    std::size_t at = 10;
    std::int64_t nanoseconds = 0;
    std::int64_t offsetSeconds = 0;
    if (at < text.size()) {
        if (text[at] != 'T' && text[at] != 't' && text[at] != ' ') return std::nullopt;
        ++at;
        // Once a separator follows the date, hours and minutes are required; seconds are optional,
        // so "2024-05-01T10:00" is accepted.
        if (!Digits(text, at, 2, hour) || at + 2 >= text.size() || text[at + 2] != ':' ||
            !Digits(text, at + 3, 2, minute)) {
            return std::nullopt;
        }
        at += 5;
        if (at < text.size() && text[at] == ':') {
            if (!Digits(text, at + 1, 2, second)) return std::nullopt;
            at += 3;
            if (at < text.size() && (text[at] == '.' || text[at] == ',')) {
                ++at;
                const std::size_t first = at;
                // The weight of the first fractional digit in nanoseconds: ".5" gives 500000000
                // and ".25" gives 200000000 + 50000000. After nine digits the weight has been
                // divided down to 0, so further digits add nothing.
                std::int64_t scale = 100'000'000;
                while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
                    nanoseconds += (text[at] - '0') * scale;  // digits beyond nanoseconds are dropped
                    scale /= 10;
                    ++at;
                }
                // A point or comma with no digit after it is refused.
                if (at == first) return std::nullopt;
            }
        }
        // A leap second (60) and the hour 24 are refused too.
        if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
        if (at < text.size()) {
            const char zone = text[at];
            if ((zone == 'Z' || zone == 'z') && at + 1 == text.size()) {
                at += 1;
            } else if (zone == '+' || zone == '-') {
                int offsetHours = 0, offsetMinutes = 0;
                if (!Digits(text, at + 1, 2, offsetHours)) return std::nullopt;
                std::size_t next = at + 3;
                // The colon and the minutes are both optional, so "+02:00", "+0200" and "+02" mean
                // the same.
                if (next < text.size() && text[next] == ':') ++next;
                if (next < text.size()) {
                    if (!Digits(text, next, 2, offsetMinutes)) return std::nullopt;
                    next += 2;
                }
                if (next != text.size() || offsetHours > 14 || offsetMinutes > 59) return std::nullopt;
                // A zone ahead of UTC has a positive offset, which is subtracted below:
                // 10:00:00+02:00 becomes 08:00:00 UTC, and 10:00:00-05:00 becomes 15:00:00.
                offsetSeconds = (offsetHours * 3600 + offsetMinutes * 60) * (zone == '-' ? -1 : 1);
                at = next;
            } else {
                return std::nullopt;
            }
        }
    }
    if (at != text.size()) return std::nullopt;
    const std::int64_t days = std::chrono::sys_days(date).time_since_epoch().count();
    // The offset may carry the result into the day before or after, or past the years the format
    // allows; ReadUtcTime checks for that, this function does not.
    return UtcTime{days * 86400 + hour * 3600 + minute * 60 + second - offsetSeconds,
                   static_cast<std::int32_t>(nanoseconds)};
}

UtcTime ReadUtcTime(const nlohmann::json& json) {
    if (!json.is_string()) ThrowExpected("a date-time string", json);
    auto time = ParseUtcTime(json.get_ref<const std::string&>());
    if (!time) throw JsonSerializationException(Quoted(json) + " is not an ISO 8601 date-time");
    // Checked after the offset is applied: "0001-01-01T00:00:00+01:00" is well formed but falls an
    // hour before year 1 and fails here.
    if (time->seconds < FirstFormatSecond || time->seconds > LastFormatSecond)
        throw JsonSerializationException(Quoted(json) + " is outside the years 1 to 9999");
    return *time;
}

// ToTimePoint refuses the two end seconds themselves, as they may be only partly covered by the
// type, so the range shown is one second narrower on each side.
void ThrowOutsideTimeType(UtcTime time, std::int64_t first, std::int64_t last) {
    throw JsonSerializationException(fmt::format("the date-time {} is outside what this value holds ({} to {})",
                                                 FormatUtcTime(time), FormatUtcTime({first + 1, 0}),
                                                 FormatUtcTime({last - 1, 0})));
}

// Gives the raw second count, because such an instant has no four-digit year for FormatUtcTime to
// print.
void ThrowOutsideFormat(UtcTime time) {
    throw JsonSerializationException(
        fmt::format("a date-time {} seconds from 1970 is outside the years 1 to 9999", time.seconds));
}

std::string FormatUtcTime(UtcTime time) {
    std::int64_t days = time.seconds / 86400;
    std::int64_t secondOfDay = time.seconds % 86400;
    // Division rounds towards zero, so times before 1970 need a step down to the previous day: -1
    // gives day 0 and second -1, corrected to day -1 and second 86399, which is
    // 1969-12-31T23:59:59Z.
    if (secondOfDay < 0) {
        secondOfDay += 86400;
        days -= 1;
    }
    const std::chrono::year_month_day date{std::chrono::sys_days(std::chrono::days(days))};
    std::string text = fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", static_cast<int>(date.year()),
                                   static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                                   secondOfDay / 3600, secondOfDay / 60 % 60, secondOfDay % 60);
    // Whole 100 ns steps, as the backend's date-times carry them.
    int ticks = time.nanoseconds / 100;
    if (ticks > 0) {
        // Padding to seven digits keeps the leading zeros that give the fraction its size: 1000000
        // ns is 10000 steps, "0010000", and ends as ".001". Since ticks is above 0, trimming zeros
        // never empties the text.
        std::string fraction = fmt::format("{:07}", ticks);
        fraction.erase(fraction.find_last_not_of('0') + 1);
        text += "." + fraction;
    }
    return text + "Z";
}

nlohmann::ordered_json WriteFloat(float value) {
    // JSON has no number for these, and the library would write them as null, so they are kept as
    // strings that ReadDouble understands.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // The shortest text of the float, held as the double nearest to that text: the writer prints a
    // double with the fewest digits that read back the same, which are those digits again.
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    // Plain widening is only the fallback. It would make 0.1f print as 0.10000000149011612,
    // whereas going through the text "0.1" gives the double that prints as 0.1.
    double shortest = value;
    if (error == std::errc()) std::from_chars(buffer, end, shortest);
    return shortest;
}

nlohmann::ordered_json WriteDouble(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    return value;
}

nlohmann::ordered_json WriteVersion(const Version& version) {
    // A list made up only of pairs that start with a string becomes an object, and ordered_json
    // keeps the members in this order.
    return nlohmann::ordered_json{{"Major", version.Major()},
                                  {"Minor", version.Minor()},
                                  {"Build", version.Build()},
                                  {"Revision", version.Revision()}};
}

// Member names are the letters of names as given, in that order, so ReadComponents with the same
// names reads the result back.
nlohmann::ordered_json WriteComponents(const float* components, std::string_view names) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (std::size_t i = 0; i < names.size(); ++i) object[std::string(1, names[i])] = WriteFloat(components[i]);
    return object;
}

// The counterpart of WriteComponents that appends text without building a document. Both must keep
// the same names, order and float form, or the two ways of writing would differ.
void WriteComponentsText(const float* components, std::string_view names, JsonTextWriter& out) {
    out.BeginObject();
    for (std::size_t i = 0; i < names.size(); ++i) {
        out.Key(names.substr(i, 1));
        out.Float(components[i]);
    }
    out.EndObject();
}

}  // namespace json_detail
}  // namespace korvan
