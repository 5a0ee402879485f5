#pragma once
// Math types of the engine, on GLM. Axes: x right, y up, z forward (left-handed); angles in degrees
// where a name says Euler, radians nowhere in the public surface.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace korvan {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;  // w, x, y, z; identity is Quaternion(1, 0, 0, 0)

inline const Vector3 Vector3Zero{0.0f, 0.0f, 0.0f};
inline const Vector3 Vector3One{1.0f, 1.0f, 1.0f};
inline const Vector3 Vector3Right{1.0f, 0.0f, 0.0f};
inline const Vector3 Vector3Up{0.0f, 1.0f, 0.0f};
inline const Vector3 Vector3Forward{0.0f, 0.0f, 1.0f};
inline const Quaternion QuaternionIdentity{1.0f, 0.0f, 0.0f, 0.0f};

}  // namespace korvan

// == and != on vectors and rotations follow the engine's convention rather than exact float
// comparison: vectors are equal when their squared distance is below 1e-10, rotations when
// their dot product (sign included, so q and -q differ) is above 0.999999. They live in glm's
// namespace so that argument lookup finds them, and as non-templates they win over glm's own
// exact operators wherever this header is included.
namespace glm {

inline bool operator==(const vec2& a, const vec2& b) {
    const vec2 d = a - b;
    return dot(d, d) < 1e-10f;
}
inline bool operator==(const vec3& a, const vec3& b) {
    const vec3 d = a - b;
    return dot(d, d) < 1e-10f;
}
inline bool operator==(const vec4& a, const vec4& b) {
    const vec4 d = a - b;
    return dot(d, d) < 1e-10f;
}
inline bool operator==(const quat& a, const quat& b) { return dot(a, b) > 0.999999f; }
inline bool operator!=(const vec2& a, const vec2& b) { return !(a == b); }
inline bool operator!=(const vec3& a, const vec3& b) { return !(a == b); }
inline bool operator!=(const vec4& a, const vec4& b) { return !(a == b); }
inline bool operator!=(const quat& a, const quat& b) { return !(a == b); }

}  // namespace glm

namespace korvan {

// Equality within the engine's tolerance: 1e-5 for floats, a distance of 1e-5 for vectors, and
// for rotations every component within 1e-5 (q and -q count as the same rotation).
bool Approximately(float a, float b);
bool Approximately(const Vector3& a, const Vector3& b);
bool Approximately(const Quaternion& a, const Quaternion& b);

// An angle in degrees brought into [0, 360).
float NormalizeAngle(float degrees);

// Euler angles in degrees. The rotation turns about z first, then x, then y (so y is the heading,
// x the pitch, z the roll); a positive turn about up turns forward (+z) towards right (+x).
Quaternion EulerToQuaternion(const Vector3& degrees);
// The Euler angles of a rotation, each in [0, 360); x comes out in [0, 90] or [270, 360).
Vector3 QuaternionToEuler(const Quaternion& rotation);
// A turn of `degrees` about `axis` (any length but zero).
Quaternion AngleAxis(float degrees, const Vector3& axis);
// The angle in degrees between two orientations, 0..180.
float QuaternionAngle(const Quaternion& a, const Quaternion& b);
// The unsigned angle in degrees between two directions, 0..180; 0 when either is zero.
float Angle(const Vector3& from, const Vector3& to);
// The shortest rotation turning the direction `from` to the direction `to`; between opposite
// directions a half turn about an axis perpendicular to both; the identity when either is zero.
Quaternion FromToRotation(const Vector3& from, const Vector3& to);
// The rotation that turns forward (+z) to `forward` with its up as close to `up` as possible.
// A zero `forward` gives the identity; one along `up` picks another up.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3Up);

// A half-line from `origin` along `direction` (kept normalised).
struct Ray {
    Vector3 origin{0.0f};
    Vector3 direction{0.0f, 0.0f, 1.0f};

