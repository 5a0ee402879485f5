// The simulation behind colliders and rigid bodies: one Bullet world per running engine, created
// with the first collider or body and dropped with the last one.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Colliders.h"
#include "platform/physics/Rigidbody.h"

namespace korvan::physics {

// Runs the physics behind colliders and rigid bodies and raises their contact events. Enabling a
// component gives it a slot in the world; the slot holds its Bullet objects and the pose and
// settings they were last given. Each step copies engine state into Bullet, rebuilding the shapes
// and bodies that changed, advances the simulation, writes poses back to the transforms and then
// reports new contacts. Component calls made before a body's first step are kept as pending
// values. Bullet holds raw pointers to shapes and slots, so an object leaves its world before what
// it points at is freed.
struct Collider::Events {
    engine::Event<const Collision&> collisionEnter;
    engine::Event<Collider&> triggerEnter;
};

namespace detail {
namespace {

btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
// btQuaternion takes x, y, z, w, while the engine's Quaternion constructor takes w first; the
// conversion below reorders the parts for that reason.
btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }

// What a collider's shape was built from; a change rebuilds it at the next step.
struct ShapeKey {
    // -1 matches ShapeKind::None; the other kinds count up from 0.
    int kind = -1;
    float values[6] = {};
    // The mesh is compared by address together with its vertex and index counts, so a mesh that is
    // filled after the collider was registered is noticed.
    const render::Mesh* mesh = nullptr;
    size_t vertexCount = 0;
    size_t indexCount = 0;
    bool hull = false;
    Vector3 scale{1.0f};
    // The lossy scale of a turning object wobbles in its last bits; only a real change counts.
    bool operator==(const ShapeKey& other) const {
        // The tolerance is 0.0001 for scales up to 1 and grows with larger ones: 1 and 1.00005
        // count as equal, 1 and 1.001 do not, and at 50 a difference of up to 0.005 passes. Sync
        // keeps the key of the last build rather than of the last step, so a slow drift adds up
        // and is noticed in the end.
        auto near = [](float a, float b) { return std::fabs(a - b) <= 1e-4f * std::max(1.0f, std::fabs(a)); };
        return kind == other.kind && std::equal(std::begin(values), std::end(values), std::begin(other.values)) &&
               mesh == other.mesh && vertexCount == other.vertexCount && indexCount == other.indexCount &&
               hull == other.hull && near(scale.x, other.scale.x) && near(scale.y, other.scale.y) &&
               near(scale.z, other.scale.z);
    }
};

// The Bullet shape of one collider, scaled, with its offset in the object's frame.
struct BuiltShape {
    std::unique_ptr<btCollisionShape> shape;  // null: the collider touches nothing
    // The triangle shape reads its vertices from here instead of copying them, so both must be
    // kept together.
    std::unique_ptr<btTriangleMesh> triangles;
    // The collider's centre times the signed scale, in the object's axes. Bullet shapes are
    // centred on their own origin, so whoever places the shape adds this offset to the pose.
    btVector3 offset{0, 0, 0};
};

Vector3 Abs(const Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// The pose of `part` in the frame of `body` (positions in world units).
btTransform LocalPose(const engine::Transform& body, const engine::Transform& part) {
    // Undoing the body's rotation turns the world difference into the body's axes without touching
    // scale. With the body at (10, 0, 0) turned 90 degrees about y and the part at (10, 0, -1),
    // the result is (1, 0, 0).
    const btQuaternion inverse = ToBt(body.Rotation()).inverse();
    return btTransform(inverse * ToBt(part.Rotation()), quatRotate(inverse, ToBt(part.Position() - body.Position())));
}

// Within the float noise of poses read back from a moving hierarchy.
bool NearlySame(const btTransform& a, const btTransform& b) {
    // The squared distance limit of 1e-8 is a tenth of a millimetre. The dot product is taken
    // without its sign because q and -q are the same rotation; its limit allows about 0.16
    // degrees.
    return (a.getOrigin() - b.getOrigin()).length2() < 1e-8f &&
           std::fabs(std::fabs(a.getRotation().dot(b.getRotation())) - 1.0f) < 1e-6f;
}

// The shape a collider is of: found once, when it registers, rather than at every step.
enum class ShapeKind { None = -1, Box, Sphere, Capsule, Mesh };

// The concrete collider classes are final, so at most one of these casts succeeds and their order
// does not matter. A kind of None gets no shape from BuildShape and touches nothing.
ShapeKind KindOf(const Collider& collider) {
    if (dynamic_cast<const BoxCollider*>(&collider)) return ShapeKind::Box;
    if (dynamic_cast<const SphereCollider*>(&collider)) return ShapeKind::Sphere;
    if (dynamic_cast<const CapsuleCollider*>(&collider)) return ShapeKind::Capsule;
    if (dynamic_cast<const MeshCollider*>(&collider)) return ShapeKind::Mesh;
    return ShapeKind::None;
}

// Gathers all that BuildShape reads, so that Sync can tell by comparing keys whether a shape is
// out of date. A new input to BuildShape has to be added here too, or changing it would leave the
// old shape in use.
ShapeKey KeyOf(const Collider& collider, ShapeKind kind, const Vector3& scale, bool hullOnly) {
    ShapeKey key;
    // Fills the values from the front; those a kind does not use stay 0. Box and capsule use all
    // six, so a longer list needs a larger array.
    auto put = [&key](std::initializer_list<float> values) {
        int i = 0;
        for (float v : values) key.values[i++] = v;
    };
    key.kind = static_cast<int>(kind);
    switch (kind) {
        case ShapeKind::Box: {
            const auto& box = static_cast<const BoxCollider&>(collider);
            put({box.center.x, box.center.y, box.center.z, box.size.x, box.size.y, box.size.z});
            break;
        }
        case ShapeKind::Sphere: {
            const auto& sphere = static_cast<const SphereCollider&>(collider);
            put({sphere.center.x, sphere.center.y, sphere.center.z, sphere.radius});
            break;
        }
        case ShapeKind::Capsule: {
            const auto& capsule = static_cast<const CapsuleCollider&>(collider);
            put({capsule.center.x, capsule.center.y, capsule.center.z, capsule.radius, capsule.height,
                 static_cast<float>(capsule.direction)});
            break;
        }
        case ShapeKind::Mesh: {
            const auto& mesh = static_cast<const MeshCollider&>(collider);
            key.mesh = mesh.sharedMesh.get();
            if (key.mesh) {
                key.vertexCount = key.mesh->Vertices().size();
                for (int i = 0; i < key.mesh->SubMeshCount(); ++i) key.indexCount += key.mesh->GetTriangles(i).size();
            }
            // Switching a body between kinematic and simulated changes hullOnly, and through this
            // flag its mesh parts are rebuilt as triangles or as a hull.
            key.hull = mesh.convex || hullOnly;
            break;
        }
        case ShapeKind::None:
            break;
    }
    key.scale = scale;
    return key;
}

// The world scale of a transform; that of a root is its own scale, exactly.
Vector3 ScaleOf(const engine::Transform& transform) {
    return transform.Parent() ? transform.LossyScale() : transform.LocalScale();
}

// Bakes the scale into the shape itself instead of setting it on the Bullet object. Sizes use the
// absolute scale, since a mirrored object has no negative extent, while offsets and vertices keep
// the sign. Returns an empty shape for a mesh collider with nothing to collide with.
BuiltShape BuildShape(const Collider& collider, const Vector3& lossyScale, bool hullOnly) {
    const Vector3 s = Abs(lossyScale);
    BuiltShape built;
    if (auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
        // Bullet takes half extents. Size (2, 1, 1) under scale (-3, 1, 1) gives (3, 0.5, 0.5),
        // and a centre of (1, 0, 0) lands at (-3, 0, 0).
        built.shape = std::make_unique<btBoxShape>(ToBt(Abs(box->size) * s * 0.5f));
        built.offset = ToBt(box->center * lossyScale);
    } else if (auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
        // A sphere cannot be stretched, so the largest axis wins: radius 0.5 under scale (1, 2, 3)
        // becomes 1.5.
        float r = std::fabs(sphere->radius) * std::max({s.x, s.y, s.z});
        built.shape = std::make_unique<btSphereShape>(r);
        built.offset = ToBt(sphere->center * lossyScale);
    } else if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
        // An axis outside 0 to 2 is clamped, as it indexes the scale below.
        int axis = std::clamp(capsule->direction, 0, 2);
        float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
        float r = std::fabs(capsule->radius) * across;
        // Bullet's capsule height leaves out the two half-spheres. Radius 0.5 and height 2 along y
        // under scale (1, 3, 1) give r = 0.5 and a cylinder of 6 - 1 = 5. A height below two radii
        // gives 0, which is a plain sphere.
        float cylinder = std::max(0.0f, std::fabs(capsule->height) * s[axis] - 2.0f * r);
        if (axis == 0) built.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
        else if (axis == 1) built.shape = std::make_unique<btCapsuleShape>(r, cylinder);
        else built.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
        built.offset = ToBt(capsule->center * lossyScale);
    } else if (auto* meshCollider = dynamic_cast<const MeshCollider*>(&collider)) {
        const render::Mesh* mesh = meshCollider->sharedMesh.get();
        if (!mesh || mesh->Vertices().empty()) return built;
        const auto& vertices = mesh->Vertices();
        if (meshCollider->convex || hullOnly) {
            auto hull = std::make_unique<btConvexHullShape>();
            // Passing false puts off the bounding box update, which would otherwise run over the
            // points again for each one added; recalcLocalAabb does it once at the end.
            for (const auto& v : vertices) hull->addPoint(ToBt(v * lossyScale), false);
            hull->recalcLocalAabb();
            hull->optimizeConvexHull();
            built.shape = std::move(hull);
        } else {
            auto indices = mesh->Triangles();
            if (indices.empty()) return built;
            built.triangles = std::make_unique<btTriangleMesh>();
            // An incomplete triangle at the end is left out: 7 indices make 2 triangles.
            for (size_t i = 0; i + 2 < indices.size(); i += 3)
                built.triangles->addTriangle(ToBt(vertices[indices[i]] * lossyScale),
                                             ToBt(vertices[indices[i + 1]] * lossyScale),
                                             ToBt(vertices[indices[i + 2]] * lossyScale));
            built.shape = std::make_unique<btBvhTriangleMeshShape>(built.triangles.get(), true);
        }
    }
    return built;
}

}  // namespace

struct BodySlot;

// What the world keeps for a registered collider.
struct ColliderSlot {
    Collider* collider = nullptr;
    engine::Transform* transform = nullptr;  // its object's, which lives as long as the collider
    ShapeKind kind = ShapeKind::None;
    BodySlot* owner = nullptr;  // the body it is a part of in the simulation
    // The body of its object's registered Rigidbody, which it is a part of from the next step;
    // looked up again at the next step once a body comes or goes on its object.
    BodySlot* wanted = nullptr;
    bool wantedKnown = false;
    bool trigger = false;  // as last seen by a step
    ShapeKey key;
    BuiltShape built;
    // Set by the first build even when it gives no shape, so that a collider with nothing to
    // collide with is not built again at every step.
    bool built_ = false;
    std::unique_ptr<btCollisionObject> object;  // for a static collider
    // The engine pose last given to the static object, compared exactly in Sync, so an unmoved
    // collider costs no Bullet call.
    btVector3 lastPosition{0, 0, 0};
    btQuaternion lastRotation{0, 0, 0, 1};
    // A part on an object below its body's: its pose in the body's frame, as the compound has it.
    btTransform local = btTransform::getIdentity();
};

// What the world keeps for a registered body.
// The settings a step reads, copied from the Rigidbody whenever they are set, so that a step
// needs no look at the component itself.
struct StepSettings {
    bool kinematic = false;
    float drag = 0, angularDrag = 0, maxAngularVelocity = 0;
    Vector3 centerOfMass{0.0f};

