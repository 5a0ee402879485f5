/*
 * Writes a vector as an object of three shortened numbers and reads one back by the last letter of
 * each key. Shortening happens on writing alone; reading only narrows the number to float.
 */
#include "core/json/LessPrecisionVector3JsonConverter.h"

#include <cmath>
#include <cstdint>

#include "platform/json/JsonMapper.h"

namespace korvan {

float LessPrecisionVector3JsonConverter::Truncate(float component) {
    const float scaled = component * PrecisionMultiplier;
    // The upper bound is exclusive because 2147483648 is one past the largest 32-bit integer. NaN
    // fails both comparisons, so it skips the integer cast too.
    if (scaled >= -2147483648.0f && scaled < 2147483648.0f) {
        return static_cast<float>(static_cast<std::int32_t>(scaled)) / PrecisionMultiplier;
    }
    // Beyond ±214748.3647 the 32-bit step would overflow; truncate in double precision instead
    // (non-finite values stay as they are).
    return static_cast<float>(std::trunc(static_cast<double>(component) * PrecisionMultiplier) / PrecisionMultiplier);
}

Vector3 LessPrecisionVector3JsonConverter::ReadValue(const nlohmann::json& json, const Vector3&,
                                                    const JsonMapper&) const {
    Vector3 vector(0.0f);
    if (!json.is_object()) return vector;
    for (const auto& [key, value] : json.get_ref<const nlohmann::json::object_t&>()) {
        if (!value.is_number() || key.empty()) continue;
        const auto component = static_cast<float>(value.get<double>());
        // A key such as "m_x" sets x just as "x" does. Keys are visited in sorted order and the
        // last match wins, so "x" overrides "m_x".
        switch (key.back()) {
            case 'x': vector.x = component; break;
            case 'y': vector.y = component; break;
            case 'z': vector.z = component; break;
            default: break;
        }
    }
    return vector;
}

nlohmann::ordered_json LessPrecisionVector3JsonConverter::WriteValue(const Vector3& value, const JsonMapper&) const {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    object["x"] = json_detail::WriteFloat(Truncate(value.x));
    object["y"] = json_detail::WriteFloat(Truncate(value.y));
    object["z"] = json_detail::WriteFloat(Truncate(value.z));
    return object;
}

}  // namespace korvan
