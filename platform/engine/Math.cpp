/*
 * Parses colours, compares with a tolerance, converts between angles and rotations, and intersects
 * rays with planes, on top of glm. Callers work in degrees; radians appear only around the
 * trigonometric calls. EulerToQuaternion and QuaternionToEuler depend on the same turn order and
 * must change together. Several functions test for near-zero vectors first, because normalizing a
 * zero vector yields NaN.
 */
#include "platform/engine/Math.h"

#include <algorithm>
#include <cmath>

namespace korvan {
namespace {

constexpr double kDegrees = 180.0 / 3.14159265358979323846;

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace


Color ToColor(const Color32& c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f}; }

std::optional<Color> TryParseHtmlColor(std::string_view text) {
    if (text.empty() || text.front() != '#') return std::nullopt;
    text.remove_prefix(1);
    const size_t n = text.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
    const bool shortForm = n <= 4;
    // Alpha starts opaque for the forms without it. A short digit is doubled, so "#f80" gives 255,
    // 136, 0 and alpha 255.
    uint8_t channels[4] = {0, 0, 0, 255};
    const size_t count = shortForm ? n : n / 2;
    for (size_t i = 0; i < count; ++i) {
        int hi, lo;
        if (shortForm) {
            hi = lo = HexDigit(text[i]);
        } else {
            hi = HexDigit(text[2 * i]);
            lo = HexDigit(text[2 * i + 1]);
        }
        if (hi < 0 || lo < 0) return std::nullopt;
        channels[i] = static_cast<uint8_t>(hi * 16 + lo);
    }
    return ToColor(Color32(channels[0], channels[1], channels[2], channels[3]));
}

// The tolerance is absolute: from 128 upwards neighbouring floats lie further apart than this, so
// only equal values pass.
bool Approximately(float a, float b) { return std::fabs(a - b) <= 1e-5f; }

bool Approximately(const Vector3& a, const Vector3& b) {
    const Vector3 d = a - b;
    // Compares the squared distance with the squared tolerance of 1e-5, which saves the root.
    return glm::dot(d, d) <= 1e-10f;
}

bool Approximately(const Quaternion& a, const Quaternion& b) {
    // q and -q are the same rotation: compare with whichever sign is nearer.
    const glm::vec4 va(a.x, a.y, a.z, a.w), vb(b.x, b.y, b.z, b.w);
    const glm::vec4 same = glm::abs(va - vb), flipped = glm::abs(va + vb);
    const float nearest = std::min(glm::max(glm::max(same.x, same.y), glm::max(same.z, same.w)),
                                   glm::max(glm::max(flipped.x, flipped.y), glm::max(flipped.z, flipped.w)));
    return nearest <= 1e-5f;
}

float NormalizeAngle(float degrees) {
    // fmod keeps the sign of its input, so -90 stays -90 and needs the added turn to become 270;
    // 450 gives 90 directly.
    double value = std::fmod(static_cast<double>(degrees), 360.0);
    if (value < 0) value += 360.0;
    auto result = static_cast<float>(value);
    // fmod of a tiny negative angle lands on 360 once rounded to float; -0 reads as 0.
    if (result >= 360.0f || result == 0.0f) result = 0.0f;
    return result;
}

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    // The axis may have any length except zero.
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

Quaternion EulerToQuaternion(const Vector3& degrees) {
    // The rightmost factor acts first: roll about z, then pitch about x, then heading about y.
    return AngleAxis(degrees.y, Vector3Up) * AngleAxis(degrees.x, Vector3Right) * AngleAxis(degrees.z, Vector3Forward);
}

Vector3 QuaternionToEuler(const Quaternion& rotation) {
    // For R = Ry(y) Rx(x) Rz(z): R12 = -sin x, R02 = sin y cos x, R22 = cos y cos x,
    // R10 = cos x sin z, R11 = cos x cos z (row, column). glm matrices index [column][row].
    const glm::dmat3 m = glm::mat3_cast(glm::dquat(glm::normalize(rotation)));
    // Rounding can push the entry slightly past 1, where asin returns NaN.
    const double r12 = std::clamp(m[2][1], -1.0, 1.0);
    double x = std::asin(-r12), y, z;
    // Beyond this limit the pitch is within about 0.06° of vertical, and cos x is too small for
    // the two atan2 calls to be reliable. Below it cos x is positive and cancels out of each pair.
    if (std::fabs(r12) < 0.9999995) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Pitch at ±90°: heading and roll turn about the same axis; put it all in the heading.
        y = std::atan2(-m[0][2], m[0][0]);
        // With no roll the first matrix column is (cos y, 0, -sin y), which the heading above is
        // read from.
        z = 0.0;
    }
    // Pitch comes out of asin as -90 to 90, so after normalizing a pitch of -30 reads as 330.
    return {NormalizeAngle(static_cast<float>(x * kDegrees)), NormalizeAngle(static_cast<float>(y * kDegrees)),
            NormalizeAngle(static_cast<float>(z * kDegrees))};
}