    explicit StepSettings(const RigidbodySettings& settings = {})
        : kinematic(settings.isKinematic), drag(settings.drag), angularDrag(settings.angularDrag),
          maxAngularVelocity(settings.maxAngularVelocity), centerOfMass(settings.centerOfMass) {}
};

struct BodySlot {
    Rigidbody* rigidbody = nullptr;
    engine::Transform* transform = nullptr;  // its object's, which lives as long as the body
    StepSettings settings;
    std::vector<ColliderSlot*> colliders;  // the parts of its shape, in compound child order
    // Holds plain pointers to the shapes of its parts, so the body has to leave the world before
    // any of those shapes is replaced or freed.
    std::unique_ptr<btCompoundShape> compound;
    // Survives a rebuild and a removal from the world, and carries the body's velocity across
    // both. Null until the first step after registration.
    std::unique_ptr<btRigidBody> body;
    // Asks Sync to run RebuildBody before the next simulation step.
    bool dirty = true;
    bool inWorld = false;
    bool hasShape = false;
    Vector3 lastPosition{0.0f};  // the engine pose this body last wrote or read
    Quaternion lastRotation = QuaternionIdentity;
    // What the velocity getters return, and what the body starts with, while there is no Bullet
    // body yet.
    Vector3 pendingVelocity{0.0f};
    Vector3 pendingAngularVelocity{0.0f};
};

// A part below its body's object moves with it; moving within it reshapes the body. Kept out of
// the step's loop over every collider, where most parts sit on their body's own object.
__attribute__((noinline)) void TrackPartPose(ColliderSlot& part, BodySlot& owner) {
    const btTransform local = LocalPose(*owner.transform, *part.transform);
    if (NearlySame(local, part.local)) return;
    part.local = local;
    owner.dirty = true;
}

// A pair of colliders that started touching in the last step, to be reported.
struct Start {
    uint64_t pair = 0;
    engine::Ref<Collider> a, b;
    std::vector<ContactPoint> contacts;  // as seen by a
    Vector3 velocityA{0.0f}, velocityB{0.0f};
    bool trigger = false;
};

// Owns the Bullet objects. Main-thread only; every step runs in the physics phase.
class World {
public:
    static World& Get();
    // Gives null when there is no world. Teardown uses this rather than Get, so that removing a
    // component cannot create a world.
    static World* Find() { return instance_.get(); }

    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Add(Rigidbody& rigidbody);
    void Remove(Rigidbody& rigidbody);
    void MarkDirty(BodySlot& slot) { slot.dirty = true; }

