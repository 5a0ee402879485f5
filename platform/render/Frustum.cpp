/*
 * Derives six inward planes from a clip matrix and rejects boxes lying wholly behind one of them.
 */
#include "platform/render/Frustum.h"

namespace korvan::render {

std::array<Plane, 6> CalculateFrustumPlanes(const glm::mat4& m) {
    auto row = [&](int i) { return Vector4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    // Clip space keeps -w <= x, y, z <= w; x >= -w, for instance, makes row 3 plus row 0 the left
    // plane.
    const Vector4 rows[6] = {row(3) + row(0), row(3) - row(0), row(3) + row(1),
                             row(3) - row(1), row(3) + row(2), row(3) - row(2)};
    std::array<Plane, 6> planes;
    for (int i = 0; i < 6; ++i) {
        const Vector3 normal(rows[i]);
        const float length = glm::length(normal);
        planes[i].normal = normal / length;
        // Scaled together with the normal, so plane distances come out in world units.
        planes[i].distance = rows[i].w / length;
    }
    return planes;
}

bool TestPlanesAABB(std::span<const Plane> planes, const Bounds& bounds) {
    for (const Plane& plane : planes) {
        // The box corner furthest along the normal.
        const Vector3 reach = bounds.center + glm::sign(plane.normal) * bounds.extents;
        if (plane.GetDistanceToPoint(reach) < 0.0f) return false;
    }
    return true;
}

}  // namespace korvan::render
