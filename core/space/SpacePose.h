#pragma once
// Where a loaded space stands: position, rotation and a uniform scale.

#include <string>

#include "platform/engine/Math.h"

namespace korvan {

namespace engine {
class Transform;
}

struct SpacePose {
    SpacePose() = default;
    SpacePose(const Vector3& position, const Quaternion& rotation, float scale)
        : Position(position), Rotation(rotation), Scale(scale) {}
    // The world position and rotation, and the largest component of the local scale.
    explicit SpacePose(const engine::Transform& transform);

    Vector3 Position{0.0f};
    Quaternion Rotation{0.0f, 0.0f, 0.0f, 0.0f};
    float Scale = 1.0f;

    // "SpacePose(Position:(x, y, z), Rotation:(x, y, z, w), Scale:s)".
    std::string ToString() const;

    friend bool operator==(const SpacePose&, const SpacePose&) = default;
};

}  // namespace korvan
