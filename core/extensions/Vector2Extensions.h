#pragma once
// Component-wise helpers of 2D vectors. Pure, any thread.

#include <cmath>

#include "platform/engine/Math.h"

namespace korvan {

struct Vector2Extensions {
    static Vector2 WithX(Vector2 v, float x) { return {x, v.y}; }
    static Vector2 WithY(Vector2 v, float y) { return {v.x, y}; }

    // A component below `min` becomes `min`, else one above `max` becomes `max` (so with
    // min > max every component ends up at one of the two).
    static Vector2 Clamp(Vector2 v, float min, float max) { return {ClampValue(v.x, min, max), ClampValue(v.y, min, max)}; }
    static Vector2 Clamp(Vector2 v, Vector2 min, Vector2 max) {
        return {ClampValue(v.x, min.x, max.x), ClampValue(v.y, min.y, max.y)};
    }

    // The squared length against `epsilon`.
    static bool IsZero(Vector2 v, float epsilon = 0.0001f) { return v.x * v.x + v.y * v.y < epsilon; }
    static float DistanceTo(Vector2 from, Vector2 to) { return glm::length(to - from); }
    static Vector2 Abs(Vector2 v) { return {std::abs(v.x), std::abs(v.y)}; }

    static float ClampValue(float value, float min, float max) {
        if (value < min) return min;
        if (value > max) return max;
        return value;
    }
};

}  // namespace korvan
