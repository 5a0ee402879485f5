/*
 * Converts single numeric members, choosing the branch by the runtime type that comes with the
 * untyped pointer. Reading fills float and double members only, while writing also takes integers.
 * Floating-point and 64-bit signed values go through one rounding helper, the other integers
 * through a range check that leaves them unrounded.
 */
#include "core/json/ReadFloatWriteIntJsonConverter.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include <fmt/format.h>

#include "platform/json/JsonMapper.h"

namespace korvan {
namespace {

// Works from the floor, so negative ties follow the same rule: -2.5 has floor -3 and rest 0.5, and
// as -3 is odd the result is -2.
std::int32_t NearestEven32(double value) {
    double whole = std::floor(value);
    const double rest = value - whole;
    if (rest > 0.5 || (rest == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
    // The range is tested after rounding, because rounding can leave it: 2147483647.5 becomes
    // 2147483648 and is refused. NaN and infinity pass through the steps above and are caught
    // here.
    if (!std::isfinite(whole) || whole < std::numeric_limits<std::int32_t>::min() ||
        whole > std::numeric_limits<std::int32_t>::max()) {
        throw JsonSerializationException(fmt::format("{} is out of range for a 32-bit integer", value));
    }
    return static_cast<std::int32_t>(whole);
}

template <typename T>
bool WriteSmallInteger(const void* value, std::type_index type, nlohmann::ordered_json& out) {
    if (type != typeid(T)) return false;
    const T number = *static_cast<const T*>(value);
    if constexpr (std::is_signed_v<T>) {
        if (number < std::numeric_limits<std::int16_t>::min() || number > std::numeric_limits<std::int16_t>::max()) {
            throw JsonSerializationException(fmt::format("{} is out of range for a 16-bit integer", number));
        }
    } else {
        // For an 8-bit T the cast turns 32767 into 255, a limit no such value exceeds; wider types
        // keep 32767.
        if (number > static_cast<T>(std::numeric_limits<std::int16_t>::max())) {
            throw JsonSerializationException(fmt::format("{} is out of range for a 16-bit integer", number));
        }
    }
    out = static_cast<std::int16_t>(number);
    return true;
}

}  // namespace

void ReadFloatWriteIntJsonConverter::Read(const nlohmann::json& json, std::type_index type, void* value,
                                          const JsonMapper&) const {
    // A double member also passes through float, so 0.1 arrives with float precision only.
    const auto number = static_cast<float>(json_detail::ReadDouble(json));
    if (type == typeid(float)) {
        *static_cast<float*>(value) = number;
    } else if (type == typeid(double)) {
        *static_cast<double*>(value) = number;
    } else {
        throw JsonSerializationException("ReadFloatWriteIntJsonConverter cannot read " + TypeName(type));
    }
}

nlohmann::ordered_json ReadFloatWriteIntJsonConverter::Write(const void* value, std::type_index type,
                                                             const JsonMapper&) const {
    if (type == typeid(float)) return NearestEven32(*static_cast<const float*>(value));
    if (type == typeid(double)) return NearestEven32(*static_cast<const double*>(value));
    // The conversion to double is inexact only beyond 2^53 in magnitude, far outside the 32-bit
    // range, so such values fail anyway.
    if (type == typeid(std::int64_t)) return NearestEven32(static_cast<double>(*static_cast<const std::int64_t*>(value)));
    nlohmann::ordered_json out;
    // Each call returns false for a foreign type, so the chain stops at the one matching type,
    // which has then filled the result or thrown.
    if (WriteSmallInteger<std::int32_t>(value, type, out) || WriteSmallInteger<std::int16_t>(value, type, out) ||
        WriteSmallInteger<std::int8_t>(value, type, out) || WriteSmallInteger<std::uint32_t>(value, type, out) ||
        WriteSmallInteger<std::uint16_t>(value, type, out) || WriteSmallInteger<std::uint8_t>(value, type, out) ||
        WriteSmallInteger<std::uint64_t>(value, type, out)) {
        return out;
    }
    throw JsonSerializationException("ReadFloatWriteIntJsonConverter cannot write " + TypeName(type));
}

}  // namespace korvan
