#pragma once
// The Physics module: `Physics` with its invisible `floor`, and a spot's `physics` (SpotPhysics):
// rigid-body physics switched on and off per spot, gravity, mass, drag, velocities and impulses.
// Contact and trigger reports between spots and with the floor become the `Collision` event and
// the spots' onCollision handlers, a pair of scene objects at most once per 0.25 s; spots moved by
// script with physics off report their overlaps as kinematic collisions. One per module set of a
// space, shared by all its engines; main thread only.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "blocks/BlocksEngine.h"
#include "blocks/api/BlocksAPIBaseModule.h"
#include "blocks/api/documentation/Documentation.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/physics/Colliders.h"
#include "platform/physics/Rigidbody.h"

namespace korvan {
class ISpotModel;
}

namespace korvan::blocks {

class BlocksSpot;
class PhysicsModule;
class SpaceModule;

// Put on a spot's root object: hears the contact and trigger starts of the spot's colliders and
// keeps the settings the object's own body had when the component was first added. It stays on
// the object when the module goes, so a later module keeps those settings.
class CollisionHandler final : public engine::Component {
public:
    std::optional<physics::RigidbodySettings> initialRigidBodySettings;

    // Points the reports at `module` for `spot` and listens to `colliders` (replacing earlier ones).
    void Bind(PhysicsModule* module, ISpotModel* spot);
    void Listen(const std::vector<engine::Ref<physics::Collider>>& colliders);
    void Unbind();

protected:
    void OnDestroy() override { Unbind(); }

private:
    PhysicsModule* module_ = nullptr;
    ISpotModel* spot_ = nullptr;
    std::vector<DisposablePtr> listeners_;
};

// The floor plane: a box collider 1000 x 100 x 1000 whose top lies level with its object's origin.
class Floor final : public BlocksAPIBaseObject {
public:
    static constexpr const char* kObjectName = "__floor";
    Floor(BlocksAPIBaseModule& module, engine::Ref<engine::GameObject> floorObject)
        : BlocksAPIBaseObject(module), floorObject_(std::move(floorObject)) {}
    std::vector<std::pair<std::string, HostFunction>> Members() override { return {}; }
    std::vector<Property> Properties() override;
    std::string ToString() override { return "Floor"; }

    bool enabled() const;
    void SetEnabled(bool enabled);
    bool enableCollisionEvents() const { return enableCollisionEvents_; }
    void SetEnableCollisionEvents(bool enable) { enableCollisionEvents_ = enable; }
    const engine::Ref<engine::GameObject>& floorObject() const { return floorObject_; }

private:
    bool enableCollisionEvents_ = false;
    engine::Ref<engine::GameObject> floorObject_;
};

class SpotPhysics final : public BlocksAPIBaseObject {
public:
    SpotPhysics(PhysicsModule& module, BlocksSpot& spot, ISpotModel& spotModel);
    std::vector<std::pair<std::string, HostFunction>> Members() override;
    std::vector<Property> Properties() override;
    std::string ToString() override { return "SpotPhysics"; }

    // Switching: stores the value and stops the spot's tweens and its facing of the camera; the
    // body follows in the next physics steps. The current value changes nothing.
    bool enabled() const { return isEnabled_; }
    void SetEnabled(bool enabled);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool useGravity);
    bool collisions() const { return collisions_; }
    void SetCollisions(bool collisions);
    float mass() const { return mass_; }
    void SetMass(float mass);
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float angularDrag);
    // The driven body's value, else the stored one. Setting applies at the next physics step.
    Vector3 velocity() const;
    void SetVelocity(const Vector3& velocity);
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& angularVelocity);
    // At the next physics step, on the driven body only.
    void AddForce(const Vector3& force);
    void AddTorque(const Vector3& torque);

    // The spot was moved by script (or a synchronised pose started driving it).
    void RegisterMovement();
    // Once per physics step.
    void Step();
    // Physics off, then the handler's stored settings written back or every body removed.
    void Dispose() override;

    BlocksSpot& spot() const { return *spot_; }
    ISpotModel& spotModel() const { return *spotModel_; }
    physics::Rigidbody* rigidBody() const { return rigidBody_.Get(); }

private:
    friend class PhysicsModule;
    PhysicsModule& physicsModule() const;
    void RemoveOrRestoreRigidBody(const std::optional<physics::RigidbodySettings>& settings, bool forceDestroy);
    void SetupRigidBody(bool isKinematic);
    void CreateColliders();
    engine::GameObject* root() const;

    engine::Ref<physics::Rigidbody> rigidBody_;
    engine::Ref<CollisionHandler> collisionHandler_;
    bool isEnabled_ = false;
    BlocksSpot* spot_;
    ISpotModel* spotModel_;
    bool useGravity_ = true;
    bool collisions_ = true;
    float mass_ = 1.0f;
    Vector3 velocity_{0.0f};
    float drag_ = 0.0f;
    Vector3 angularVelocity_{0.0f};
    float angularDrag_ = 0.0f;
    double lastTimeMoved_ = 0.0;
    std::optional<physics::RigidbodySettings> initialRigidBodySettingsOnDisable_;
    bool disposed_ = false;
};

