/*
 * Gives scripted spots rigid-body physics and turns contacts between spots, or with the floor,
 * into collision events for scripts. Setters store the wanted values in SpotPhysics, and Step, run
 * on each FixedUpdate, creates the body, makes it dynamic or gives it up to match. Contacts arrive
 * by two paths: engine callbacks through CollisionHandler, and a box overlap test for spots a
 * script moves while their physics is off. Both paths use CollisionAlreadyFired to drop repeats
 * before they run the global event and the spots' own handlers. They find spots through the
 * collider caches, so CacheAllColliders has to run again after a spot's colliders change.
 */
#include "blocks/api/PhysicsModule.h"

#include <algorithm>
#include <cmath>

#include "blocks/BlocksEngine.h"
#include "blocks/BlocksException.h"
#include "blocks/api/BlocksSpot.h"
#include "blocks/api/InteractionModule.h"
#include "blocks/api/Modules.h"
#include "blocks/api/ScriptArguments.h"
#include "blocks/api/ScriptVectors.h"
#include "blocks/api/SpaceModule.h"
#include "core/space/SpaceModel.h"
#include "core/spots/ISpotModel.h"
#include "platform/engine/Log.h"
#include "platform/render/Renderer.h"
#include "platform/rx/FrameScheduler.h"
#include "platform/tween/Tween.h"
#include "spots/code/BlocksCodeSpotModel.h"

