#pragma once
// The script object of one spot: its name, id and kind, its pose relative to the space, its
// visibility, scripted movement (SpotTweens.h), attachment to other spots, the camera or an
// interactor, facing the camera and pausing. Made by the Space module, one per spot; ends with
// it. Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "blocks/BlocksAction.h"
#include "blocks/api/BlocksAPIBaseModule.h"
#include "blocks/api/VelocityTracker.h"
#include "platform/engine/Math.h"
#include "platform/engine/Transform.h"

namespace korvan {
class ISpotModel;
class IPlayerCamera;
}  // namespace korvan
namespace korvan::physics {
class Rigidbody;
}

namespace korvan::blocks {

class SpaceModule;
class SpotMaterial;
class SpotMaterialData;
enum class AttachType : int;

enum class AttachedToType : int { None = 0, Spot = 1, Camera = 2, Interactor = 3 };

// What the Interaction module hands scripts as an interactor (a hand or a pointer).
class IBlocksInteractor {
public:
    virtual ~IBlocksInteractor() = default;
    virtual engine::Ref<engine::Transform> interactorTransform() const = 0;
};

class BlocksSpot : public BlocksAPIBaseObject, public std::enable_shared_from_this<BlocksSpot> {
public:
    // Registers with the module's lookup and asks it for the spot's physics, animation and
    // interaction objects; then subscribes to resets and pose synchronisation and resets the pose.
    BlocksSpot(SpaceModule& module, std::shared_ptr<ISpotModel> spotModel);
    ~BlocksSpot() override;

    std::vector<std::pair<std::string, HostFunction>> Members() override;
    std::vector<Property> Properties() override;
    // "Spot 'NAME': id: ID, position: (x, y, z), rotationEuler: (x, y, z)"
    std::string ToString() override;

    const std::string& name() const { return name_; }
    // 36 lower-case hexadecimal digits with hyphens.
    const std::string& id() const { return id_; }
    // The spot model's class name, "SpotModel" at its end replaced by "Spot".
    std::string type() const;
    ISpotModel& spotModel() const { return *spotModel_; }
    SpaceModule& space() const;
    // The spot's scene transform; none while the spot has no scene object.
    engine::Transform* transform() const;
    physics::Rigidbody* rigidbody() const;

    // Local to the space's root object; zero (identity) without a scene object.
    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 scale() const;
    // Script writes: end the matching tween (and for position the attachment), then UpdateX.
    void SetPosition(const Vector3& position);
    void SetRotation(const Quaternion& rotation);
    void SetScale(const Vector3& scale);
    // Each: when the value differs, cancels the spot's synchronisation of it, then sets it.
    void UpdatePosition(const Vector3& position);
    void UpdateRotation(const Quaternion& rotation);
    void UpdateScale(const Vector3& scale);

    // The record's position and rotation, its scale, no tweens, no facing, detached, not paused,
    // and the materials as before any script change. `handMaterialState`: the spot's material
    // state hears of the reset (a script's reset; the spot's own reset clears the state itself).
    void Reset(bool handMaterialState = false);

    // The ledger all material objects of this spot share; made at the first call.
    const std::shared_ptr<SpotMaterialData>& materialData();
    // A new material object of the spot, selecting everything; none without materials.
    std::shared_ptr<SpotMaterial> NewMaterial();
    void Stop();
    // End the tween of that kind without completing it; a moving body of the spot stops.
    void StopMove();
    void StopRotate();
    void StopResize();
    bool isMoving() const;
    bool isRotating() const;
    bool isResizing() const;
    std::string movementId() const { return id_ + "_movement"; }
    std::string rotationId() const { return id_ + "_rotation"; }
    std::string resizeId() const { return id_ + "_resize"; }

    void Show();
    void Hide();
    bool isVisible() const;

    void FacingCameraStart(bool allAxis = false);
    void FacingCameraStop();
    bool isAlwaysFacingCamera() const { return facingCamera_ != nullptr; }

    bool isPausing() const { return isPausing_; }
    void SetPausing(bool pausing);
    void Pause() { SetPausing(true); }
    void Resume() { SetPausing(false); }

    // Attachment: follow a spot (or a named part of it), the camera or an interactor's transform.
    void AttachTo(BlocksSpot* target, const std::string& meshName = {});
    void AttachToCamera(AttachType type);
    void AttachToInteractor(const engine::Ref<engine::Transform>& interactor, AttachType type);
    void Detach(bool keepVelocity = false, bool keepAngularVelocity = false);
    BlocksSpot* attachedTo() const { return followSpot_.lock().get(); }
    AttachedToType attachedToType() const { return attachedToType_; }
    bool IsAttachedToInteractor(const engine::Transform* interactor) const;
    // Whether this spot or one it follows, up the chain, faces the camera.
    bool IsFacingCameraInChain() const;

    BlocksEngineAction<ScriptValue>& onCollisionEvent() { return onCollision_; }
    bool enableCollisionEvents() const { return enableCollisionEvents_; }
    const std::shared_ptr<IBlocksAPIObject>& physics() const { return physics_; }
    const std::shared_ptr<IBlocksAPIObject>& animation() const { return animation_; }
    const std::shared_ptr<IBlocksAPIObject>& interaction() const { return interaction_; }

    // Switches the spot's physics off, as script writes of its pose and tweens do.
    void DisablePhysics();

    // Run after every reset that the controller's Reset command triggers.
    std::vector<std::function<void()>> OnPostReset;

    void Dispose() override;

private:
    void AttachToTransform(const engine::Ref<engine::Transform>& leader, AttachType type);
    void FollowLeader(engine::Transform& leader, AttachType type, const Vector3& offset, const Quaternion& initial,
                      const Quaternion& inverseLeaderAtAttach);
    void StopVelocities(bool linear, bool angular);

    std::shared_ptr<ISpotModel> spotModel_;
    IPlayerCamera* playerCamera_ = nullptr;
    std::string name_;
    std::string id_;
    BlocksEngineAction<ScriptValue> onCollision_;
    bool isPausing_ = false;
    DisposablePtr facingCamera_;
    std::weak_ptr<BlocksSpot> followSpot_;
    engine::Ref<engine::Transform> followTransform_;
    AttachedToType attachedToType_ = AttachedToType::None;
    VelocityTracker velocityTracker_;
    bool enableCollisionEvents_ = false;
    std::shared_ptr<IBlocksAPIObject> physics_, animation_, interaction_;
    std::shared_ptr<SpotMaterialData> materialData_;
    CompositeDisposable subscriptions_;
    bool disposed_ = false;
};

}  // namespace korvan::blocks