class PhysicsAPI final : public BlocksAPIBaseObject {
public:
    PhysicsAPI(PhysicsModule& module);
    std::vector<std::pair<std::string, HostFunction>> Members() override { return {}; }
    std::vector<Property> Properties() override;
    std::string ToString() override { return "Physics"; }

private:
    PhysicsModule* physics_;
};

class PhysicsModule final : public BlocksAPIBaseModule {
public:
    static constexpr double kCollisionRepeatSeconds = 0.25;
    // After this long without a script move, a body whose physics was switched off rests.
    static constexpr double kSettleSeconds = 2.0;

    explicit PhysicsModule(IBlocksController& controller);
    ~PhysicsModule() override;
    static docs::BDModule GetDocumentation();
    std::vector<Mapping> Register() override;
    void Dispose() override;

    // None for a code spot.
    std::shared_ptr<SpotPhysics> CreateSpotPhysics(SpaceModule& space, BlocksSpot& spot, ISpotModel& spotModel);
    // Collects the spot's box, mesh, sphere and capsule colliders (inactive ones too) and their box.
    void CacheAllColliders(BlocksSpot& spot);
    BlocksSpot* GetBlocksSpotFromCollider(const physics::Collider& collider) const;
    std::vector<engine::Ref<physics::Collider>> GetColliders(const BlocksSpot& spot) const;
    // The union of the world boxes of the spot's cached colliders, at their poses now; a spot
    // without colliders has an empty box at the origin.
    Bounds CurrentBounds(const BlocksSpot& spot) const;
    // The box recorded at the last caching.
    Bounds CachedBounds(const BlocksSpot& spot) const;

    void HandleCollision(ISpotModel& spotModel, const physics::Collision& collision);
    void HandleTrigger(ISpotModel& spotModel, physics::Collider& collider);
    void RegisterMovement(SpotPhysics& physics, BlocksSpot& spot, ISpotModel& spotModel);
    void UnregisterMovement(SpotPhysics& physics);
    bool IsMoving(const SpotPhysics& physics) const;

    Floor& floor() const { return *floor_; }
    const std::shared_ptr<Floor>& floorObject() const { return floor_; }
    SpaceModule* spaceModule() const { return spaceModule_; }
    // Called by the host when a script moved a spot.
    void OnSpotMoved(BlocksSpot& spot);

private:
    friend class SpotPhysics;
    using ObjectPair = std::pair<int, int>;  // instance ids of two scene objects; 0: none

    void CreateFloor();
    void CleanupObsoleteCollisions();
    void ProcessKinematicCollisionEvents();
    void HandleKinematicCollision(ISpotModel& spotModel, BlocksSpot& other, ISpotModel& otherModel);
    void HandleFloorCollision(bool isTrigger, ISpotModel& spotModel, engine::GameObject* object);
    bool CollisionAlreadyFired(BlocksSpot* spot, BlocksSpot* otherSpot, int a, int b);
    bool IsActiveKinematicPair(const BlocksSpot* a, const BlocksSpot* b) const;
    void RunCollisionEvent(ISpotModel& spotModel, const CollisionData& data);
    void InvokeLocalCollisionEvents(ISpotModel& spotModel, BlocksSpot* otherSpot, const CollisionData& data);
    BlocksSpot* SpotOf(ISpotModel& spotModel) const;
    SpotPhysics* PhysicsOf(const BlocksSpot& spot) const;
    double Now() const;

    struct CachedColliders {
        std::vector<engine::Ref<physics::Collider>> colliders;
        Bounds bounds;
    };
    struct MovingSpot {
        SpotPhysics* physics;
        BlocksSpot* spot;
        ISpotModel* spotModel;
    };

    std::shared_ptr<PhysicsAPI> physicsAPIInstance_;
    std::shared_ptr<Floor> floor_;
    SpaceModule* spaceModule_ = nullptr;
    std::unordered_map<int, BlocksSpot*> colliderReverseLookup_;  // scene object id -> spot
    std::unordered_map<const BlocksSpot*, CachedColliders> colliderLookup_;
    std::map<ObjectPair, double> collisionHistory_;  // -> time it was made or last reset
    std::unordered_map<const BlocksSpot*, SpotPhysics*> spotPhysics_;
    std::vector<MovingSpot> movingObjects_;  // insertion order
    std::vector<std::pair<BlocksSpot*, BlocksSpot*>> activeKinematicCollisions_;
};

}  // namespace korvan::blocks