namespace korvan::blocks {
namespace {

// The colliders of one kind on `root` and below, inactive objects included, parents first.
template <class T>
void Collect(engine::GameObject& root, std::vector<engine::Ref<physics::Collider>>& into) {
    for (const auto& collider : root.GetComponentsInChildren<T>(true)) into.emplace_back(collider.Get());
}

// Boxes that only touch count as intersecting because the comparisons include equality: x ranges 0
// to 1 and 1 to 2 overlap. All three axes must overlap, so one gap is enough for false.
bool Intersects(const Bounds& a, const Bounds& b) {
    const Vector3 aMin = a.Min(), aMax = a.Max(), bMin = b.Min(), bMax = b.Max();
    return aMin.x <= bMax.x && aMax.x >= bMin.x && aMin.y <= bMax.y && aMax.y >= bMin.y && aMin.z <= bMax.z &&
           aMax.z >= bMin.z;
}

// Null maps to 0, the number HandleFloorCollision also uses as the floor's side of a history key.
int IdOf(const engine::GameObject* object) { return object ? object->GetInstanceID() : 0; }

}  // namespace

// CollisionHandler

void CollisionHandler::Bind(PhysicsModule* module, ISpotModel* spot) {
    // Both pointers are borrowed. Unbind has to run before either target goes away, since the
    // collider callbacks use them whenever they are not null.
    module_ = module;
    spot_ = spot;
}

// Replaces the subscriptions instead of adding to them. CacheAllColliders calls this after each
// rebuild, and without the disposal a collider that stayed in the list would report each hit
// twice.
void CollisionHandler::Listen(const std::vector<engine::Ref<physics::Collider>>& colliders) {
    for (auto& listener : listeners_) listener->Dispose();
    listeners_.clear();
    for (const auto& collider : colliders) {
        if (!collider) continue;
        listeners_.push_back(collider->OnCollisionEnter().Subscribe([this](const physics::Collision& collision) {
            if (module_ && spot_) module_->HandleCollision(*spot_, collision);
        }));
        listeners_.push_back(collider->OnTriggerEnter().Subscribe([this](physics::Collider& other) {
            if (module_ && spot_) module_->HandleTrigger(*spot_, other);
        }));
    }
}

// Ends the callbacks and forgets the targets, but leaves the component on the object. A later
// SpotPhysics for the same object finds it again, together with the body settings recorded when it
// was first added.
void CollisionHandler::Unbind() {
    for (auto& listener : listeners_) listener->Dispose();
    listeners_.clear();
    module_ = nullptr;
    spot_ = nullptr;
}

// Floor

bool Floor::enabled() const { return floorObject_ && floorObject_->ActiveSelf(); }

// Switches the whole floor object, so the collider goes with it. Does nothing if the object is
// gone, and the getter then reports false.
void Floor::SetEnabled(bool enabled) {
    if (floorObject_) floorObject_->SetActive(enabled);
}

// The names enabled and isEnabled share one getter and setter, so they cannot disagree. The
// enableCollisionEvents flag changes nothing in the scene; HandleCollision and
// HandleFloorCollision read it when a hit arrives.
std::vector<IBlocksAPIObject::Property> Floor::Properties() {
    const auto enabledGet = [this](HostCall& call) { call.Return(enabled()); };
    const auto enabledSet = [this](HostCall& call) { SetEnabled(BoolArgument(call, 0)); };
    return {{"enabled", enabledGet, enabledSet},
            {"isEnabled", enabledGet, enabledSet},
            {"enableCollisionEvents", [this](HostCall& call) { call.Return(enableCollisionEvents_); },
             [this](HostCall& call) { enableCollisionEvents_ = BoolArgument(call, 0); }}};
}

// PhysicsAPI

PhysicsAPI::PhysicsAPI(PhysicsModule& module) : BlocksAPIBaseObject(module), physics_(&module) {}

// The empty setter leaves scripts with read access only. The floor is fetched when the property is
// read, so this object can be built before CreateFloor has run.
std::vector<IBlocksAPIObject::Property> PhysicsAPI::Properties() {
    return {{"floor", [this](HostCall& call) { call.ReturnObject(physics_->floorObject()); }, {}}};
}

// SpotPhysics

SpotPhysics::SpotPhysics(PhysicsModule& module, BlocksSpot& spot, ISpotModel& spotModel)
    : BlocksAPIBaseObject(module), spot_(&spot), spotModel_(&spotModel) {
    // The object's own body is looked up before anything here can add one. If it exists, its
    // settings seed mass and drag and are kept for the time physics is off.
    engine::GameObject* object = root();
    engine::Ref<physics::Rigidbody> own = object ? object->GetComponent<physics::Rigidbody>() : nullptr;
    if (object) {
        collisionHandler_ = object->GetComponent<CollisionHandler>();
        // The initial settings are recorded only when the handler is first added. If the handler
        // is already there, a body found now may come from an earlier SpotPhysics, and recording
        // it would overwrite what Dispose has to restore.
        if (!collisionHandler_) {
            collisionHandler_ = object->AddComponent<CollisionHandler>();
            if (own) collisionHandler_->initialRigidBodySettings = own->Settings();
        }
        collisionHandler_->Bind(&module, &spotModel);
    }
    if (own) {
        const auto settings = own->Settings();
        mass_ = settings.mass;
        drag_ = settings.drag;
        initialRigidBodySettingsOnDisable_ = settings;
    }
}

// The cast holds because the constructor accepts nothing but a PhysicsModule as the owner.
PhysicsModule& SpotPhysics::physicsModule() const { return static_cast<PhysicsModule&>(module()); }

// Looks the scene object up on each call instead of caching it. The result can be null at any
// time, so callers test it before use.
engine::GameObject* SpotPhysics::root() const {
    auto object = spotModel_->SceneObject();
    return object.Get();
}

// Records the wish and stops the running tweens; the body itself is changed by the next Step.
// Setting the value it already has returns early, so a repeated enabled = true does not cut off a
// tween.
void SpotPhysics::SetEnabled(bool enabled) {
    if (enabled == isEnabled_) return;
    isEnabled_ = enabled;
    // The tweens end without touching the body: a body switched off keeps moving until it rests.
    for (const auto& id : {spot_->movementId(), spot_->rotationId(), spot_->resizeId()}) tween::Tweens::Kill(id);
    spot_->FacingCameraStop();
}

// Without a body only the flag is stored, and SetupRigidBody applies it when it makes one. With a
// body the settings are read, changed and written back so that the other values survive.
void SpotPhysics::SetUseGravity(bool useGravity) {
    useGravity_ = useGravity;
    if (!rigidBody_) return;
    auto settings = rigidBody_->Settings();
    settings.useGravity = useGravity;
    rigidBody_->ApplySettings(settings);
}

// No collider changes here. The flag decides between solid and trigger the next time
// SetupRigidBody runs, and RegisterMovement reads it to choose which spots join the overlap test.
void SpotPhysics::SetCollisions(bool collisions) {
    if (collisions) {
        // A snapping target takes no part in collisions: it stops being a target.
        if (auto* interaction = InteractionModule::Of(module().blocksController())) {
            if (interaction->IsSnappingTarget(*spot_)) {
                const ScriptValue line = "Collision enabled on snapping target: removing spot as snapping target.";
                DebugModule::Add(line);
                Log::Info("[Blocks] {}", line.get<std::string>());
                interaction->RemoveSnappingTarget(*spot_);
            }
        }
    }
    collisions_ = collisions;
}

// The negated test also catches NaN, because NaN > 0 is false; infinity is caught by isfinite. So
// 0.5 passes, while 0, -1 and NaN throw before anything is stored.
void SpotPhysics::SetMass(float mass) {
    if (!(mass > 0.0f) || !std::isfinite(mass)) throw ScriptThrow("mass takes a positive number of kilograms.");
    mass_ = mass;
    // The saved settings are updated too. Otherwise switching physics off would put the object's
    // old mass back on its body.
    if (initialRigidBodySettingsOnDisable_) initialRigidBodySettingsOnDisable_->mass = mass;
    if (!rigidBody_) return;
    auto settings = rigidBody_->Settings();
    settings.mass = mass;
    rigidBody_->ApplySettings(settings);
}

// Works like SetMass, except that 0 is allowed and means no slowing.
void SpotPhysics::SetDrag(float drag) {
    if (!(drag >= 0.0f) || !std::isfinite(drag)) throw ScriptThrow("drag takes a number of 0 or more.");
    drag_ = drag;
    if (initialRigidBodySettingsOnDisable_) initialRigidBodySettingsOnDisable_->drag = drag;
    if (!rigidBody_) return;
    auto settings = rigidBody_->Settings();
    settings.drag = drag;
    rigidBody_->ApplySettings(settings);
}

// The value is stored at once, but the body gets it in the next physics step. The body is tested
// inside the callback, not before it, because it can be created or removed in between.
void SpotPhysics::SetAngularDrag(float angularDrag) {
    if (!(angularDrag >= 0.0f) || !std::isfinite(angularDrag))
        throw ScriptThrow("angularDrag takes a number of 0 or more.");
    angularDrag_ = angularDrag;
    if (initialRigidBodySettingsOnDisable_) initialRigidBodySettingsOnDisable_->angularDrag = angularDrag;
    module().RunInNextPhysicsStep([this, angularDrag] {
        if (!rigidBody_) return;
        auto settings = rigidBody_->Settings();
        settings.angularDrag = angularDrag;
        rigidBody_->ApplySettings(settings);
    });
}

// A live body is the source of truth; without one the last stored value is returned. After
// SetVelocity on a live body, a read still gives the old velocity until the physics step has run.
Vector3 SpotPhysics::velocity() const { return rigidBody_ ? rigidBody_->Velocity() : velocity_; }

// Storing the value first matters when there is no body yet: SetupRigidBody hands velocity_ to the
// dynamic body it creates, so a velocity set before enabling is not lost.
void SpotPhysics::SetVelocity(const Vector3& velocity) {
    velocity_ = velocity;
    if (initialRigidBodySettingsOnDisable_) initialRigidBodySettingsOnDisable_->velocity = velocity;
    module().RunInNextPhysicsStep([this, velocity] {
        if (rigidBody_) rigidBody_->SetVelocity(velocity);
    });
}

Vector3 SpotPhysics::angularVelocity() const {
    return rigidBody_ ? rigidBody_->AngularVelocity() : angularVelocity_;
}

// Follows the same pattern as SetVelocity: stored now, applied to the body in the next physics
// step if there is one by then.
void SpotPhysics::SetAngularVelocity(const Vector3& angularVelocity) {
    angularVelocity_ = angularVelocity;
    if (initialRigidBodySettingsOnDisable_) initialRigidBodySettingsOnDisable_->angularVelocity = angularVelocity;
    module().RunInNextPhysicsStep([this, angularVelocity] {
        if (rigidBody_) rigidBody_->SetAngularVelocity(angularVelocity);
    });
}

// An impulse is not stored anywhere. If the spot has no body when the physics step comes, the
// impulse is dropped.
void SpotPhysics::AddForce(const Vector3& force) {
    module().RunInNextPhysicsStep([this, force] {
        if (rigidBody_) rigidBody_->AddImpulse(force);
    });
}

// The torque is relative to the body's own axes, unlike the force in AddForce. It is dropped in
// the same way when there is no body.
void SpotPhysics::AddTorque(const Vector3& torque) {
    module().RunInNextPhysicsStep([this, torque] {
        if (rigidBody_) rigidBody_->AddRelativeTorqueImpulse(torque);
    });
}

// Ends the simulation of this spot in one of two ways. With settings, the object keeps or regains
// a body that is forced kinematic, and its colliders become triggers. Without settings, the body
// is destroyed and the colliders become solid. In both cases rigidBody_ ends up null, which tells
// Step and SetupRigidBody that no body is being driven.
void SpotPhysics::RemoveOrRestoreRigidBody(const std::optional<physics::RigidbodySettings>& settings,
                                           bool forceDestroy) {
    // The velocities have to be copied before the body is destroyed or overwritten. The getters
    // then still answer, and a later dynamic body starts with the saved velocity.
    if (rigidBody_) {
        velocity_ = rigidBody_->Velocity();
        angularVelocity_ = rigidBody_->AngularVelocity();
    }
    engine::GameObject* object = root();
    const auto colliders = physicsModule().GetColliders(*spot_);
    if (settings) {
        if (object) {
            auto body = object->GetOrAddComponent<physics::Rigidbody>();
            auto restored = *settings;
            // The saved flag is overridden on purpose of resting: even a body that was dynamic at
            // first comes back kinematic, so it does not start to fall once physics is off.
            restored.isKinematic = true;
            body->ApplySettings(restored);
        }
        for (const auto& collider : colliders)
            if (collider) collider->SetIsTrigger(true);
    } else {
        if (rigidBody_) {
            engine::Object::DestroyImmediate(engine::Ref<engine::Object>(rigidBody_.Get()));
        } else if (forceDestroy && object) {
            // Reached when this object drives no body but the caller wants none left on the scene
            // object. Immediate destruction is needed for the loop to end, since a body still
            // present would be found again.
            for (auto body = object->GetComponent<physics::Rigidbody>(); body;
                 body = object->GetComponent<physics::Rigidbody>())
                engine::Object::DestroyImmediate(engine::Ref<engine::Object>(body.Get()));
        }
        for (const auto& collider : colliders)
            if (collider) collider->SetIsTrigger(false);
    }
    rigidBody_ = nullptr;
}

// Makes sure there is a body in the wanted mode, then sets the colliders to match. A body being
// taken over gets the stored gravity, mass and drag, and a start velocity only if it is dynamic. A
// body already driven has just its kinematic flag changed, so its current motion values are not
// overwritten. Without a scene object nothing happens.
void SpotPhysics::SetupRigidBody(bool isKinematic) {
    if (!rigidBody_) {
        engine::GameObject* object = root();
        if (!object) return;
        rigidBody_ = object->GetOrAddComponent<physics::Rigidbody>();
        auto settings = rigidBody_->Settings();
        settings.useGravity = useGravity_;
        settings.mass = mass_;
        settings.drag = drag_;
        settings.isKinematic = isKinematic;
        if (!isKinematic) settings.velocity = velocity_;
        rigidBody_->ApplySettings(settings);
    } else {
        auto settings = rigidBody_->Settings();
        settings.isKinematic = isKinematic;
        rigidBody_->ApplySettings(settings);
    }
    // Colliders are solid only if physics and collisions are both on. With enabled true and
    // collisions false, for example, the body moves under physics but its colliders are triggers
    // and only report overlaps.
    bool trigger = true;
    if (isEnabled_ && collisions_) {
        if (physicsModule().GetColliders(*spot_).empty()) CreateColliders();
        trigger = false;
    }
    // The list is fetched again because CreateColliders may have just rebuilt the cache; the
    // earlier copy would lack the new colliders.
    for (const auto& collider : physicsModule().GetColliders(*spot_)) {
        if (!collider) continue;
        // This is where the conversion announced by the log line in CreateSpotPhysics takes place.
        // It comes before the trigger flag is set, so that flag is never set here on a concave
        // mesh.
        if (auto* mesh = dynamic_cast<physics::MeshCollider*>(collider.Get()); mesh && !mesh->convex)
            mesh->convex = true;
        collider->SetIsTrigger(trigger);
    }
}

// Builds mesh colliders from the visible meshes, all or nothing. One enabled collider below any
// enabled renderer is enough to create none, which is why the check is a full pass of its own
// before the first collider is added.
void SpotPhysics::CreateColliders() {
    engine::GameObject* object = root();
    if (!object) return;
    const auto renderers = object->GetComponentsInChildren<render::MeshRenderer>();
    for (const auto& renderer : renderers) {
        if (!renderer->Enabled()) continue;
        for (const auto& collider : renderer->GetGameObject().GetComponentsInChildren<physics::Collider>())
            if (collider->Enabled()) return;
    }
    for (const auto& renderer : renderers) {
        if (!renderer->Enabled()) continue;
        auto& owner = renderer->GetGameObject();
        auto collider = owner.AddComponent<physics::MeshCollider>();
        if (auto filter = owner.GetComponent<render::MeshFilter>()) collider->sharedMesh = filter->SharedMesh();
    }
    // Without this rebuild the new colliders would have no listeners and could not be traced back
    // to their spot.
    physicsModule().CacheAllColliders(*spot_);
}

// Runs when a script has moved the spot. The body turns kinematic so that the simulation does not
// work against the move, and the new time stamp restarts the settling period that Step waits for.
void SpotPhysics::RegisterMovement() {
    lastTimeMoved_ = physicsModule().Now();
    SetupRigidBody(true);
    physicsModule().RegisterMovement(*this, *spot_, *spotModel_);
}

// Brings the body in line with the flags on each FixedUpdate. The first branch serves spots with
// physics off, the second those with physics on. A disposed object returns at once, because its
// frame subscription can outlive Dispose.
void SpotPhysics::Step() {
    if (disposed_) return;
    if (rigidBody_ && !isEnabled_) {
        // A body with physics off is given up once it sleeps, or once kSettleSeconds have passed
        // since the last scripted move. The time limit covers a body that never comes to rest.
        if (rigidBody_->IsSleeping() || physicsModule().Now() - lastTimeMoved_ > PhysicsModule::kSettleSeconds) {
            RemoveOrRestoreRigidBody(initialRigidBodySettingsOnDisable_, false);
            physicsModule().UnregisterMovement(*this);
        }
    }
    if (!isEnabled_) return;
    // Takes over after enabling and after each scripted move. If a script moves an enabled spot,
    // RegisterMovement makes the body kinematic; the next Step sees that flag and makes it dynamic
    // again.
    if (!rigidBody_ || rigidBody_->Settings().isKinematic) {
        SetupRigidBody(false);
        physicsModule().UnregisterMovement(*this);
    }
}

// Restores the object to the state recorded when the handler was first added, not to the settings
// kept for switching off, since scripts may have changed mass or drag in those. No recorded
// settings means every body on the object is removed. The settings are read before Unbind, and a
// second call does nothing.
void SpotPhysics::Dispose() {
    if (disposed_) return;
    isEnabled_ = false;
    const auto settings = collisionHandler_ ? collisionHandler_->initialRigidBodySettings : std::nullopt;
    RemoveOrRestoreRigidBody(settings, true);
    if (collisionHandler_) collisionHandler_->Unbind();
    disposed_ = true;
}

std::vector<std::pair<std::string, HostFunction>> SpotPhysics::Members() {
    return {{"addForce", [this](HostCall& call) { AddForce(VectorArgument(call, 0, "addForce")); }},
            {"addTorque", [this](HostCall& call) { AddTorque(VectorArgument(call, 0, "addTorque")); }}};
}

// The three helpers turn a getter and setter pair into a script property. The flag helper leaves
// the name empty, so each result must be named before it is returned; isEnabled is a renamed copy
// of enabled with the same accessors.
std::vector<IBlocksAPIObject::Property> SpotPhysics::Properties() {
    const auto flag = [this](bool (SpotPhysics::*get)() const, void (SpotPhysics::*set)(bool)) {
        return Property{{}, [this, get](HostCall& call) { call.Return((this->*get)()); },
                        [this, set](HostCall& call) { (this->*set)(BoolArgument(call, 0)); }};
    };
    const auto number = [this](const char* name, float (SpotPhysics::*get)() const, void (SpotPhysics::*set)(float)) {
        return Property{name, [this, get](HostCall& call) { call.ReturnNumber((this->*get)()); },
                        [this, set, name](HostCall& call) { (this->*set)(FloatArgument(call, 0, name)); }};
    };
    const auto vector = [this](const char* name, Vector3 (SpotPhysics::*get)() const,
                               void (SpotPhysics::*set)(const Vector3&)) {
        return Property{name, [this, get](HostCall& call) { call.Return(ToScript((this->*get)())); },
                        [this, set, name](HostCall& call) { (this->*set)(VectorArgument(call, 0, name)); }};
    };
    auto enabledProperty = flag(&SpotPhysics::enabled, &SpotPhysics::SetEnabled);
    enabledProperty.name = "enabled";
    auto isEnabled = enabledProperty;
    isEnabled.name = "isEnabled";
    auto gravity = flag(&SpotPhysics::useGravity, &SpotPhysics::SetUseGravity);
    gravity.name = "useGravity";
    auto collisions = flag(&SpotPhysics::collisions, &SpotPhysics::SetCollisions);
    collisions.name = "collisions";
    return {enabledProperty,
            isEnabled,
            gravity,
            collisions,
            number("mass", &SpotPhysics::mass, &SpotPhysics::SetMass),
            number("drag", &SpotPhysics::drag, &SpotPhysics::SetDrag),
            number("angularDrag", &SpotPhysics::angularDrag, &SpotPhysics::SetAngularDrag),
            vector("velocity", &SpotPhysics::velocity, &SpotPhysics::SetVelocity),
            vector("angularVelocity", &SpotPhysics::angularVelocity, &SpotPhysics::SetAngularVelocity)};
}

// PhysicsModule

PhysicsModule::PhysicsModule(IBlocksController& controller) : BlocksAPIBaseModule(controller) {
    // The callbacks capture this, so their subscriptions go into the module's disposables.
    physicsAPIInstance_ = BlocksAPIBaseObject::MakeFor<PhysicsAPI>(*this);
    CreateFloor();
    disposables().Add(controller.OnSpotMoved().Subscribe([this](BlocksSpot* spot) {
        if (spot) OnSpotMoved(*spot);
    }));
    disposables().Add(rx::MainThread().OnFrame(rx::FramePhase::FixedUpdate, [this] {
        // Cleanup comes first so that a pair that has parted leaves the active list before the
        // overlap test. The other way round, a pair touching again could still look active and be
        // skipped.
        CleanupObsoleteCollisions();
        ProcessKinematicCollisionEvents();
    }));
}

PhysicsModule::~PhysicsModule() = default;

// The one clock for move times and collision history, so the differences taken between them are
// comparable.
double PhysicsModule::Now() const { return rx::MainThread().Time(); }

// These containers hold raw pointers to spots and physics objects. Emptying them keeps later
// lookups from returning an object that no longer exists.
void PhysicsModule::Dispose() {
    BlocksAPIBaseModule::Dispose();
    movingObjects_.clear();
    activeKinematicCollisions_.clear();
    spotPhysics_.clear();
    colliderLookup_.clear();
    colliderReverseLookup_.clear();
}

// Reuses a direct child of the space root that has the floor's name and a box collider, so
// building the module again does not stack up floors. Otherwise a new object is created, under the
// space root if there is one.
void PhysicsModule::CreateFloor() {
    SpaceModel* space = blocksController().spaceModel();
    engine::Ref<engine::GameObject> spaceRoot = space ? space->SceneObject() : nullptr;
    engine::Ref<engine::GameObject> floor;
    if (spaceRoot) {
        auto& transform = spaceRoot->GetTransform();
        for (int i = 0; i < transform.ChildCount(); ++i) {
            auto& child = transform.GetChild(i).GetGameObject();
            if (child.Name() == Floor::kObjectName && child.GetComponent<physics::BoxCollider>()) {
                floor = engine::Ref<engine::GameObject>(&child);
                break;
            }
        }
    }
    if (!floor) {
        floor = engine::GameObject::Create(Floor::kObjectName);
        floor->AddComponent<physics::BoxCollider>();
        if (spaceRoot) floor->GetTransform().SetParent(engine::Ref<engine::Transform>(&spaceRoot->GetTransform()), true);
        // Position and rotation are set after parenting, so the new floor ends up at the world
        // origin even if the space root is moved or turned.
        floor->GetTransform().SetPosition(Vector3(0.0f));
        floor->GetTransform().SetRotation(QuaternionIdentity);
    }
    auto box = floor->GetComponent<physics::BoxCollider>();
    // The box is 100 high with its centre at -50, so it reaches from -100 to 0 and its top face
    // lies at the floor object's own height. The size is set on a reused floor too.
    box->size = Vector3(1000.0f, 100.0f, 1000.0f);
    box->center = Vector3(0.0f, -50.0f, 0.0f);
    floor_ = BlocksAPIBaseObject::Make<Floor>(*this, floor);
}

std::vector<Mapping> PhysicsModule::Register() { return {ClassMap{"Physics", physicsAPIInstance_}}; }

// Returns null for code spots, which get no physics. The space module is remembered even then,
// because SpotOf needs it to find spots. The map and the frame callback keep a raw pointer, so the
// returned object has to outlive both.
std::shared_ptr<SpotPhysics> PhysicsModule::CreateSpotPhysics(SpaceModule& space, BlocksSpot& spot,
                                                              ISpotModel& spotModel) {
    spaceModule_ = &space;
    if (dynamic_cast<BlocksCodeSpotModel*>(&spotModel)) return nullptr;
    auto physics = BlocksAPIBaseObject::MakeFor<SpotPhysics>(*this, spot, spotModel);
    SpotPhysics* raw = physics.get();
    // The entry must exist before CacheAllColliders runs, since that looks the physics object up
    // here to start its collision listeners.
    spotPhysics_[&spot] = raw;
    CacheAllColliders(spot);
    disposables().Add(rx::MainThread().OnFrame(rx::FramePhase::FixedUpdate, [raw] { raw->Step(); }));
    // Puts the spot in its resting state. An object with its own body becomes kinematic with
    // trigger colliders; one without keeps no body and gets solid colliders.
    raw->RemoveOrRestoreRigidBody(raw->initialRigidBodySettingsOnDisable_, false);
    for (const auto& collider : GetColliders(spot)) {
        // A null collider gives a null cast and is skipped. The loop only announces the
        // conversion; the mesh stays concave until SetupRigidBody runs.
        auto* mesh = dynamic_cast<physics::MeshCollider*>(collider.Get());
        if (!mesh || mesh->convex) continue;
        const ScriptValue line = "Concave mesh collider on object " + mesh->GetGameObject().Name() +
                                 " is not supported. It will be automatically converted to a convex collider.";
        DebugModule::Add(line);
        Log::Info("[Blocks] {}", line.get<std::string>());
    }
    return physics;
}

// Spots without physics, such as code spots, are ignored.
void PhysicsModule::OnSpotMoved(BlocksSpot& spot) {
    if (auto* physics = PhysicsOf(spot)) physics->RegisterMovement();
}

SpotPhysics* PhysicsModule::PhysicsOf(const BlocksSpot& spot) const {
    auto it = spotPhysics_.find(&spot);
    return it == spotPhysics_.end() ? nullptr : it->second;
}

// Rebuilds the colliders, the box and the reverse lookup of one spot. Its old reverse entries go
// first, or an object that has lost its colliders would still lead to this spot.
void PhysicsModule::CacheAllColliders(BlocksSpot& spot) {
    std::erase_if(colliderReverseLookup_, [&spot](const auto& entry) { return entry.second == &spot; });
    CachedColliders cache;
    if (auto object = spot.spotModel().SceneObject()) {
        Collect<physics::BoxCollider>(*object, cache.colliders);
        Collect<physics::MeshCollider>(*object, cache.colliders);
        Collect<physics::SphereCollider>(*object, cache.colliders);
        Collect<physics::CapsuleCollider>(*object, cache.colliders);
    }
    // The key is the game object, not the collider, so a box and a sphere on one object share an
    // entry. An object already claimed by another spot stays with that spot, because try_emplace
    // does not overwrite.
    for (const auto& collider : cache.colliders) colliderReverseLookup_.try_emplace(IdOf(&collider->GetGameObject()), &spot);
    colliderLookup_[&spot] = std::move(cache);
    // The cache has to be in the map before this line, as CurrentBounds reads the colliders from
    // there.
    colliderLookup_[&spot].bounds = CurrentBounds(spot);
    if (auto* physics = PhysicsOf(spot); physics && physics->collisionHandler_)
        physics->collisionHandler_->Listen(colliderLookup_[&spot].colliders);
}

// Returns a copy, so a caller can go on looping while colliders are re-cached. A spot that is not
// cached gives an empty list.
std::vector<engine::Ref<physics::Collider>> PhysicsModule::GetColliders(const BlocksSpot& spot) const {
    auto it = colliderLookup_.find(&spot);
    return it == colliderLookup_.end() ? std::vector<engine::Ref<physics::Collider>>{} : it->second.colliders;
}

// Joins the boxes of the cached colliders at their present pose and skips those that are gone. The
// optional lets the first real box start the union; starting from a default Bounds would mix that
// box into the result.
Bounds PhysicsModule::CurrentBounds(const BlocksSpot& spot) const {
    auto it = colliderLookup_.find(&spot);
    if (it == colliderLookup_.end()) return Bounds();
    std::optional<Bounds> box;
    for (const auto& collider : it->second.colliders) {
        if (!collider) continue;
        const Bounds bounds = collider->GetBounds();
        if (box)
            box->Encapsulate(bounds);
        else
            box = bounds;
    }
    return box.value_or(Bounds());
}

// The box as it was at the last CacheAllColliders. It does not follow the spot when it moves;
// CurrentBounds does.
Bounds PhysicsModule::CachedBounds(const BlocksSpot& spot) const {
    auto it = colliderLookup_.find(&spot);
    return it == colliderLookup_.end() ? Bounds() : it->second.bounds;
}

// Null means the collider belongs to no cached spot, which is how the handlers recognise a
// possible floor hit.
BlocksSpot* PhysicsModule::GetBlocksSpotFromCollider(const physics::Collider& collider) const {
    auto it = colliderReverseLookup_.find(IdOf(&collider.GetGameObject()));
    return it == colliderReverseLookup_.end() ? nullptr : it->second;
}

// Goes through the spot's identifier, so a spot the Space module does not know is not returned.
// Before the first CreateSpotPhysics there is no Space module to ask and the result is null.
BlocksSpot* PhysicsModule::SpotOf(ISpotModel& spotModel) const {
    if (!spaceModule_) return nullptr;
    return spaceModule_->GetSpot(spotModel.Uuid()).get();
}

// Only spots with physics off and collisions on enter the list for the overlap test. A spot that
// is already listed has its entry replaced, so it is never compared with itself as two entries.
void PhysicsModule::RegisterMovement(SpotPhysics& physics, BlocksSpot& spot, ISpotModel& spotModel) {
    if (physics.enabled() || !physics.collisions()) return;
    for (auto& entry : movingObjects_)
        if (entry.physics == &physics) {
            entry = MovingSpot{&physics, &spot, &spotModel};
            return;
        }
    movingObjects_.push_back(MovingSpot{&physics, &spot, &spotModel});
}

void PhysicsModule::UnregisterMovement(SpotPhysics& physics) {
    std::erase_if(movingObjects_, [&physics](const MovingSpot& entry) { return entry.physics == &physics; });
}

bool PhysicsModule::IsMoving(const SpotPhysics& physics) const {
    return std::any_of(movingObjects_.begin(), movingObjects_.end(),
                       [&physics](const MovingSpot& entry) { return entry.physics == &physics; });
}

// The order does not matter: a pair stored as (a, b) also matches a query for (b, a).
bool PhysicsModule::IsActiveKinematicPair(const BlocksSpot* a, const BlocksSpot* b) const {
    return std::any_of(activeKinematicCollisions_.begin(), activeKinematicCollisions_.end(), [a, b](const auto& pair) {
        return (pair.first == a && pair.second == b) || (pair.first == b && pair.second == a);
    });
}

// Answers whether a hit should be dropped and records it as well, so call it only when an event
// would otherwise run. A pair is found in either order. Each hit renews the time, so a steady
// contact stays silent: with a limit of 1 second, hits at 0, 0.6 and 1.2 fire once, since the last
// comes only 0.6 after the one before.
bool PhysicsModule::CollisionAlreadyFired(BlocksSpot* spot, BlocksSpot* otherSpot, int a, int b) {
    const double now = Now();
    auto it = collisionHistory_.find({a, b});
    if (it == collisionHistory_.end()) it = collisionHistory_.find({b, a});
    if (it == collisionHistory_.end()) {
        collisionHistory_.emplace(ObjectPair{a, b}, now);
        return false;
    }
    const bool expired = now - it->second > kCollisionRepeatSeconds;
    it->second = now;
    if (!expired) return true;
    // Even after the limit, two spots on the active overlap list stay silent until they part.
    // Callers that pass null for the spots skip this check.
    return spot && otherSpot && IsActiveKinematicPair(spot, otherSpot);
}

void PhysicsModule::RunCollisionEvent(ISpotModel& spotModel, const CollisionData& data) {
    if (BlocksEngine* engine = this->engine()) engine->Run(BlocksEvents::Collision, &spotModel, &data);
}

// Handles a solid contact reported by the engine. The loop runs at least once, even without
// contact points. Each pass looks at the same two colliders, so after the first event the history
// drops the rest and several contact points still give one event.
void PhysicsModule::HandleCollision(ISpotModel& spotModel, const physics::Collision& collision) {
    auto self = spotModel.SceneObject();
    for (size_t i = 0; i < std::max<size_t>(collision.contacts.size(), 1); ++i) {
        engine::Ref<physics::Collider> own = collision.collider;
        engine::Ref<physics::Collider> other = collision.otherCollider;
        if (!own || !other) return;
        engine::Ref<physics::Collider> found = other;
        // The engine may name this spot's own collider as the other one. In that case the partner
        // is on the opposite side, so the two are swapped.
        if (self && &found->GetGameObject() == self.Get()) found = own;
        BlocksSpot* spot = SpotOf(spotModel);
        BlocksSpot* otherSpot = GetBlocksSpotFromCollider(*found);
        const int a = IdOf(&own->GetGameObject());
        const int b = IdOf(&other->GetGameObject());
        if (!otherSpot) {
            // The history is asked last, so a floor hit nobody wants leaves no record. The floor's
            // flag alone allows the global event; the spot's own flag is checked later, before its
            // handler runs.
            if (floor_->enableCollisionEvents() && found->GetGameObject().Name() == Floor::kObjectName &&
                !CollisionAlreadyFired(nullptr, nullptr, a, b)) {
                const CollisionData data{nullptr, false};
                RunCollisionEvent(spotModel, data);
                InvokeLocalCollisionEvents(spotModel, nullptr, data);
            }
            continue;
        }
        // One side wanting events is enough to go on. Hits that neither side wants are skipped
        // before the history is touched, so they cannot silence a later hit that is wanted.
        if (!(spot && spot->enableCollisionEvents()) && !otherSpot->enableCollisionEvents()) continue;
        if (CollisionAlreadyFired(spot, otherSpot, a, b)) continue;
        const CollisionData data{&otherSpot->spotModel(), false};
        RunCollisionEvent(spotModel, data);
        InvokeLocalCollisionEvents(spotModel, otherSpot, data);
    }
}

// Handles an overlap with a trigger collider; a collider that belongs to no spot is passed on as a
// possible floor hit. The history key uses the root objects of both spots, so several child
// colliders entering together count as one hit.
void PhysicsModule::HandleTrigger(ISpotModel& spotModel, physics::Collider& collider) {
    BlocksSpot* otherSpot = GetBlocksSpotFromCollider(collider);
    if (!otherSpot) {
        HandleFloorCollision(true, spotModel, &collider.GetGameObject());
        return;
    }
    BlocksSpot* spot = SpotOf(spotModel);
    if (!(spot && spot->enableCollisionEvents()) && !otherSpot->enableCollisionEvents()) return;
    if (CollisionAlreadyFired(spot, otherSpot, IdOf(spotModel.SceneObject().Get()),
                              IdOf(otherSpot->spotModel().SceneObject().Get())))
        return;
    const CollisionData data{&otherSpot->spotModel(), true};
    RunCollisionEvent(spotModel, data);
    InvokeLocalCollisionEvents(spotModel, otherSpot, data);
}

// Needs the floor's flag and the spot's flag, and an object with the floor's name. The 0 in the
// key stands for the floor, which keeps these records apart from those between two spots.
void PhysicsModule::HandleFloorCollision(bool isTrigger, ISpotModel& spotModel, engine::GameObject* object) {
    if (!object || object->Name() != Floor::kObjectName || !floor_->enableCollisionEvents()) return;
    BlocksSpot* spot = SpotOf(spotModel);
    if (!spot || !spot->enableCollisionEvents()) return;
    if (CollisionAlreadyFired(nullptr, nullptr, IdOf(spotModel.SceneObject().Get()), 0)) return;
    const CollisionData data{nullptr, isTrigger};
    RunCollisionEvent(spotModel, data);
    InvokeLocalCollisionEvents(spotModel, nullptr, data);
}

// Runs the handlers set on the two spots, then the snapping events. Each handler runs only if its
// own spot has collision events on, so a hit that passed because of one side does not reach the
// other side's handler.
void PhysicsModule::InvokeLocalCollisionEvents(ISpotModel& spotModel, BlocksSpot* otherSpot,
                                               const CollisionData& data) {
    BlocksEngine* engine = this->engine();
    if (!engine) return;
    // The collision parameters the Event module hands to a collision event.
    auto* events = FindModule<EventModule>(blocksController());
    // The parameters are read before the reset and returned, so the Event module is not left
    // holding this collision while the handler runs. Without an Event module the handler gets an
    // empty value.
    const auto parameters = [events](ISpotModel* spot, const CollisionData& collision) {
        if (!events) return ScriptValue();
        events->SetEventParameters(BlocksEvents::Collision, spot, &collision);
        ScriptValue value = events->CurrentParameters();
        value["isTrigger"] = collision.isTrigger;
        events->ResetEventParameters();
        return value;
    };
    BlocksSpot* spot = SpotOf(spotModel);
    if (spot && spot->enableCollisionEvents() && spot->onCollisionEvent().IsSet())
        spot->onCollisionEvent().Invoke(parameters(&spotModel, data));
    if (otherSpot && otherSpot->onCollisionEvent().IsSet() && otherSpot->enableCollisionEvents() && spaceModule_ &&
        spaceModule_->GetSpot(otherSpot->spotModel().Uuid())) {
        engine->ResetConstraints();
        // The second handler sees the event from its own side. If spot A hits spot B, the handler
        // of B gets B as spot and A as otherSpot.
        otherSpot->onCollisionEvent().Invoke(
            parameters(&otherSpot->spotModel(), CollisionData{&spotModel, data.isTrigger}));
    }
    // Floor hits never get here with two spots, so they cause no snapping events.
    if (spot && otherSpot)
        if (auto* interaction = InteractionModule::Of(blocksController())) interaction->InvokeSnappingEvents(*spot, *otherSpot);
}

void PhysicsModule::CleanupObsoleteCollisions() {
    // Runs from the back, so erasing an entry does not shift those still to be visited.
    for (size_t i = activeKinematicCollisions_.size(); i-- > 0;) {
        auto [a, b] = activeKinematicCollisions_[i];
        SpotPhysics* pa = PhysicsOf(*a);
        SpotPhysics* pb = PhysicsOf(*b);
        const auto erase = [this, i] { activeKinematicCollisions_.erase(activeKinematicCollisions_.begin() + i); };
        // The list is only for pairs that both have physics off and collisions on. When either
        // side changes that, or loses its physics object, the pair is dropped without a look at
        // the boxes.
        if (!pa || !pb || pa->enabled() || pb->enabled() || !pa->collisions() || !pb->collisions()) {
            erase();
            continue;
        }
        // Boxes are compared only if one of the two is on the moving list. A resting pair keeps
        // its entry, and so does not fire again, without the cost of new bounds.
        if ((IsMoving(*pa) || IsMoving(*pb)) && !Intersects(CurrentBounds(*a), CurrentBounds(*b))) erase();
    }
}

void PhysicsModule::ProcessKinematicCollisionEvents() {
    if (movingObjects_.empty()) return;
    // Each moving spot's box at its pose now, taken once per step.
    std::vector<Bounds> boxes;
    boxes.reserve(movingObjects_.size());
    for (const auto& entry : movingObjects_) boxes.push_back(CurrentBounds(*entry.spot));
    // Handlers called below can move spots and so change movingObjects_. The copy keeps the loop
    // valid and its indexes in step with the boxes.
    const auto moving = movingObjects_;
    for (size_t i = 0; i < moving.size(); ++i) {
        bool anyWithEvents = false;
        for (size_t j = 0; j < moving.size(); ++j) {
            if (j == i || !moving[j].spot->enableCollisionEvents()) continue;
            anyWithEvents = true;
            if (IsActiveKinematicPair(moving[i].spot, moving[j].spot) || !Intersects(boxes[i], boxes[j])) continue;
            // The pair is recorded before its handlers run. With two overlapping spots that both
            // want events, i = 0 and j = 1 fires, and i = 1 and j = 0 then finds the pair active
            // and skips it.
            activeKinematicCollisions_.emplace_back(moving[i].spot, moving[j].spot);
            HandleKinematicCollision(*moving[i].spotModel, *moving[j].spot, *moving[j].spotModel);
        }
        if (i == 0 && !anyWithEvents) return;
    }
}

// Passes null for the spots on purpose of the history check: the caller has just put this pair on
// the active list, so with the spots given, a hit after the repeat limit would be dropped by its
// own entry.
void PhysicsModule::HandleKinematicCollision(ISpotModel& spotModel, BlocksSpot& other, ISpotModel& otherModel) {
    BlocksSpot* spot = SpotOf(spotModel);
    if (!(spot && spot->enableCollisionEvents()) && !other.enableCollisionEvents()) return;
    if (CollisionAlreadyFired(nullptr, nullptr, IdOf(spotModel.SceneObject().Get()),
                              IdOf(otherModel.SceneObject().Get())))
        return;
    // Marked as a trigger because both spots have physics off, and SetupRigidBody gives such spots
    // trigger colliders.
    const CollisionData data{&otherModel, true};
    RunCollisionEvent(spotModel, data);
    InvokeLocalCollisionEvents(spotModel, &other, data);
}

}  // namespace korvan::blocks