    Ray() = default;
    Ray(const Vector3& origin_, const Vector3& direction_);

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// A plane of the points p with dot(normal, p) + distance = 0; `normal` is kept normalised.
struct Plane {
    Vector3 normal{0.0f, 1.0f, 0.0f};
    float distance = 0.0f;

    Plane() = default;
    Plane(const Vector3& normal_, float distance_);
    Plane(const Vector3& normal_, const Vector3& point);
    // Through three points; the normal is the normalised cross product of b - a and c - a.
    Plane(const Vector3& a, const Vector3& b, const Vector3& c);

    // Signed: positive on the side the normal points to.
    float GetDistanceToPoint(const Vector3& point) const { return glm::dot(normal, point) + distance; }
    bool GetSide(const Vector3& point) const { return GetDistanceToPoint(point) > 0.0f; }
    Vector3 ClosestPointOnPlane(const Vector3& point) const { return point - normal * GetDistanceToPoint(point); }
    // The distance along the ray to the plane, when the ray meets it ahead of its origin.
    std::optional<float> Raycast(const Ray& ray) const;
};

// A screen rectangle in pixels: x, y the lower left corner.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    float XMax() const { return x + width; }
    float YMax() const { return y + height; }
    bool Contains(const Vector2& point) const {
        return point.x >= x && point.x < XMax() && point.y >= y && point.y < YMax();
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// A colour of four float channels, nominally 0..1.
struct Color {
    float r = 0, g = 0, b = 0, a = 0;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    friend constexpr bool operator==(const Color&, const Color&) = default;

    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
};

// A colour of four 8-bit channels.
struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 0;

    constexpr Color32() = default;
    constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}

    friend constexpr bool operator==(const Color32&, const Color32&) = default;
};

// An axis-aligned box given by its centre and half-size.
struct Bounds {
    Vector3 center{0.0f};
    Vector3 extents{0.0f};

    Bounds() = default;
    Bounds(const Vector3& center_, const Vector3& size) : center(center_), extents(size * 0.5f) {}

    Vector3 Size() const { return extents * 2.0f; }
    Vector3 Min() const { return center - extents; }
    Vector3 Max() const { return center + extents; }
    void SetMinMax(const Vector3& min, const Vector3& max) {
        extents = (max - min) * 0.5f;
        center = min + extents;
    }
    // Grows the box to include `point` / `other`.
    void Encapsulate(const Vector3& point) { SetMinMax(glm::min(Min(), point), glm::max(Max(), point)); }
    void Encapsulate(const Bounds& other) {
        Encapsulate(other.Min());
        Encapsulate(other.Max());
    }
    bool Contains(const Vector3& point) const {
        return glm::all(glm::greaterThanEqual(point, Min())) && glm::all(glm::lessThanEqual(point, Max()));
    }
    friend bool operator==(const Bounds&, const Bounds&) = default;
};

// The standard conversions: float to byte clamps to 0..1 and rounds; byte to float divides by 255.
namespace detail {
// Rounds halves up, as lround would for these values, without its library call: render textures
// are read back a pixel at a time. NaN gives 0.
inline uint8_t ToByte(float channel) {
    const float scaled = std::clamp(channel, 0.0f, 1.0f) * 255.0f;
    // Below a half (also just below, where adding 0.5 would round up to 1) and NaN.
    if (!(scaled >= 0.5f)) return 0;
    return static_cast<uint8_t>(scaled + 0.5f);
}
}  // namespace detail
inline Color32 ToColor32(const Color& c) {
    return {detail::ToByte(c.r), detail::ToByte(c.g), detail::ToByte(c.b), detail::ToByte(c.a)};
}
Color ToColor(const Color32& color);

// Reads "#RGB", "#RGBA", "#RRGGBB" or "#RRGGBBAA" (hexadecimal digits in any case); a short form
// repeats each digit, and a missing alpha is opaque. Nothing for any other text.
std::optional<Color> TryParseHtmlColor(std::string_view text);

}  // namespace korvan
