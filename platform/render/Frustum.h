#pragma once
// Frustum planes of a projection and the box test that culls against them.

#include <array>
#include <span>

#include <glm/mat4x4.hpp>

#include "platform/engine/Math.h"

namespace korvan::render {

// The planes of everything `worldToClip` (projection x view) maps into its clip volume, normals
// pointing inwards, in the order left, right, bottom, top, near, far.
std::array<Plane, 6> CalculateFrustumPlanes(const glm::mat4& worldToClip);
// Whether `bounds` is at least partly on the inner side of every plane. Conservative: a box near
// a frustum corner may pass without touching the frustum.
bool TestPlanesAABB(std::span<const Plane> planes, const Bounds& bounds);

}  // namespace korvan::render
