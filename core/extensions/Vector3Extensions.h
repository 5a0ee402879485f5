/*
 * Takes vectors by value and builds a new one for each changed result, so the caller's vector
 * stays as it was; the clamps pass every component to the 2D helper, so both dimensions share one
 * rule.
 */
#pragma once
// Component-wise helpers of 3D vectors. Pure, any thread.

#include <algorithm>
#include <cmath>

#include "core/extensions/Vector2Extensions.h"
#include "platform/engine/Math.h"

namespace korvan {

struct Vector3Extensions {
    static Vector3 WithX(Vector3 v, float x) { return {x, v.y, v.z}; }
    static Vector3 WithY(Vector3 v, float y) { return {v.x, y, v.z}; }
    static Vector3 WithZ(Vector3 v, float z) { return {v.x, v.y, z}; }

    // As Vector2Extensions::Clamp, per component.
    static Vector3 Clamp(Vector3 v, float min, float max) {
        return {Vector2Extensions::ClampValue(v.x, min, max), Vector2Extensions::ClampValue(v.y, min, max),
                Vector2Extensions::ClampValue(v.z, min, max)};
    }
    // Each component has its own range here: x is held between min.x and max.x whatever the limits
    // of y and z are.
    static Vector3 Clamp(Vector3 v, Vector3 min, Vector3 max) {
        return {Vector2Extensions::ClampValue(v.x, min.x, max.x), Vector2Extensions::ClampValue(v.y, min.y, max.y),
                Vector2Extensions::ClampValue(v.z, min.z, max.z)};
    }

    // The squared length against `epsilon`.
    static bool IsZero(Vector3 v, float epsilon = 0.0001f) { return v.x * v.x + v.y * v.y + v.z * v.z < epsilon; }
    static float DistanceTo(Vector3 from, Vector3 to) { return glm::length(to - from); }
    static Vector3 Abs(Vector3 v) { return {std::abs(v.x), std::abs(v.y), std::abs(v.z)}; }

    // Compares signed values: (-5, 1, 2) gives 2. For the largest magnitude, pass the vector
    // through Abs first, which gives 5.
    static float MaxValue(Vector3 v) { return std::max({v.x, v.y, v.z}); }
    static float MinValue(Vector3 v) { return std::min({v.x, v.y, v.z}); }
    static float Sum(Vector3 v) { return v.x + v.y + v.z; }
    static float Average(Vector3 v) { return (v.x + v.y + v.z) / 3.0f; }
    // Leaves out the square root, so compare it with a squared limit: (0, 0, 0) to (3, 4, 0) gives
    // 25 where DistanceTo gives 5.
    static float SqrDistance(Vector3 from, Vector3 to) {
        const Vector3 d = to - from;
        return d.x * d.x + d.y * d.y + d.z * d.z;
    }
};

}  // namespace korvan
