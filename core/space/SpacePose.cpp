/*
 * Reduces a transform to a pose with one scale, and formats a pose as text.
 */
#include "core/space/SpacePose.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/engine/Transform.h"

namespace korvan {

// An uneven scale collapses to its largest component: (1, 2, 0.5) gives 2.
SpacePose::SpacePose(const engine::Transform& transform)
    : Position(transform.Position()),
      Rotation(transform.Rotation()),
      Scale(std::max({transform.LocalScale().x, transform.LocalScale().y, transform.LocalScale().z})) {}

std::string SpacePose::ToString() const {
    // Position is rounded, the scale is not: 1.234 prints as 1.23 or 1.234.
    return fmt::format("{0}(Position:({1:.2f}, {2:.2f}, {3:.2f}), Rotation:({4:.5f}, {5:.5f}, {6:.5f}, {7:.5f}), "
                       "Scale:{8})",
                       "SpacePose", Position.x, Position.y, Position.z, Rotation.x, Rotation.y, Rotation.z,
                       Rotation.w, Scale);
}

}  // namespace korvan
