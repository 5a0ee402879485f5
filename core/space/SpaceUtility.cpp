/*
 * Converts positions and rotations between a space's own coordinates and the world, and answers
 * questions about a space from its data. The conversions work purely on the given pose, and the
 * overloads with output parameters combine the position and rotation versions. The microphone and
 * networking answers both rest on HasAIAvatar.
 */
#include "core/space/SpaceUtility.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/data/AIAvatarSpotResponse.h"
#include "core/space/KorvanSpace.h"
#include "core/space/SpaceModel.h"
#include "platform/engine/Transform.h"

namespace korvan {

// Scales, turns, then moves: at position (10, 0, 0) with scale 2 and no turn, (1, 0, 0) becomes
// (12, 0, 0).
Vector3 SpaceUtility::LocalToWorld(const SpacePose& pose, const Vector3& localPosition) {
    return pose.Position + (pose.Rotation * localPosition) * pose.Scale;
}

Quaternion SpaceUtility::LocalToWorld(const SpacePose& pose, const Quaternion& localRotation) {
    // The order matters: the local rotation applies first, then the pose's. Scale plays no part.
    return pose.Rotation * localRotation;
}

void SpaceUtility::LocalToWorld(const SpacePose& pose, const engine::Transform& transform, Vector3& position,
                                Quaternion& rotation) {
    LocalToWorld(pose, transform.Position(), transform.Rotation(), position, rotation);
}

void SpaceUtility::LocalToWorld(const SpacePose& pose, const Vector3& localPosition, const Quaternion& localRotation,
                                Vector3& position, Quaternion& rotation) {
    position = LocalToWorld(pose, localPosition);
    rotation = LocalToWorld(pose, localRotation);
}

// Undoes LocalToWorld in reverse order: with the same pose, (12, 0, 0) becomes (2, 0, 0), then (1,
// 0, 0).
Vector3 SpaceUtility::WorldToLocal(const SpacePose& pose, const Vector3& worldPosition) {
    const Vector3 turned = glm::inverse(pose.Rotation) * (worldPosition - pose.Position);
    // A zero scale, or one so small that its reciprocal overflows, can't be undone; the result
    // then stays unscaled instead of turning infinite or NaN.
    if (pose.Scale == 0.0f || !std::isfinite(1.0f / pose.Scale)) return turned;
    return turned * (1.0f / pose.Scale);
}

Quaternion SpaceUtility::WorldToLocal(const SpacePose& pose, const Quaternion& worldRotation) {
    return glm::inverse(pose.Rotation) * worldRotation;
}

void SpaceUtility::WorldToLocal(const SpacePose& pose, const engine::Transform& transform, Vector3& position,
                                Quaternion& rotation) {
    WorldToLocal(pose, transform.Position(), transform.Rotation(), position, rotation);
}

void SpaceUtility::WorldToLocal(const SpacePose& pose, const Vector3& worldPosition, const Quaternion& worldRotation,
                                Vector3& position, Quaternion& rotation) {
    position = WorldToLocal(pose, worldPosition);
    rotation = WorldToLocal(pose, worldRotation);
}

namespace {

bool HasAIAvatar(const std::shared_ptr<SpaceResponse>& space) {
    if (!space) return false;
    return std::any_of(space->Spots.begin(), space->Spots.end(), [](const std::shared_ptr<SpotResponse>& spot) {
        // A null spot casts to null and so doesn't count.
        return dynamic_cast<const AIAvatarSpotResponse*>(spot.get()) != nullptr;
    });
}

std::shared_ptr<SpaceResponse> DataOf(const KorvanSpace& space) {
    const auto& model = space.GetSpaceModel();
    return model ? model->Data().Value() : nullptr;
}

}  // namespace

bool SpaceUtility::HasRequiredMicrophone(const std::shared_ptr<SpaceResponse>& space) { return HasAIAvatar(space); }
bool SpaceUtility::HasRequiredMicrophone(const KorvanSpace& space) { return HasAIAvatar(DataOf(space)); }
// Missing data contains no avatar, so a space that isn't loaded counts as supporting networking
// and needing no microphone.
bool SpaceUtility::IsNetworkingSupported(const std::shared_ptr<SpaceResponse>& space) { return !HasAIAvatar(space); }
bool SpaceUtility::IsNetworkingSupported(const KorvanSpace& space) { return !HasAIAvatar(DataOf(space)); }

SpacePose SpaceUtility::PoseOf(const SpaceModel& space) { return space.Pose().Value(); }

SpacePose SpaceUtility::PoseOf(const KorvanSpace& space) {
    const auto& model = space.GetSpaceModel();
    // There is no pose to fall back on here, so a missing model throws, whereas DataOf treats it
    // as missing data.
    if (!model) throw std::logic_error("the space object has no space model");
    return model->Pose().Value();
}

}  // namespace korvan
