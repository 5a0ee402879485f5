#pragma once
// Every 3-vector with four decimals: {"x", "y", "z"}, each component truncated toward zero at the
// fourth decimal (1.23456 gives 1.2345, -1.23456 gives -1.2345). Bound with the app's records, it
// serves spot positions, rotations and scales as well as note positions.
//
// Reading starts from (0, 0, 0) and takes every number whose key ends in "x", "y" or "z"; values of
// other kinds are skipped, and a value that is not an object gives (0, 0, 0).

#include "platform/engine/Math.h"
#include "platform/json/JsonConverter.h"

namespace korvan {

class LessPrecisionVector3JsonConverter final : public JsonConverter<Vector3> {
public:
    static constexpr float PrecisionMultiplier = 10000;

    Vector3 ReadValue(const nlohmann::json& json, const Vector3& existing, const JsonMapper& mapper) const override;
    nlohmann::ordered_json WriteValue(const Vector3& value, const JsonMapper& mapper) const override;

    // One component as written.
    static float Truncate(float component);
};

}  // namespace korvan