float QuaternionAngle(const Quaternion& a, const Quaternion& b) {
    // The absolute value treats q and -q as one rotation, and the cap keeps acos in its domain.
    const float d = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    // The dot product is the cosine of half the angle: for a quarter turn it is 0.7071, acos gives
    // 45° and doubling gives 90°. Results run from 0 to 180.
    return static_cast<float>(2.0 * std::acos(d) * kDegrees);
}

float Angle(const Vector3& from, const Vector3& to) {
    const float lengths = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    // Without a direction there is no angle to measure, so a zero vector gives 0.
    if (lengths < 1e-12f) return 0.0f;
    const float c = std::clamp(glm::dot(from, to) / lengths, -1.0f, 1.0f);
    return static_cast<float>(std::acos(c) * kDegrees);
}

Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
    if (glm::dot(from, from) < 1e-12f || glm::dot(to, to) < 1e-12f) return QuaternionIdentity;
    const Vector3 a = glm::normalize(from);
    const Vector3 b = glm::normalize(to);
    const float c = glm::dot(a, b);
    // For nearly opposite vectors both 1 + c and the cross product vanish, so the formula below
    // has nothing to normalize. Any perpendicular axis serves for the half turn; Right steps in
    // when the vector lies along Up.
    if (c < -0.999999f) {
        Vector3 axis = glm::cross(Vector3Up, a);
        if (glm::dot(axis, axis) < 1e-6f) axis = glm::cross(Vector3Right, a);
        return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
    }
    const Vector3 axis = glm::cross(a, b);
    // The half-angle quaternion comes without trigonometry: w = 1 + cos and the axis scaled by sin
    // are in the right ratio. At 90° that is 1 and a unit axis, normalized to w = 0.7071.
    return glm::normalize(Quaternion(1.0f + c, axis.x, axis.y, axis.z));
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    if (glm::dot(forward, forward) < 1e-12f) return QuaternionIdentity;
    const Vector3 f = glm::normalize(forward);
    Vector3 right = glm::cross(up, f);
    if (glm::dot(right, right) < 1e-12f) {
        // `up` is parallel to `forward` (or zero): any perpendicular up will do; prefer +z, else +x.
        right = glm::cross(std::fabs(f.z) < 0.9f ? Vector3Forward : Vector3Right, f);
    }
    right = glm::normalize(right);
    // The given up need not be perpendicular to forward, so it is rebuilt; the cross product of
    // two perpendicular unit vectors already has length 1.
    const Vector3 u = glm::cross(f, right);
    return glm::normalize(glm::quat_cast(glm::mat3(right, u, f)));
}

// A zero direction is kept as it is instead of turning into NaN.
Ray::Ray(const Vector3& origin_, const Vector3& direction_)
    : origin(origin_), direction(glm::dot(direction_, direction_) > 0 ? glm::normalize(direction_) : direction_) {}

Plane::Plane(const Vector3& normal_, float distance_) : normal(glm::normalize(normal_)), distance(distance_) {}

// The distance is computed from the normalized member, so normal must be declared before distance.
Plane::Plane(const Vector3& normal_, const Vector3& point)
    : normal(glm::normalize(normal_)), distance(-glm::dot(normal, point)) {}

// The order of the points sets the side the normal faces: swapping b and c flips it. They must not
// lie on one line.
Plane::Plane(const Vector3& a, const Vector3& b, const Vector3& c)
    : normal(glm::normalize(glm::cross(b - a, c - a))), distance(-glm::dot(normal, a)) {}

// Hits count from either side of the plane. A ray parallel to it gives nothing, even when it
// starts in the plane, and so does a plane behind the origin. Starting 5 along the normal and
// heading straight back, along is -1 and the result is -5 / -1 = 5.
std::optional<float> Plane::Raycast(const Ray& ray) const {
    const float along = glm::dot(ray.direction, normal);
    if (std::fabs(along) < 1e-12f) return std::nullopt;
    const float enter = -GetDistanceToPoint(ray.origin) / along;
    if (enter < 0.0f) return std::nullopt;
    return enter;
}

}  // namespace korvan