    ~World();

private:
    World();
    static void StepCurrent();
    void Step(double dt);
    void Sync(double dt);
    void RebuildBody(BodySlot& slot);
    void ReadBack();
    void Report();
    void DropIfEmpty();
    static Rigidbody* OwnerOf(const Collider& collider);
    // Where the centre of mass sits from the object's origin, scaled, in the object's axes.
    static btVector3 CenterOfMassOffset(const BodySlot& slot);

    static inline std::unique_ptr<World> instance_;

    // Each of these Bullet objects keeps pointers to ones declared above it, so the order matters:
    // world_ is built last and destroyed first among them.
    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_{&configuration_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &configuration_};
    btSphereShape pointShape_{0.01f};  // for bodies without colliders; they touch nothing

    std::vector<std::unique_ptr<ColliderSlot>> colliders_;  // registration order
    std::vector<std::unique_ptr<BodySlot>> bodies_;
    // Pairs of collider instance ids (lower first) that touched at the last step, sorted; the
    // scratch of the step being reported. Both keep their room from step to step.
    std::vector<uint64_t> touching_, pairs_;
    std::vector<Start> starts_;
    DisposablePtr hook_;
    bool stepping_ = false;
};

// Called when a component is enabled. Creating the world also hooks it to the engine's physics
// step.
World& World::Get() {
    if (!instance_) instance_.reset(new World());
    return *instance_;
}

World::World() {
    world_.setGravity(btVector3(0, -9.81f, 0));
    hook_ = engine::Runtime::Current().OnPhysicsStep([] { StepCurrent(); });
}

// The slots are destroyed before world_, being declared after it, so their objects are taken out
// first; otherwise world_ would be left pointing at freed ones.
World::~World() {
    if (hook_) hook_->Dispose();
    for (auto& slot : colliders_)
        if (slot->object) world_.removeCollisionObject(slot->object.get());
    for (auto& slot : bodies_)
        if (slot->inWorld) world_.removeRigidBody(slot->body.get());
}

// Static, and it looks the instance up again, because a world may be gone by the time the hook
// runs. The drop follows the step, since removals during it leave the world in place.
void World::StepCurrent() {
    if (!instance_) return;
    instance_->Step(engine::Runtime::Current().FixedDeltaTime());
    instance_->DropIfEmpty();
}

// Destroys the object it is called on, so it has to be the last thing a member function does.
void World::DropIfEmpty() {
    if (!stepping_ && colliders_.empty() && bodies_.empty()) instance_.reset();
}

// Looks at just the one Rigidbody that the search finds: if that one is not registered, the
// collider is treated as static, without searching further up.
Rigidbody* World::OwnerOf(const Collider& collider) {
    auto body = collider.GetGameObject().GetComponentInParent<Rigidbody>();
    return body && body->slot_ ? body.Get() : nullptr;
}

// Bullet places a body by its centre of mass and the engine by the object's origin. Poses going
// into Bullet add this offset, turned by the rotation, and ReadBack subtracts it. With a centre of
// (0, 1, 0) and scale 2 it is (0, 2, 0).
btVector3 World::CenterOfMassOffset(const BodySlot& slot) {
    const Vector3& center = slot.settings.centerOfMass;
    if (center == Vector3(0.0f)) return btVector3(0, 0, 0);
    return ToBt(center * ScaleOf(*slot.transform));
}

// Only registers the collider. Its shape, its owner and its Bullet object come from the next Sync,
// so settings made right after enabling still count.
void World::Add(Collider& collider) {
    auto slot = std::make_unique<ColliderSlot>();
    slot->collider = &collider;
    slot->transform = &collider.GetTransform();
    slot->kind = KindOf(collider);
    collider.slot_ = slot.get();
    colliders_.push_back(std::move(slot));
}

// Reached from OnDisable as well as from the destructor; the second call finds no slot and
// returns. The static object and the owning body leave the Bullet world before the slot, which
// owns the shape, is erased.
void World::Remove(Collider& collider) {
    ColliderSlot* slot = collider.slot_;
    if (!slot) return;
    collider.slot_ = nullptr;
    if (slot->object) world_.removeCollisionObject(slot->object.get());
    if (slot->owner) {
        std::erase(slot->owner->colliders, slot);
        slot->owner->dirty = true;
        // The compound still points at this shape until the body is rebuilt; take it out now.
        if (slot->owner->inWorld) {
            world_.removeRigidBody(slot->owner->body.get());
            slot->owner->inWorld = false;
        }
    }
    std::erase_if(colliders_, [slot](const auto& s) { return s.get() == slot; });
    DropIfEmpty();
}

// The velocity kept in the settings becomes the starting velocity, so a body that was disabled
// goes on with the motion that Remove saved.
void World::Add(Rigidbody& rigidbody) {
    auto slot = std::make_unique<BodySlot>();
    slot->rigidbody = &rigidbody;
    slot->transform = &rigidbody.GetTransform();
    slot->settings = StepSettings(rigidbody.settings_);
    slot->pendingVelocity = rigidbody.settings_.velocity;
    slot->pendingAngularVelocity = rigidbody.settings_.angularVelocity;
    rigidbody.slot_ = slot.get();
    bodies_.push_back(std::move(slot));
    // The search includes inactive objects, and colliders without a slot are passed over; they
    // look up their body at the first Sync after they register.
    for (const auto& collider : rigidbody.GetGameObject().GetComponentsInChildren<Collider>(true))
        if (collider->slot_) collider->slot_->wantedKnown = false;
}

void World::Remove(Rigidbody& rigidbody) {
    BodySlot* slot = rigidbody.slot_;
    if (!slot) return;
    // From here on the getters answer from the settings, so the simulated velocity is saved there.
    // Without a Bullet body the settings are already current, as the setters write them too.
    if (slot->body) {
        rigidbody.settings_.velocity = FromBt(slot->body->getLinearVelocity());
        rigidbody.settings_.angularVelocity = FromBt(slot->body->getAngularVelocity());
    }
    rigidbody.slot_ = nullptr;
    if (slot->inWorld) world_.removeRigidBody(slot->body.get());
    // The parts keep their built shapes; Sync then finds no owner and no object for them and gives
    // each one with a shape a static object.
    for (ColliderSlot* part : slot->colliders) part->owner = nullptr;  // static again at the next step
    // Its object may be going, components and all, so its colliders are found by their slots.
    for (auto& part : colliders_)
        if (part->wanted == slot) {
            part->wanted = nullptr;
            part->wantedKnown = false;
        }
    // Frees the compound and the Bullet body, so it must come after the body has left the world.
    std::erase_if(bodies_, [slot](const auto& s) { return s.get() == slot; });
    DropIfEmpty();
}

// Each stage needs the one before it: Sync guarantees that every registered body has a Bullet
// body, which ReadBack relies on, and reporting comes last so that listeners see transforms
// already at their new poses.
void World::Step(double dt) {
    // Listeners may remove the last collider; the world outlives this call all the same.
    struct Stepping {
        bool& flag;
        // Runs on an exception as well, so that a failed step does not keep an empty world alive
        // for good.
        ~Stepping() { flag = false; }
    } stepping{stepping_};
    stepping_ = true;
    Sync(dt);
    // With 0 substeps allowed Bullet advances once by exactly dt, instead of saving up time and
    // interpolating between its own fixed steps.
    world_.stepSimulation(static_cast<btScalar>(dt), 0, static_cast<btScalar>(dt));
    ReadBack();
    Report();
}

// Colliders come first, as they settle which parts each body has and mark bodies dirty; the second
// loop then rebuilds those bodies. In the other order a change would reach the simulation a step
// late.
void World::Sync(double dt) {
    for (auto& slotPtr : colliders_) {
        ColliderSlot& slot = *slotPtr;
        Collider& collider = *slot.collider;
        if (!slot.wantedKnown) {
            Rigidbody* ownerBody = OwnerOf(collider);
            slot.wanted = ownerBody ? ownerBody->slot_ : nullptr;
            slot.wantedKnown = true;
        }
        BodySlot* owner = slot.wanted;
        // Simulated bodies need convex shapes, as Bullet does not support moving triangle meshes.
        // Static colliders and kinematic bodies may keep their triangles.
        const bool hullOnly = owner && !owner->settings.kinematic;
        const auto& transform = *slot.transform;
        const Vector3 scale = ScaleOf(transform);
        const ShapeKey key = KeyOf(collider, slot.kind, scale, hullOnly);
        // Covers a collider that was never built, one whose settings, mesh or scale changed, and
        // one that joined or left a body.
        if (owner != slot.owner || !(key == slot.key) || !slot.built_) {
            if (slot.object) {
                world_.removeCollisionObject(slot.object.get());
                slot.object.reset();
            }
            // The old owner may still point at the shape about to be replaced, so it leaves the
            // world here. It comes back through RebuildBody, which runs for any body that is not
            // in the world.
            if (slot.owner) {
                std::erase(slot.owner->colliders, &slot);
                slot.owner->dirty = true;
                if (slot.owner->inWorld) {
                    world_.removeRigidBody(slot.owner->body.get());
                    slot.owner->inWorld = false;
                }
            }
            slot.built = BuildShape(collider, scale, hullOnly);
            slot.key = key;
            slot.built_ = true;
            slot.owner = owner;
            if (owner) {
                // Appending puts a rebuilt part last, so child numbers can change; the compound is
                // made anew from this list in the same step.
                owner->colliders.push_back(&slot);
                owner->dirty = true;
            }
        }
        if (owner) {
            // A part turned into a trigger or back changes how its body meets others.
            if (collider.IsTrigger() != slot.trigger) owner->dirty = true;
            slot.trigger = collider.IsTrigger();
            // A part below the body's object moves with it; moving within it reshapes the body.
            if (slot.transform != owner->transform) TrackPartPose(slot, *owner);
            // Parts have no Bullet object of their own: their body collides for them.
            continue;
        }
        if (!slot.built.shape) continue;
        const btVector3 position = ToBt(transform.Position());
        const btQuaternion rotation = ToBt(transform.Rotation());
        if (!slot.object) {
            slot.object = std::make_unique<btCollisionObject>();
            slot.object->setCollisionShape(slot.built.shape.get());
            slot.object->setUserPointer(&slot);
            // User index 0 marks an object whose user pointer is a ColliderSlot, and 1 a body with
            // a BodySlot. PartOf, VelocityOf and Moves pick their casts by it.
            slot.object->setUserIndex(0);
            slot.object->setUserIndex2(collider.GetInstanceID());
            slot.object->setUserIndex3(collider.IsTrigger());
            if (collider.IsTrigger())
                slot.object->setCollisionFlags(slot.object->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
            slot.lastPosition = position + btVector3(1, 0, 0);  // forces the pose below
            // Bullet pairs two objects when each one's mask accepts the other's group. Leaving the
            // static group out of the mask keeps static colliders from being tested against each
            // other.
            world_.addCollisionObject(slot.object.get(), btBroadphaseProxy::StaticFilter,
                                      btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        }
        int flags = slot.object->getCollisionFlags();
        int wanted = collider.IsTrigger() ? flags | btCollisionObject::CF_NO_CONTACT_RESPONSE
                                          : flags & ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
        // Reached with a difference when an existing static collider was switched to a trigger or
        // back. Such a switch needs no new shape, just the flag and the copy that Report reads.
        if (wanted != flags) {
            slot.object->setCollisionFlags(wanted);
            slot.object->setUserIndex3(collider.IsTrigger());
        }
        if (position != slot.lastPosition || !(rotation == slot.lastRotation)) {
            // The offset is in the object's axes and is turned into world axes before it is added.
            btTransform pose(rotation, position + quatRotate(rotation, slot.built.offset));
            slot.object->setWorldTransform(pose);
            slot.lastPosition = position;
            slot.lastRotation = rotation;
        }
    }

    for (auto& slotPtr : bodies_) {
        BodySlot& slot = *slotPtr;
        const StepSettings& settings = slot.settings;
        // A body is out of the world before its first step and after one of its shapes was taken
        // away; either way it is rebuilt before anything below uses it.
        if (slot.dirty || !slot.inWorld) RebuildBody(slot);
        btRigidBody& body = *slot.body;
        const auto& transform = *slot.transform;
        const Vector3 position = transform.Position();
        const Quaternion rotation = transform.Rotation();
        if (settings.kinematic) {
            const btVector3 com = CenterOfMassOffset(slot);
            btTransform pose(ToBt(rotation), ToBt(position) + quatRotate(ToBt(rotation), com));
            // Its motion over the step becomes its velocity, so that it pushes what it meets.
            body.setLinearVelocity((pose.getOrigin() - body.getWorldTransform().getOrigin()) / static_cast<btScalar>(dt));
            body.setWorldTransform(pose);
            body.setInterpolationWorldTransform(pose);
            slot.lastPosition = position;
            slot.lastRotation = rotation;
            continue;
        }
        // ReadBack and RebuildBody store the pose they leave, so a difference here means that code
        // moved the object, or a parent of it, since then. The body jumps there, keeps its
        // velocity and is woken.
        if (!Approximately(position, slot.lastPosition) || !Approximately(rotation, slot.lastRotation)) {
            btTransform pose(ToBt(rotation), ToBt(position) + quatRotate(ToBt(rotation), CenterOfMassOffset(slot)));
            body.setWorldTransform(pose);
            body.setInterpolationWorldTransform(pose);
            body.activate(true);
            slot.lastPosition = position;
            slot.lastRotation = rotation;
        }
        // Sleeping bodies are left alone. For the others the division cannot turn the motion
        // round, however large the drag: at drag 2 and a step of 0.02 s, a speed of 5 becomes 5 /
        // 1.04, about 4.81.
        if (body.isActive()) {
            const btScalar step = static_cast<btScalar>(dt);
            if (settings.drag > 0) body.setLinearVelocity(body.getLinearVelocity() / (1 + settings.drag * step));
            if (settings.angularDrag > 0)
                body.setAngularVelocity(body.getAngularVelocity() / (1 + settings.angularDrag * step));
        }
    }
}

// Makes the Bullet body on the first call and refreshes it on later ones, keeping its velocity.
// The body leaves the world first and is added again near the end, because Bullet takes its group,
// mask and gravity into account when it is added.
void World::RebuildBody(BodySlot& slot) {
    Rigidbody& rigidbody = *slot.rigidbody;
    const auto& settings = rigidbody.settings_;
    btVector3 velocity = ToBt(slot.pendingVelocity), angular = ToBt(slot.pendingAngularVelocity);
    // An existing body holds newer velocities than the pending ones, which are for the first
    // build.
    if (slot.body) {
        velocity = slot.body->getLinearVelocity();
        angular = slot.body->getAngularVelocity();
    }
    if (slot.inWorld) {
        world_.removeRigidBody(slot.body.get());
        slot.inWorld = false;
    }
    const auto& transform = rigidbody.GetTransform();
    const btVector3 com = CenterOfMassOffset(slot);
    slot.compound = std::make_unique<btCompoundShape>();
    bool allTriggers = true;
    for (ColliderSlot* part : slot.colliders) {
        // A part without a shape still takes a place, so that child numbers match positions in
        // `colliders`; PartOf depends on that.
        btCollisionShape* shape = part->built.shape ? part->built.shape.get() : &pointShape_;
        const btTransform local = part->transform == slot.transform ? btTransform::getIdentity() : part->local;
        // The children are shifted so that the compound's origin is the centre of mass. A part
        // with its origin at (0, 1, 0) and no offset, under a centre of (0, 0.5, 0), is placed at
        // (0, 0.5, 0).
        slot.compound->addChildShape(
            btTransform(local.getRotation(), local.getOrigin() + quatRotate(local.getRotation(), part->built.offset) - com),
            shape);
        allTriggers = allTriggers && part->collider->IsTrigger();
    }
    slot.hasShape = !slot.colliders.empty();
    btCollisionShape* shape = slot.hasShape ? static_cast<btCollisionShape*>(slot.compound.get()) : &pointShape_;
    // A single centred part is used as it is: compound pairs cost several times more to collide.
    if (slot.colliders.size() == 1 && slot.colliders[0]->built.shape && slot.colliders[0]->transform == slot.transform &&
        (slot.colliders[0]->built.offset - com).isZero())
        shape = slot.colliders[0]->built.shape.get();

    const bool kinematic = settings.isKinematic;
    // Bullet reads a mass of 0 as infinite: nothing can push the body.
    const btScalar mass = kinematic ? 0 : settings.mass;
    btVector3 inertia(0, 0, 0);
    // Skipped for kinematic bodies, whose parts may be triangle meshes, for which Bullet computes
    // no inertia. A body without parts gets that of pointShape_: for a mass of 1, 0.4 * 0.01 *
    // 0.01 = 0.00004.
    if (!kinematic) {
        shape->calculateLocalInertia(mass, inertia);
    }
    if (!slot.body) {
        // No motion state is given, as Sync and ReadBack move poses to and from the body
        // themselves.
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_friction = 0.6f;
        slot.body = std::make_unique<btRigidBody>(info);
        slot.body->setUserIndex(1);
    } else {
        slot.body->setCollisionShape(shape);
        slot.body->setMassProps(mass, inertia);
    }
    btRigidBody& body = *slot.body;
    body.setUserPointer(&slot);
    // Contact reports read a lone part's id and trigger flag off the body (0: look the part up).
    const bool single = slot.colliders.size() == 1;
    body.setUserIndex2(single ? slot.colliders[0]->collider->GetInstanceID() : 0);
    body.setUserIndex3(single && slot.colliders[0]->collider->IsTrigger());
    // Records the flags this body was built with, so that Sync marks it dirty when one of them
    // changes.
    for (ColliderSlot* part : slot.colliders) part->trigger = part->collider->IsTrigger();
    // Drag is applied in Sync by its own formula; Bullet's damping would slow the body a second
    // time.
    body.setDamping(0, 0);

    int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (!slot.hasShape || allTriggers) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body.setCollisionFlags(flags);
    // The flag has to be set before addRigidBody, which gives the world's gravity to bodies
    // without it. Gravity from an earlier build is cleared separately on the next line.
    body.setFlags(settings.useGravity ? body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY : body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    if (!settings.useGravity) body.setGravity(btVector3(0, 0, 0));

    // Tests one axis at a time, so combined values work by their bits. Constraints of 66, which is
    // 2 + 64, give a linear factor of (0, 1, 1) and an angular factor of (1, 1, 0).
    auto frozen = [&](RigidbodyConstraints bit) { return (settings.constraints & bit) != RigidbodyConstraints::None; };
    body.setLinearFactor(btVector3(frozen(RigidbodyConstraints::FreezePositionX) ? 0 : 1,
                                   frozen(RigidbodyConstraints::FreezePositionY) ? 0 : 1,
                                   frozen(RigidbodyConstraints::FreezePositionZ) ? 0 : 1));
    if (settings.freezeRotation) body.setAngularFactor(0);
    else
        body.setAngularFactor(btVector3(frozen(RigidbodyConstraints::FreezeRotationX) ? 0 : 1,
                                        frozen(RigidbodyConstraints::FreezeRotationY) ? 0 : 1,
                                        frozen(RigidbodyConstraints::FreezeRotationZ) ? 0 : 1));
    if (settings.collisionDetectionMode != CollisionDetectionMode::Discrete && slot.hasShape) {
        btVector3 min, max;
        shape->getAabb(btTransform::getIdentity(), min, max);
        btVector3 extent = (max - min) * 0.5f;
        // Half the thinnest side decides. For a lone box of size 1 this is 0.5, so the body is
        // swept once it moves more than 0.25 in a step, with a sphere of radius 0.2. The lower
        // bound keeps the threshold above 0, which would switch sweeping off.
        btScalar smallest = std::max<btScalar>(0.001f, extent.minAxis() < 3 ? extent[extent.minAxis()] : 0.01f);
        body.setCcdMotionThreshold(smallest * 0.5f);
        body.setCcdSweptSphereRadius(smallest * 0.4f);
    } else {
        body.setCcdMotionThreshold(0);
    }

    const Vector3 position = transform.Position();
    const Quaternion rotation = transform.Rotation();
    btTransform pose(ToBt(rotation), ToBt(position) + quatRotate(ToBt(rotation), com));
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
    slot.lastPosition = position;
    slot.lastRotation = rotation;

    int group = kinematic ? btBroadphaseProxy::KinematicFilter : btBroadphaseProxy::DefaultFilter;
    // A mask of 0 accepts no partner, so a body without colliders still moves but is never paired
    // with anything.
    int mask = slot.hasShape ? btBroadphaseProxy::AllFilter : 0;
    world_.addRigidBody(&body, group, mask);
    slot.inWorld = true;
    // A kinematic body must not be put to sleep, as it moves by its transform alone. Bullet's
    // activate does not leave this state, so a body that stops being kinematic needs the forced
    // change, or it could never sleep again.
    if (kinematic) body.setActivationState(DISABLE_DEACTIVATION);
    else if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
    if (!kinematic) {
        // A body whose shape changed finds out at once whether it still rests.
        body.activate(true);
        // The factors drop motion along axes that are locked now: (3, 0, 2) with x frozen goes on
        // as (0, 0, 2).
        body.setLinearVelocity(velocity * body.getLinearFactor());
        body.setAngularVelocity(angular * body.getAngularFactor());
    }
    // Carries out a Sleep that was called before the body existed; it also discards a starting
    // velocity. A kinematic body drops the request and stays awake.
    if (rigidbody.sleepRequested_) {
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        if (!kinematic) body.forceActivationState(ISLAND_SLEEPING);
        rigidbody.sleepRequested_ = false;
    } else if (!kinematic && !velocity.isZero()) {
        body.activate(true);
    }
    // Comes after the sleep request, so a waiting torque wakes the body again. The torque is in
    // the body's own axes and is turned into world axes first. For a kinematic body it is dropped
    // below.
    if (!kinematic && rigidbody.pendingTorque_ != Vector3(0.0f)) {
        body.applyTorqueImpulse(quatRotate(body.getWorldTransform().getRotation(), ToBt(rigidbody.pendingTorque_)));
        body.activate(true);
    }
    rigidbody.pendingTorque_ = Vector3(0.0f);
    slot.dirty = false;
}

// Visits simulated bodies that are awake; the transforms of sleeping and kinematic ones are left
// as they are.
void World::ReadBack() {
    for (auto& slotPtr : bodies_) {
        BodySlot& slot = *slotPtr;
        btRigidBody& body = *slot.body;
        if (slot.settings.kinematic || !body.isActive()) continue;
        btVector3 angular = body.getAngularVelocity();
        const btScalar limit = std::max(0.0f, slot.settings.maxAngularVelocity);
        // Keeps the axis and cuts the speed: 10 rad/s under a limit of 7 becomes 7. As the limit
        // is at least 0, a vector of length 0 never gets normalized.
        if (angular.length() > limit) body.setAngularVelocity(angular.normalized() * limit);

        auto& transform = *slot.transform;
        const btTransform& pose = body.getWorldTransform();
        const btVector3 com = CenterOfMassOffset(slot);
        const btQuaternion rotation = pose.getRotation();
        transform.SetPositionAndRotation(FromBt(pose.getOrigin() - quatRotate(rotation, com)), FromBt(rotation));
        // Read back from the transform rather than taken from Bullet, so that rounding in the
        // object hierarchy is not mistaken by the next Sync for a move made by code.
        slot.lastPosition = transform.Position();
        slot.lastRotation = transform.Rotation();
    }
}

namespace {


// Finds the collider behind a contact. A child number out of range falls back to the first part,
// and a body without parts gives null.
Collider* PartOf(const btCollisionObject* object, int childIndex) {
    if (object->getUserIndex() == 0) return static_cast<ColliderSlot*>(object->getUserPointer())->collider;
    auto* body = static_cast<BodySlot*>(object->getUserPointer());
    if (body->colliders.empty()) return nullptr;
    if (childIndex < 0 || childIndex >= static_cast<int>(body->colliders.size())) childIndex = 0;
    return body->colliders[childIndex]->collider;
}

// The instance id of the collider a contact point of `object` belongs to (0: none) and whether it
// is a trigger. An object of one collider carries both, so that the common case reads nothing
// beyond the Bullet object; one of several parts is looked up.
struct PartId {
    int id = 0;
    bool trigger = false;
    bool operator==(const PartId&) const = default;
};

PartId PartIdOf(const btCollisionObject* object, int childIndex) {
    // Index 2 is 0 on bodies with several parts or none, which sends them to the lookup.
    if (const int only = object->getUserIndex2(); only != 0) return {only, object->getUserIndex3() != 0};
    const Collider* collider = PartOf(object, childIndex);
    return collider ? PartId{collider->GetInstanceID(), collider->IsTrigger()} : PartId{};
}

// A static collider has no btRigidBody behind it, so it must not be cast and counts as standing
// still.
Vector3 VelocityOf(const btCollisionObject* object) {
    if (object->getUserIndex() != 1) return Vector3(0.0f);
    return FromBt(static_cast<const btRigidBody*>(object)->getLinearVelocity());
}

bool Moves(const btCollisionObject* object) {
    return object->getUserIndex() == 1 && !static_cast<const btRigidBody*>(object)->isStaticOrKinematicObject();
}

}  // namespace

// Works in two passes: it first reads the manifolds into pairs and starts, then tells the
// listeners. No listener runs while Bullet's manifolds and the slots behind them are being read.
void World::Report() {
    pairs_.clear();
    starts_.clear();
    auto startedNow = [this](uint64_t pair) {
        return std::any_of(starts_.begin(), starts_.end(), [pair](const Start& start) { return start.pair == pair; });
    };
    const int manifolds = dispatcher_.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        btPersistentManifold* manifold = dispatcher_.getManifoldByIndexInternal(m);
        const btCollisionObject* objectA = manifold->getBody0();
        const btCollisionObject* objectB = manifold->getBody1();
        PartId lastA, lastB;
        bool collecting = false;  // the points of a fresh pair go to its report
        // Between two objects of one collider each, every point is of the same pair.
        const bool onePair = objectA->getUserIndex2() != 0 && objectB->getUserIndex2() != 0;
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            // Bullet also keeps points of shapes that are close but still apart; only touching or
            // overlapping ones count.
            if (point.getDistance() > 0) continue;
            const PartId a = PartIdOf(objectA, point.m_index0);
            const PartId b = PartIdOf(objectB, point.m_index1);
            // Neighbouring points often belong to the same pair; once that pair is known not to be
            // new, its further points add nothing.
            if (a == lastA && b == lastB && !collecting) continue;
            // Leaves out points without a collider on one side, as well as those of a collider
            // with itself.
            if (a.id == 0 || b.id == 0 || a.id == b.id) continue;
            const bool trigger = a.trigger || b.trigger;
            // Two colliders that nothing moves only meet through a trigger.
            if (!trigger && !Moves(objectA) && !Moves(objectB)) continue;
            if (!(a == lastA) || !(b == lastB)) {
                lastA = a;
                lastB = b;
                // Ordering the ids makes the key the same whichever object Bullet lists first. Ids
                // 7 and 3 give low 3 and high 7, so the key is 3 * 2^32 + 7 = 12884901895.
                const auto low = static_cast<uint32_t>(std::min(a.id, b.id));
                const auto high = static_cast<uint32_t>(std::max(a.id, b.id));
                const uint64_t pair = (static_cast<uint64_t>(low) << 32) | high;
                pairs_.push_back(pair);
                // A pair seen earlier in this step, in another manifold, has had its points.
                collecting = !std::binary_search(touching_.begin(), touching_.end(), pair) && !startedNow(pair);
                // A pair that is not new needs none of its points. Between two lone colliders the
                // loop can stop there; with several parts, later points may belong to another
                // pair.
                if (collecting)
                    starts_.push_back(Start{pair, PartOf(objectA, point.m_index0), PartOf(objectB, point.m_index1), {},
                                            VelocityOf(objectA), VelocityOf(objectB), trigger});
                else if (onePair)
                    break;
            }
            // The reported point lies halfway between the two surfaces: at heights 0 and 0.02 on
            // the two shapes it is 0.01.
            if (collecting)
                starts_.back().contacts.push_back(
                    ContactPoint{FromBt((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f),
                                 FromBt(point.m_normalWorldOnB), point.getDistance()});
        }
    }
    // The same pair can come from several manifolds, hence the removal of duplicates. A pair that
    // has separated is missing from the new list, so its next touch is reported as a start again.
    std::sort(pairs_.begin(), pairs_.end());
    pairs_.erase(std::unique(pairs_.begin(), pairs_.end()), pairs_.end());
    // Done before any listener runs, so a step started by a listener already compares with this
    // step's pairs.
    touching_.swap(pairs_);

    // Listeners may add and remove colliders, and so step again; the starts are taken first.
    std::vector<Start> starts = std::move(starts_);
    starts_.clear();
    for (auto& start : starts) {
        // A listener may destroy or disable either collider. The reference covers the first case
        // and the slot the second, so this is checked again before the second side is told.
        auto live = [](const engine::Ref<Collider>& c) { return c && c->slot_; };
        if (!live(start.a) || !live(start.b)) continue;
        // Colliders nobody has subscribed to have no events object and are skipped. An exception
        // is logged and goes no further, so the other collider and the remaining starts are still
        // reported.
        auto raise = [](Collider& self, auto&& invoke) {
            if (!self.events_) return;
            try {
                invoke(*self.events_);
            } catch (...) {
                Log::Write(LogLevel::Exception,
                                   "a contact listener failed: " + Log::Describe(std::current_exception()));
            }
        };
        if (start.trigger) {
            raise(*start.a, [&](Collider::Events& e) { e.triggerEnter.Invoke(*start.b); });
            if (live(start.a) && live(start.b))
                raise(*start.b, [&](Collider::Events& e) { e.triggerEnter.Invoke(*start.a); });
            continue;
        }
        // The contacts and velocities were recorded from a's side. With a at rest and b moving at
        // (0, -5, 0), a is told (0, -5, 0) and b is told (0, 5, 0), with its normals reversed as
        // well.
        Collision forA{start.a, start.b, start.contacts, start.velocityB - start.velocityA};
        raise(*start.a, [&](Collider::Events& e) { e.collisionEnter.Invoke(forA); });
        if (!live(start.a) || !live(start.b)) continue;
        Collision forB{start.b, start.a, start.contacts, start.velocityA - start.velocityB};
        for (auto& contact : forB.contacts) contact.normal = -contact.normal;
        raise(*start.b, [&](Collider::Events& e) { e.collisionEnter.Invoke(forB); });
    }
}

}  // namespace detail

// Collider

Collider::Collider() = default;
// Slot and events keep their empty defaults: the copy registers with the world when it is enabled
// itself.
Collider::Collider(const Collider& other) : Component(other), isTrigger_(other.isTrigger_) {}
// A slot still set here means that the collider was not disabled first; the world must forget it
// before its memory goes.
Collider::~Collider() {
    if (slot_)
        if (auto* world = detail::World::Find()) world->Remove(*this);
}

void Collider::OnEnable() { detail::World::Get().Add(*this); }
void Collider::OnDisable() {
    if (auto* world = detail::World::Find()) world->Remove(*this);
}

// The events object is made at the first request and holds both events, so Report can tell by its
// absence that nobody listens.
engine::IEvent<const Collision&>& Collider::OnCollisionEnter() {
    if (!events_) events_ = std::make_unique<Events>();
    return events_->collisionEnter;
}

engine::IEvent<Collider&>& Collider::OnTriggerEnter() {
    if (!events_) events_ = std::make_unique<Events>();
    return events_->triggerEnter;
}

// Asks the component whether it is active rather than looking at the world, so the answer does not
// wait for the next step.
engine::Ref<Rigidbody> Collider::AttachedRigidbody() const {
    auto body = GetGameObject().GetComponentInParent<Rigidbody>();
    return body && body->IsActiveAndEnabled() ? body : nullptr;
}

// Builds a temporary shape from the current settings and pose, so it also works for a collider
// that is disabled or not yet stepped. For a large mesh that is costly. Without a shape the result
// is a box of size 0 at the object's position.
Bounds Collider::GetBounds() const {
    const auto& transform = GetTransform();
    Bounds bounds(transform.Position(), Vector3(0.0f));
    auto built = detail::BuildShape(*this, transform.LossyScale(), false);
    if (!built.shape) return bounds;
    const btQuaternion rotation = detail::ToBt(transform.Rotation());
    btTransform pose(rotation, detail::ToBt(transform.Position()) + quatRotate(rotation, built.offset));
    btVector3 min, max;
    built.shape->getAabb(pose, min, max);
    // Bullet pads every box by the collision margin; the bounds are those of the shape itself.
    const btScalar margin = built.shape->getMargin();
    if (dynamic_cast<const BoxCollider*>(this) || dynamic_cast<const MeshCollider*>(this)) {
        min += btVector3(margin, margin, margin);
        max -= btVector3(margin, margin, margin);
    }
    bounds.SetMinMax(detail::FromBt(min), detail::FromBt(max));
    return bounds;
}

// Rigidbody

Rigidbody::Rigidbody(const Rigidbody& other) : CopyableComponent(other), settings_(other.settings_) {
    // The stored settings hold the velocity as last set, while the simulation may have changed it
    // since, so the copy starts with the current one. A sleep request or a waiting torque is not
    // copied.
    settings_.velocity = other.Velocity();
    settings_.angularVelocity = other.AngularVelocity();
}

Rigidbody::~Rigidbody() {
    if (slot_)
        if (auto* world = detail::World::Find()) world->Remove(*this);
}

void Rigidbody::OnEnable() { detail::World::Get().Add(*this); }
void Rigidbody::OnDisable() {
    if (auto* world = detail::World::Find()) world->Remove(*this);
}

// The stored velocities can be older than the simulation, so they are replaced with the live ones.
RigidbodySettings Rigidbody::Settings() const {
    RigidbodySettings settings = settings_;
    settings.velocity = Velocity();
    settings.angularVelocity = AngularVelocity();
    return settings;
}

// All checks run before the first write, so a rejected call leaves the body as it was.
void Rigidbody::ApplySettings(const RigidbodySettings& settings) {
    auto finite = [](const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); };
    // Written as a negated comparison so that NaN is refused too: it is not above 0.
    if (!(settings.mass > 0) || !std::isfinite(settings.mass))
        throw std::invalid_argument("mass must be a finite number above 0");
    if (!finite(settings.velocity)) throw std::invalid_argument("velocity must be finite");
    if (!finite(settings.angularVelocity)) throw std::invalid_argument("angularVelocity must be finite");
    if (!finite(settings.centerOfMass)) throw std::invalid_argument("centerOfMass must be finite");
    settings_ = settings;
    if (slot_) {
        slot_->settings = detail::StepSettings(settings);
        // Mass, constraints, gravity and collision mode reach Bullet in RebuildBody at the next
        // step.
        slot_->dirty = true;
        slot_->pendingVelocity = settings.velocity;
        slot_->pendingAngularVelocity = settings.angularVelocity;
        // The velocities go to the Bullet body at once, because RebuildBody carries over what it
        // finds there and would otherwise bring the old motion back.
        if (slot_->body) {
            slot_->body->setLinearVelocity(detail::ToBt(settings.velocity));
            slot_->body->setAngularVelocity(detail::ToBt(settings.angularVelocity));
        }
    }
}

// The newest value is in the Bullet body once there is one, before that in the slot's pending
// value, and in the settings while the body is not registered.
Vector3 Rigidbody::Velocity() const {
    if (slot_ && slot_->body) return detail::FromBt(slot_->body->getLinearVelocity());
    return slot_ ? slot_->pendingVelocity : settings_.velocity;
}

// Writes each place that Velocity may read from, so the new value is visible at once in any state.
// A sleeping body is woken, or it would not move.
void Rigidbody::SetVelocity(const Vector3& velocity) {
    settings_.velocity = velocity;
    if (!slot_) return;
    slot_->pendingVelocity = velocity;
    if (slot_->body) {
        slot_->body->setLinearVelocity(detail::ToBt(velocity));
        slot_->body->activate(true);
    }
}

Vector3 Rigidbody::AngularVelocity() const {
    if (slot_ && slot_->body) return detail::FromBt(slot_->body->getAngularVelocity());
    return slot_ ? slot_->pendingAngularVelocity : settings_.angularVelocity;
}

void Rigidbody::SetAngularVelocity(const Vector3& velocity) {
    settings_.angularVelocity = velocity;
    if (!slot_) return;
    slot_->pendingAngularVelocity = velocity;
    if (slot_->body) {
        slot_->body->setAngularVelocity(detail::ToBt(velocity));
        slot_->body->activate(true);
    }
}

void Rigidbody::AddImpulse(const Vector3& impulse) {
    if (settings_.isKinematic) return;
    // Velocity changes by impulse over mass: (10, 0, 0) on a mass of 2 adds 5 m/s along x. Going
    // through SetVelocity also makes it work before the first step. ApplySettings keeps the mass
    // above 0.
    SetVelocity(Velocity() + impulse / settings_.mass);
}

void Rigidbody::AddRelativeTorqueImpulse(const Vector3& torque) {
    if (settings_.isKinematic) return;
    if (slot_ && slot_->body) {
        btRigidBody& body = *slot_->body;
        // Bullet expects the torque in world axes, so it is turned by the body's current rotation.
        body.applyTorqueImpulse(quatRotate(body.getWorldTransform().getRotation(), detail::ToBt(torque)));
        body.activate(true);
        settings_.angularVelocity = detail::FromBt(body.getAngularVelocity());
        return;
    }
    // Not simulated yet: applied once the body's shape, and so its inertia, is known.
    pendingTorque_ += torque;
}

// Before the first step this answers whether sleep was asked for.
bool Rigidbody::IsSleeping() const {
    if (slot_ && slot_->body) return slot_->body->getActivationState() == ISLAND_SLEEPING;
    return sleepRequested_;
}

void Rigidbody::Sleep() {
    if (slot_ && slot_->body) {
        if (settings_.isKinematic) return;
        // The motion is cleared so that the body does not go on with its old velocity when it is
        // woken.
        slot_->body->setLinearVelocity(btVector3(0, 0, 0));
        slot_->body->setAngularVelocity(btVector3(0, 0, 0));
        slot_->body->forceActivationState(ISLAND_SLEEPING);
        return;
    }
    // Without a Bullet body the request waits for RebuildBody, which carries it out once and
    // clears it.
    sleepRequested_ = true;
}

// Also cancels a Sleep still waiting for the first step.
void Rigidbody::WakeUp() {
    sleepRequested_ = false;
    if (slot_ && slot_->body) slot_->body->activate(true);
}

}  // namespace korvan::physics
