#pragma once
// How each tweened value type mixes and repeats (incremental loops).

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Math.h"

namespace korvan::tween::detail {

// Unclamped: elastic and back eases overshoot.
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline double Lerp(double a, double b, double t) { return a + (b - a) * t; }
template <glm::length_t N>
glm::vec<N, float> Lerp(const glm::vec<N, float>& a, const glm::vec<N, float>& b, float t) {
    return a + (b - a) * t;
}
inline Color Lerp(const Color& a, const Color& b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}
// The shorter way round.
inline Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return glm::slerp(a, b, t);
}

// The value after `loops` whole changes from `start` towards `end`.
template <class T>
T Offset(const T& start, const T& end, int loops) {
    return Lerp(start, end, static_cast<float>(loops));
}
inline Quaternion Offset(const Quaternion& start, const Quaternion& end, int loops) {
    Quaternion step = end * glm::inverse(start);
    Quaternion result = start;
    for (int i = 0; i < loops; ++i) result = step * result;
    return result;
}

}  // namespace korvan::tween::detail
