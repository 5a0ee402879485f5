#pragma once
// The text forms of values in particle descriptions. Reading takes the JSON text of one value
// (e.g. "\"#FF000080\"" or "5"); writing gives the string value itself, without quotes. Numbers
// are always written and read with a decimal point, whatever the machine's language.

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/engine/Math.h"

namespace korvan {

// A particle description that cannot be used: the value, member or file it names is wrong.
class ParticlesFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "#RRGGBBAA" or "#RRGGBB" (alpha 1); anything else reads as transparent black.
struct ColorJsonConverter {
    static Color Read(std::string_view json);
    // Each channel times 255, cut toward zero, clamped to 0..255.
    static std::string Write(const Color& color);
    static std::string Write(const Color32& color);
};

// "x;y", "x;y;z", "x;y;z;w". Null reads as none; another form fails with ParticlesFormatError.
// Written with at most three decimals ("1.235;0;-2").
struct Vector2JsonConverter {
    static std::optional<Vector2> Read(std::string_view json);
    static std::string Write(const Vector2& value);
};
struct Vector3JsonConverter {
    static std::optional<Vector3> Read(std::string_view json);
    static std::string Write(const Vector3& value);
};
struct Vector4JsonConverter {
    static std::optional<Vector4> Read(std::string_view json);
    static std::string Write(const Vector4& value);
};

// Euler angles in degrees, "x;y;z", in the engine's order (EulerToQuaternion).
struct QuaternionJsonConverter {
    static std::optional<Quaternion> Read(std::string_view json);
    static std::string Write(const Quaternion& value);
};

}  // namespace korvan
