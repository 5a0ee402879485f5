#pragma once
// Colliders: the collision shapes of a scene object, in its local frame.

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/render/Mesh.h"

namespace korvan::physics {

// Main-thread only. A trigger reports overlaps instead of blocking.
class Collider : public engine::Component {
public:
    bool IsTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger) { isTrigger_ = trigger; }

protected:
    Collider() = default;
    Collider(const Collider&) = default;

private:
    bool isTrigger_ = false;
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
// nothing.
class MeshCollider final : public engine::CopyableComponent<MeshCollider, Collider> {
public:
    std::shared_ptr<render::Mesh> sharedMesh;
    bool convex = false;
};

}  // namespace korvan::physics
