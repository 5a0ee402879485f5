#pragma once
// Colliders: the collision shapes of a scene object, in its local frame, and the contact reports
// the simulation raises on them.

#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/render/Mesh.h"

namespace korvan::physics {

class Collider;
class Rigidbody;

namespace detail {
class World;
struct ColliderSlot;
}  // namespace detail

// One point where two colliders touch, in world space. `normal` points from the other collider
// towards this one; `separation` is negative when they overlap.
struct ContactPoint {
    Vector3 point{0.0f};
    Vector3 normal{0.0f};
    float separation = 0.0f;
};

// A contact start as seen by one of the two colliders.
struct Collision {
    engine::Ref<Collider> collider;       // the collider that reports it
    engine::Ref<Collider> otherCollider;  // the one it touched
    std::vector<ContactPoint> contacts;
    Vector3 relativeVelocity{0.0f};  // the other body's velocity relative to this one's, m/s
};

// Main-thread only. A collider takes part in the simulation while it is enabled on an active
// object, from the next physics step on. Without a Rigidbody on its object or above it it is static
// (moved only by code); otherwise it is a part of the nearest such body. A trigger reports overlaps
// instead of blocking.
class Collider : public engine::Component {
public:
    ~Collider() override;

    bool IsTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger) { isTrigger_ = trigger; }

    // The world-space box around the shape at the object's current pose.
    Bounds GetBounds() const;
    // The body this collider moves with, or none for a static collider.
    engine::Ref<Rigidbody> AttachedRigidbody() const;

    // Raised once when this collider starts touching another (neither being a trigger), after the
    // physics step that found it; both colliders report, each as `collider`.
    engine::IEvent<const Collision&>& OnCollisionEnter();
    // Raised once when this collider starts overlapping another and one of them is a trigger; the
    // argument is the other collider.
    engine::IEvent<Collider&>& OnTriggerEnter();

protected:
    Collider();
    // The copy carries the settings, not the listeners.
    Collider(const Collider& other);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class detail::World;
    struct Events;

    bool isTrigger_ = false;
    std::unique_ptr<Events> events_;
    detail::ColliderSlot* slot_ = nullptr;  // while registered with the world
};

class BoxCollider final : public engine::CopyableComponent<BoxCollider, Collider> {
public:
    Vector3 center{0.0f};
    Vector3 size{1.0f};
};

class SphereCollider final : public engine::CopyableComponent<SphereCollider, Collider> {
public:
    Vector3 center{0.0f};
    float radius = 0.5f;
};

// A cylinder with half-spheres at its ends; `height` includes them. `direction` is the axis:
// 0 x, 1 y, 2 z.
class CapsuleCollider final : public engine::CopyableComponent<CapsuleCollider, Collider> {
public:
    Vector3 center{0.0f};
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;
};

// Collides with a mesh, or with its convex hull when `convex`. Without a mesh it collides with
// nothing. A moving (non-kinematic) body always uses the hull: triangle soups only stand still or
// are moved by code.
class MeshCollider final : public engine::CopyableComponent<MeshCollider, Collider> {
public:
    std::shared_ptr<render::Mesh> sharedMesh;
    bool convex = false;
};

}  // namespace korvan::physics