namespace korvan::blocks {

// Builds the script documentation as plain data. Nothing links it to the code, so a property
// renamed or added in Properties or Members has to be changed here by hand. The alias isEnabled is
// accepted by scripts but not listed.
docs::BDModule PhysicsModule::GetDocumentation() {
    using namespace docs;
    const auto var = [](const char* version, const char* name, BDType type, const char* description,
                        BDAttribute attribute = BDAttribute::ReadWrite) -> DocPtr {
        return std::make_shared<BDVar>(version, name, type, description, attribute);
    };
    // Shared by addForce and addTorque, so the single vector parameter is called force in both
    // entries and only its description differs.
    const auto impulse = [](const char* name, const char* description, const char* parameter) -> DocPtr {
        return std::make_shared<BDFunc>(
            "1.4.2", name, BDType::None, description,
            std::vector<std::shared_ptr<BDParam>>{
                std::make_shared<BDParam>("1.4.2", "force", parameter, BDType::Vector3)});
    };
    auto floor = std::make_shared<BDObject>(
        "0.3.0", "Floor", "Object representing a floor used for collisions", true,
        std::vector<DocPtr>{
            var("0.3.0", "enabled", BDType::Boolean,
                "Floor collider is enabled (default true). Set to false if you want to use your own floor collider."),
            var("1.5.0", "enableCollisionEvents", BDType::Boolean,
                "Enable OnCollision events for spot collisions with the floor plane (default false).")});
    auto physics = std::make_shared<BDObject>(
        "0.3.0", "Physics", "Physics related functions and variables", true,
        std::vector<DocPtr>{std::make_shared<BDVar>("0.3.0", "floor", std::string("Floor"),
                                                    "Invisible floor object used for collisions")});
    auto spot = std::make_shared<BDObject>(
        "0.3.1", "SpotPhysics", "Spot specific physics related functions and variables", false,
        std::vector<DocPtr>{
            var("0.3.1", "enabled", BDType::Boolean,
                "Enable physics for a spot. Spot will be influenced by external forces when not moved by script and "
                "(when collisions is true) will influence other spots with physics enabled."),
            var("0.3.2", "useGravity", BDType::Boolean, "Controls whether gravity affects this spot."),
            var("2.0.0", "collisions", BDType::Boolean,
                "Allow the spot to collide and influence other physically enabled spots during its non physical "
                "movement. Note: When spot is a snapping target and collisions are enabled, the spot will be removed "
                "as snapping target. (default true)"),
            var("1.3.2", "velocity", BDType::Vector3, "Velocity of the object (length in meters per second)."),
            var("1.3.2", "drag", BDType::Number, "Drag (velocity reduction over time) of the spot."),
            var("1.3.2", "mass", BDType::Number, "Mass of the spot in kg."),
            var("1.3.2", "angularVelocity", BDType::Vector3,
                "The angular velocity of the spot measured in radians per second."),
            var("1.3.2", "angularDrag", BDType::Number,
                "Angular drag (angular velocity reduction over time) of the spot."),
            impulse("addForce",
                    "Apply an impulse force to the physics enabled spot and change the velocity by force / mass.",
                    "Force vector in world coordinates, with length in Newtons per second."),
            impulse("addTorque",
                    "Apply angular momentum to the physics enabled spot and change the angular velocity by torque / "
                    "mass.",
                    "Force vector relative to the spot, in kilogram-meters-squared per second.")});
    return BDModule("1.2.0", "Physics module", "Let's get physical", {floor, physics, spot});
}

}  // namespace korvan::blocks
