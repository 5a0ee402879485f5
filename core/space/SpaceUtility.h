#pragma once
// Conversions between the world and a space's own frame, and two questions about a space's
// records. The frame is the space's pose: where it was placed, how it is turned and how large it
// is shown. Networking exchanges poses in space coordinates; scripts see space-local positions.

#include <memory>

#include "core/data/SpaceResponse.h"
#include "core/space/SpacePose.h"
#include "platform/engine/Math.h"

namespace korvan {

class SpaceModel;
class KorvanSpace;

namespace engine {
class Transform;
}

class SpaceUtility {
public:
    static Vector3 LocalToWorld(const SpacePose& pose, const Vector3& localPosition);
    static Quaternion LocalToWorld(const SpacePose& pose, const Quaternion& localRotation);
    // The transform's world position and rotation, taken as space-local values.
    static void LocalToWorld(const SpacePose& pose, const engine::Transform& transform, Vector3& position,
                             Quaternion& rotation);
    static void LocalToWorld(const SpacePose& pose, const Vector3& localPosition, const Quaternion& localRotation,
                             Vector3& position, Quaternion& rotation);

    // A pose of scale 0 shows every local point at the pose's position, so no local position can
    // be recovered from a world one: the offset is then turned back but left unscaled, which
    // keeps the result finite.
    static Vector3 WorldToLocal(const SpacePose& pose, const Vector3& worldPosition);
    static Quaternion WorldToLocal(const SpacePose& pose, const Quaternion& worldRotation);
    static void WorldToLocal(const SpacePose& pose, const engine::Transform& transform, Vector3& position,
                             Quaternion& rotation);
    static void WorldToLocal(const SpacePose& pose, const Vector3& worldPosition, const Quaternion& worldRotation,
                             Vector3& position, Quaternion& rotation);

    // The same with the model's current pose, and with the space object's model's current pose
    // (the object must have its model).
    template <typename TSpace, typename TValue>
    static TValue LocalToWorld(const TSpace& space, const TValue& value) {
        return LocalToWorld(PoseOf(space), value);
    }
    template <typename TSpace, typename TValue>
    static TValue WorldToLocal(const TSpace& space, const TValue& value) {
        return WorldToLocal(PoseOf(space), value);
    }
    template <typename TSpace>
    static void LocalToWorld(const TSpace& space, const engine::Transform& transform, Vector3& position,
                             Quaternion& rotation) {
        LocalToWorld(PoseOf(space), transform, position, rotation);
    }
    template <typename TSpace>
    static void LocalToWorld(const TSpace& space, const Vector3& localPosition, const Quaternion& localRotation,
                             Vector3& position, Quaternion& rotation) {
        LocalToWorld(PoseOf(space), localPosition, localRotation, position, rotation);
    }
    template <typename TSpace>
    static void WorldToLocal(const TSpace& space, const engine::Transform& transform, Vector3& position,
                             Quaternion& rotation) {
        WorldToLocal(PoseOf(space), transform, position, rotation);
    }
    template <typename TSpace>
    static void WorldToLocal(const TSpace& space, const Vector3& worldPosition, const Quaternion& worldRotation,
                             Vector3& position, Quaternion& rotation) {
        WorldToLocal(PoseOf(space), worldPosition, worldRotation, position, rotation);
    }

    // Whether any spot record is an AI avatar; a missing record needs no microphone.
    static bool HasRequiredMicrophone(const std::shared_ptr<SpaceResponse>& space);
    static bool HasRequiredMicrophone(const KorvanSpace& space);
    // False when any spot record is an AI avatar; true for a missing record.
    static bool IsNetworkingSupported(const std::shared_ptr<SpaceResponse>& space);
    static bool IsNetworkingSupported(const KorvanSpace& space);

    static SpacePose PoseOf(const SpacePose& pose) { return pose; }
    static SpacePose PoseOf(const SpaceModel& space);
    static SpacePose PoseOf(const KorvanSpace& space);
};

}  // namespace korvan
