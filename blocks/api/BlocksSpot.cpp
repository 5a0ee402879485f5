/*
 * Gives scripts control over one spot's pose, visibility, attachment, material and collision
 * callback, through the function tables at the end. A pose can be driven by a tween, by facing the
 * camera, by following a leader, by physics or by synchronisation. The Set methods first stop the
 * drivers that compete for the value and then call the matching Update method, while the per-frame
 * followers call Update directly so that they do not stop themselves. Update cancels a running
 * synchronisation and reports the move to the controller. Callbacks registered here capture the
 * spot by raw pointer or weakly, and Dispose ends the raw ones.
 */
#include "blocks/api/BlocksSpot.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <typeinfo>

#include <fmt/format.h>

#include "blocks/BlocksExtensions.h"
#include "blocks/BlocksSpotAttachmentManager.h"
#include "blocks/api/AnimationModule.h"
#include "blocks/api/PhysicsModule.h"
#include "blocks/api/ScriptArguments.h"
#include "blocks/api/ScriptVectors.h"
#include "blocks/api/SpaceModule.h"
#include "blocks/api/SpotMaterial.h"
#include "blocks/api/SpotTweens.h"
#include "core/player/PlayerCamera.h"
#include "core/spots/IMaterialsSpotModel.h"
#include "core/spots/ISpotModel.h"
#include "platform/engine/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/rx/FrameScheduler.h"
#include "platform/tween/Tween.h"

namespace korvan::blocks {
namespace {

Quaternion QuaternionArgument(const HostCall& call, int index, const char* what) {
    const auto value = ReadQuaternion(call.Value(index));
    if (!value) throw ScriptThrow(std::string(what) + " takes a rotation (x, y, z, w).");
    return *value;
}

// Omitted: the default; otherwise a finite number.
double SecondsArgument(const HostCall& call, int index, double fallback) {
    if (call.IsNullOrUndefined(index)) return fallback;
    const double seconds = call.Number(index);
    if (!std::isfinite(seconds)) throw ScriptThrow("The duration takes a number of seconds.");
    return seconds;
}

// Only exactly 0 and 1 select the first two types: an omitted argument or 0 gives Normal, 1 gives
// KeepYUp, and 0.5, 2 or NaN gives NoRotation.
AttachType AttachTypeArgument(const HostCall& call, int index) {
    if (call.IsNullOrUndefined(index)) return AttachType::Normal;
    const double value = call.Number(index);
    if (value == 0.0) return AttachType::Normal;
    if (value == 1.0) return AttachType::KeepYUp;
    return AttachType::NoRotation;  // any other value
}

std::string Text(const Vector3& v) { return fmt::format("({:g}, {:g}, {:g})", v.x, v.y, v.z); }

// Exact: the engine's == treats rotations a sixth of a degree apart as equal, and a slow tween
// moves less than that in a frame.
bool Same(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool Same(const Quaternion& a, const Quaternion& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

// Used to turn a world rotation into a local one, as inverse(parent) * world. A root object has no
// parent, so the identity leaves its world rotation as the local one.
Quaternion WorldRotationOfParent(const engine::Transform& transform) {
    auto parent = transform.Parent();
    return parent ? parent->Rotation() : QuaternionIdentity;
}

}  // namespace

BlocksSpot::BlocksSpot(SpaceModule& module, std::shared_ptr<ISpotModel> spotModel)
    : BlocksAPIBaseObject(module), spotModel_(std::move(spotModel)), onCollision_(module.blocksController()) {
    // Checked before the first use of the model in this body, as the lines below dereference it
    // without a test.
    if (!spotModel_) throw std::invalid_argument("A spot script object needs a spot");
    playerCamera_ = module.blocksController().playerCamera();
    if (auto record = spotModel_->AbstractResponse()) name_ = record->Name;
    id_ = spotModel_->Uuid().ToString();
    // The three helpers receive this spot while its constructor is still running: name_, id_ and
    // playerCamera_ are set by now, but weak_from_this() stays empty until the owning shared_ptr
    // exists.
    physics_ = module.CreateSpotPhysics(*this, *spotModel_);
    animation_ = module.CreateSpotAnimation(*this, *spotModel_);
    interaction_ = module.CreateSpotInteraction(*this, *spotModel_);
    // On a reset of the controller the spot returns to its initial state first and the script
    // callbacks run after it, so they see the reset pose.
    subscriptions_.Add(module.blocksController().Reset().Subscribe([this](rx::Unit) {
        Reset();
        // Iterates over a copy, so a callback that adds or removes entries of OnPostReset cannot
        // invalidate the loop.
        const auto callbacks = OnPostReset;
        for (const auto& callback : callbacks)
            if (callback) callback();
    }));
    // Runs before the subscriptions below, so a material state they deliver lands on top of this
    // reset and is not wiped by it.
    Reset();
    // One subscription per spot, however many material objects scripts make: each received list
    // is applied once, through a material object of its own.
    if (auto* materials = dynamic_cast<IMaterialsSpotModel*>(spotModel_.get())) {
        subscriptions_.Add(materials->MaterialSet().Subscribe(
            [this](const std::shared_ptr<ISpotMaterialState::MaterialStates>& states) {
                // A state that fails to apply is logged and dropped here, so the exception does
                // not reach whoever published the state.
                try {
                    NewMaterial()->ApplyStates(states);
                } catch (...) {
                    Log::Error("The material state of spot '{}' could not be applied: {}", name_,
                               Log::Describe(std::current_exception()));
                }
            }));
    }
    // A starting position synchronisation takes over from the local drivers: an attachment or a
    // movement tween left running would write its own position over the synchronised one in later
    // frames.
    subscriptions_.Add(spotModel_->OnPositionSyncStart().Subscribe([this](rx::Unit) {
        Detach();
        StopMove();
        space().blocksController().SpotMoved(*this);
    }));
    // Facing the camera writes the rotation on each update, so it has to end together with the
    // rotation tween.
    subscriptions_.Add(spotModel_->OnRotationSyncStart().Subscribe([this](rx::Unit) {
        StopRotate();
        FacingCameraStop();
        space().blocksController().SpotMoved(*this);
    }));
    subscriptions_.Add(spotModel_->OnScaleSyncStart().Subscribe([this](rx::Unit) {
        StopResize();
        space().blocksController().SpotMoved(*this);
    }));
}

BlocksSpot::~BlocksSpot() = default;

// The cast holds because the constructor accepts only a SpaceModule and passes that same module to
// the base.
SpaceModule& BlocksSpot::space() const { return static_cast<SpaceModule&>(module()); }

// Null while the model has no scene object, so each caller tests the result. It is looked up anew
// on every call and not kept, as the object can come and go under the model.
engine::Transform* BlocksSpot::transform() const {
    auto object = spotModel_->SceneObject();
    return object ? &object->GetTransform() : nullptr;
}

physics::Rigidbody* BlocksSpot::rigidbody() const {
    auto object = spotModel_->SceneObject();
    return object ? object->GetComponent<physics::Rigidbody>().Get() : nullptr;
}

// Derives the script-visible type from the C++ class of the model: a class
// korvan::NonAbstractBoxSpotModel becomes NonAbstractBoxSpotModel, then BoxSpotModel, then
// BoxSpot. Renaming a model class therefore changes what scripts read here.
std::string BlocksSpot::type() const {
    const auto& model = *spotModel_;
    const char* mangled = typeid(model).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    // If demangling fails, the mangled name is used as it is. The demangled buffer comes from
    // malloc, hence the free below, which accepts null as well.
    std::string name = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    // Template arguments go first because they can hold "::" themselves: for a::BoxSpotModel<b::C>
    // the search for the last "::" would otherwise leave "C>".
    if (const auto angle = name.find('<'); angle != std::string::npos) name.resize(angle);
    if (const auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
    // The concrete class of the code spot's abstract model carries its parent's name.
    if (name.starts_with("NonAbstract")) name = name.substr(11);
    constexpr std::string_view suffix = "SpotModel";
    if (name.ends_with(suffix)) name = name.substr(0, name.size() - suffix.size()) + "Spot";
    return name;
}

// Local to the parent, like rotation and scale below. Without a scene object the three return
// neutral values: zero, identity and one.
Vector3 BlocksSpot::position() const {
    auto* t = transform();
    return t ? t->LocalPosition() : Vector3(0.0f);
}
Quaternion BlocksSpot::rotation() const {
    auto* t = transform();
    return t ? t->LocalRotation() : QuaternionIdentity;
}
Vector3 BlocksSpot::scale() const {
    auto* t = transform();
    return t ? t->LocalScale() : Vector3(1.0f);
}

// An assignment by a script overrides every other driver of the position: the attachment, the
// tween and physics are ended first, even when the value equals the current one, or they would
// move the spot away again.
void BlocksSpot::SetPosition(const Vector3& value) {
    Detach();
    StopMove();
    DisablePhysics();
    UpdatePosition(value);
}

// Ends the rotation tween and camera facing before the write, since either would replace the new
// rotation on its next step.
void BlocksSpot::SetRotation(const Quaternion& value) {
    StopRotate();
    FacingCameraStop();
    DisablePhysics();
    UpdateRotation(value);
}

void BlocksSpot::SetScale(const Vector3& value) {
    StopResize();
    DisablePhysics();
    UpdateScale(value);
}

// Writes the position without stopping tweens or the attachment, which is what a follower needs.
// An unchanged value returns early, so a follower at rest neither cancels a synchronisation nor
// reports a move each frame.
void BlocksSpot::UpdatePosition(const Vector3& value) {
    auto* t = transform();
    if (!t || Same(t->LocalPosition(), value)) return;
    spotModel_->CancelPositionSync().Execute();
    t->SetLocalPosition(value);
    space().blocksController().SpotMoved(*this);
}

void BlocksSpot::UpdateRotation(const Quaternion& value) {
    auto* t = transform();
    if (!t || Same(t->LocalRotation(), value)) return;
    spotModel_->CancelRotationSync().Execute();
    t->SetLocalRotation(value);
    space().blocksController().SpotMoved(*this);
}

void BlocksSpot::UpdateScale(const Vector3& value) {
    auto* t = transform();
    if (!t) return;
    // Compared before the write, as afterwards the two would be equal. The scale is written in
    // either case; only the cancelling and the report depend on a change.
    const bool changed = !Same(t->LocalScale(), value);
    if (changed) spotModel_->CancelScaleSync().Execute();
    t->SetLocalScale(value);
    if (changed) space().blocksController().SpotMoved(*this);
}

// Created on first use and then shared by every material object of this spot, so that they all
// work on the same data.
const std::shared_ptr<SpotMaterialData>& BlocksSpot::materialData() {
    if (!materialData_) materialData_ = std::make_shared<SpotMaterialData>();
    return materialData_;
}

// Returns a new wrapper around the shared data on each call, or null for a spot type without
// materials. Callers that have not checked the type must test the result.
std::shared_ptr<SpotMaterial> BlocksSpot::NewMaterial() {
    if (!SpaceModule::SupportsMaterial(*spotModel_)) return nullptr;
    return std::make_shared<SpotMaterial>(space(), spotModel_, materialData());
}

// Writes the recorded pose straight to the transform, so it neither cancels a synchronisation nor
// reports a move. With no record the pose stays as it is, but pausing, tweens, camera facing, the
// attachment and the material are still reset.
void BlocksSpot::Reset(bool handMaterialState) {
    if (auto* t = transform()) {
        if (auto record = spotModel_->AbstractResponse()) {
            t->SetLocalPosition(record->Position);
            // The record stores Euler angles, while the transform takes a quaternion.
            t->SetLocalRotation(EulerToQuaternion(record->Rotation));
            // The record's scale is the spot's own size here, so the initial pose keeps it.
            t->SetLocalScale(record->Scale);
        }
    }
    SetPausing(false);
    Stop();
    FacingCameraStop();
    Detach();
    if (auto material = NewMaterial()) {
        // Has to precede the material's Reset: with handMaterialState false, the changes made by
        // that Reset are not to be handed on as state changes.
        material->SetSuspendStateChanges(!handMaterialState);
        material->Reset();
        // materialData_ is non-null here because NewMaterial created it if it was missing.
        materialData_->Reset(nullptr, -1);
    }
}

void BlocksSpot::Stop() {
    StopMove();
    StopRotate();
    StopResize();
}

// Killing the tween alone would leave a physics body drifting with the speed it had, so its linear
// velocity is zeroed too.
void BlocksSpot::StopMove() {
    tween::Tweens::Kill(movementId());
    StopVelocities(true, false);
}

void BlocksSpot::StopRotate() {
    tween::Tweens::Kill(rotationId());
    StopVelocities(false, true);
}

void BlocksSpot::StopResize() {
    tween::Tweens::Kill(resizeId());
    StopVelocities(true, false);
}

// Does nothing without a rigidbody or for a kinematic one, which is not moved by its velocity.
void BlocksSpot::StopVelocities(bool linear, bool angular) {
    auto* body = rigidbody();
    if (!body || body->Settings().isKinematic) return;
    if (linear) body->SetVelocity(Vector3(0.0f));
    if (angular) body->SetAngularVelocity(Vector3(0.0f));
}

// A spot without a physics object yields null from the cast, and the call then has no effect.
void BlocksSpot::DisablePhysics() {
    if (auto* physics = dynamic_cast<SpotPhysics*>(physics_.get())) physics->SetEnabled(false);
}

// Reports tweens only: a spot that falls under physics or is carried by a leader has no tween
// under this id and does not count as moving. The same holds for the two below.
bool BlocksSpot::isMoving() const { return tween::Tweens::IsTweening(movementId(), false); }
bool BlocksSpot::isRotating() const { return tween::Tweens::IsTweening(rotationId(), false); }
bool BlocksSpot::isResizing() const { return tween::Tweens::IsTweening(resizeId(), false); }

void BlocksSpot::Show() { spotModel_->SetActive().Execute(true); }
void BlocksSpot::Hide() { spotModel_->SetActive().Execute(false); }
bool BlocksSpot::isVisible() const { return spotModel_->IsActiveSelf().Value(); }

// Stopping first keeps at most one frame callback alive, so a second start with another allAxis
// replaces the first one. The callback holds a raw this and has to end before the spot does;
// Dispose sees to that.
void BlocksSpot::FacingCameraStart(bool allAxis) {
    FacingCameraStop();
    facingCamera_ = rx::MainThread().OnFrame(rx::FramePhase::Update, [this, allAxis] {
        // While paused the callback stays registered but leaves the rotation alone, so resuming
        // picks up again without a new start.
        if (isPausing_ || !playerCamera_) return;
        auto* t = transform();
        auto camera = playerCamera_->transform();
        if (!t || !camera) return;
        // Points from the camera to the spot, so the spot's forward axis faces away from the
        // camera. With the spot at (0, 1, 5) and the camera at (0, 3, 0) it is (0, -2, 5); without
        // allAxis the height is dropped, giving (0, 0, 5), and the spot stays upright.
        Vector3 direction = t->Position() - camera->Position();
        if (!allAxis) direction.y = 0.0f;
        // With the camera straight above and the height dropped, the direction is zero and cannot
        // be normalised; the spot then keeps its rotation for this frame.
        if (glm::length(direction) < 1e-6f) return;
        const Quaternion world = LookRotation(glm::normalize(direction), Vector3Up);
        // LookRotation gives a world rotation, whereas UpdateRotation takes a local one, so the
        // parent's rotation is taken out.
        UpdateRotation(glm::normalize(glm::inverse(WorldRotationOfParent(*t)) * world));
    });
    DisablePhysics();
}

void BlocksSpot::FacingCameraStop() {
    if (facingCamera_) facingCamera_->Dispose();
    facingCamera_ = nullptr;
}

// Acts only on a change. A script that pauses just the animation thus keeps it paused when it
// calls resume on a spot that was not paused.
void BlocksSpot::SetPausing(bool pausing) {
    if (pausing == isPausing_) return;
    isPausing_ = pausing;
    // Tweens are reached in two ways, by this spot as their target and by the three ids, so both
    // the target and each id are paused or resumed.
    const std::string ids[] = {movementId(), rotationId(), resizeId()};
    if (pausing) {
        tween::Tweens::PauseTarget(this);
        for (const auto& id : ids) tween::Tweens::Pause(id);
    } else {
        tween::Tweens::PlayTarget(this);
        for (const auto& id : ids) tween::Tweens::Play(id);
    }
    if (auto* animation = dynamic_cast<SpotAnimation*>(animation_.get())) animation->SetPausing(pausing);
}

// Leaves the old leader before anything is checked, so a null target, a refused cycle or an
// unknown mesh name all end with the spot detached rather than still on its former leader.
void BlocksSpot::AttachTo(BlocksSpot* target, const std::string& meshName) {
    StopMove();
    Detach();
    if (!target) return;
    // Walks from the target up through its leaders. If A follows B, then B.attachTo(A) visits A
    // and then B, finds itself and is refused; attaching a spot to itself is caught on the first
    // step.
    for (BlocksSpot* leader = target; leader; leader = leader->attachedTo())
        if (leader == this) {
            Log::Warning("Unable to attach spot '{}' to '{}'. Circular reference detected.", name_, target->name());
            return;
        }
    auto object = target->spotModel().SceneObject();
    if (!object) return;
    engine::Ref<engine::Transform> leader(&object->GetTransform());
    if (!meshName.empty()) {
        leader = BlocksExtensions::GetComponentByName<engine::Transform>(object.Get(), meshName, false, true, true);
        if (!leader) {
            Detach();
            return;
        }
    }
    // Set before AttachToTransform, which clears both fields again if this spot has no scene
    // object. The leader is held weakly, so following a spot does not keep it alive.
    followSpot_ = target->weak_from_this();
    attachedToType_ = AttachedToType::Spot;
    AttachToTransform(leader, AttachType::Normal);
}

// Unlike attaching to a spot, this also ends a rotation tween. followSpot_ stays empty after the
// Detach, so the chain of leaders ends at this spot.
void BlocksSpot::AttachToCamera(AttachType type) {
    StopMove();
    StopRotate();
    Detach();
    auto camera = playerCamera_ ? playerCamera_->transform() : engine::Ref<engine::Transform>();
    if (!camera) return;
    attachedToType_ = AttachedToType::Camera;
    AttachToTransform(camera, type);
}

void BlocksSpot::AttachToInteractor(const engine::Ref<engine::Transform>& interactor, AttachType type) {
    StopMove();
    StopRotate();
    Detach();
    if (!interactor) return;
    attachedToType_ = AttachedToType::Interactor;
    AttachToTransform(interactor, type);
}

// Callers set attachedToType_ first; it is taken back here when either transform is missing, so
// the isAttached properties do not report an attachment that was never made.
void BlocksSpot::AttachToTransform(const engine::Ref<engine::Transform>& leader, AttachType type) {
    auto* own = transform();
    if (!own || !leader) {
        followSpot_.reset();
        attachedToType_ = AttachedToType::None;
        return;
    }
    followTransform_ = leader;
    const Quaternion inverseLeader = glm::inverse(leader->Rotation());
    // The offset is kept in the leader's rotated frame, without its scale. A spot at (12, 0, 0) on
    // an unrotated leader at (10, 0, 0) has offset (2, 0, 0); once the leader moves to (20, 0, 0)
    // and turns 180 degrees about y, the spot belongs at (18, 0, 0).
    const Vector3 offset = inverseLeader * (own->Position() - leader->Position());
    const Quaternion initial = own->Rotation();
    // The attachment manager holds the callback, so the weak reference keeps it from extending the
    // spot's life or calling into a spot that is gone.
    std::weak_ptr<BlocksSpot> weak = weak_from_this();
    module().blocksController().blocksSpotAttachmentManager().Attach(
        engine::Ref<engine::Transform>(own), leader, [weak, type, offset, initial, inverseLeader](engine::Transform& f) {
            if (auto self = weak.lock()) self->FollowLeader(f, type, offset, initial, inverseLeader);
        });
    // Tracks the carried spot's motion from now on, so that Detach can pass its velocities on to
    // the rigidbody.
    velocityTracker_.StartTracking(engine::Ref<engine::Transform>(own));
}

void BlocksSpot::FollowLeader(engine::Transform& leader, AttachType type, const Vector3& offset,
                              const Quaternion& initial, const Quaternion& inverseLeaderAtAttach) {
    auto* own = transform();
    if (!own) return;
    // Rotation is left alone for NoRotation, and also when this spot or a leader above it faces
    // the camera, as two writers would otherwise fight over it in each frame.
    if (!IsFacingCameraInChain() && (type == AttachType::Normal || type == AttachType::KeepYUp)) {
        Log::Info("Updating rotation:{}", name_);
        // How far the leader has turned since the attachment, applied on top of the spot's own
        // initial rotation. A leader that goes from 30 to 50 degrees about y takes a spot that
        // began at 10 degrees to 30.
        Quaternion turn = glm::normalize(leader.Rotation() * inverseLeaderAtAttach);
        // Keeps only the turn about the vertical axis, so a leader that tilts does not tilt the
        // spot.
        if (type == AttachType::KeepYUp) turn = EulerToQuaternion(Vector3(0.0f, QuaternionToEuler(turn).y, 0.0f));
        UpdateRotation(glm::normalize(glm::inverse(WorldRotationOfParent(*own)) * (turn * initial)));
    }
    // The offset turns with the leader's full rotation for every attach type; the type affects
    // only the spot's own orientation.
    const Vector3 world = leader.Position() + leader.Rotation() * offset;
    auto parent = own->Parent();
    // UpdatePosition and not SetPosition, which would detach the spot on the first follow step.
    // The world point is converted first, because a parented transform stores a local position.
    UpdatePosition(parent ? parent->InverseTransformPoint(world) : world);
}

// Starts with this spot and then climbs through its leaders. The guard bounds the walk at 10000
// spots, so it ends even if the chain were circular.
bool BlocksSpot::IsFacingCameraInChain() const {
    int guard = 0;
    for (const BlocksSpot* spot = this; spot && guard < 10000; spot = spot->attachedTo(), ++guard)
        if (spot->isAlwaysFacingCamera()) return true;
    return false;
}

void BlocksSpot::Detach(bool keepVelocity, bool keepAngularVelocity) {
    auto* own = transform();
    const bool held = own && module().blocksController().blocksSpotAttachmentManager().Detach(engine::Ref<engine::Transform>(own));
    // The attachment fields are cleared when the manager released a follower, or when there is no
    // scene object left that could be following.
    if (held || !own) {
        followSpot_.reset();
        followTransform_ = {};
        attachedToType_ = AttachedToType::None;
    }
    // Tracking ends in any case, even if no attachment was held, and yields the velocities for the
    // two flags below.
    const auto [velocity, angular] = velocityTracker_.StopTracking();
    auto* body = rigidbody();
    if (!body || body->Settings().isKinematic) return;
    // With a flag off, the body's current velocity is left as it is and not zeroed. Callers that
    // want the spot at rest stop it separately.
    if (keepVelocity) body->SetVelocity(velocity);
    if (keepAngularVelocity) body->SetAngularVelocity(angular);
}

// Compares the followed transform itself and not the attachment type; a null interactor matches
// nothing.
bool BlocksSpot::IsAttachedToInteractor(const engine::Transform* interactor) const {
    return interactor && followTransform_ && followTransform_.Get() == interactor;
}

// Runs once; later calls return at the flag. It ends the frame callback and the subscriptions,
// whose lambdas hold a raw this, so it has to run before the spot is destroyed.
void BlocksSpot::Dispose() {
    if (disposed_) return;
    disposed_ = true;
    Stop();
    velocityTracker_.Dispose();
    Detach();
    FacingCameraStop();
    subscriptions_.Dispose();
}

std::string BlocksSpot::ToString() {
    return fmt::format("Spot '{}': id: {}, position: {}, rotationEuler: {}", name_, id_, Text(position()),
                       Text(QuaternionToEuler(rotation())));
}

// The functions capture this raw, so the table may be used only while the spot lives. Tween
// starters return the tween, and the attachment and collision functions return the spot so that
// scripts can chain calls.
std::vector<std::pair<std::string, HostFunction>> BlocksSpot::Members() {
    const auto tweenStarter = [this](SpotTweenKind kind, bool relative, const char* what) -> HostFunction {
        return [this, kind, relative, what](HostCall& call) {
            // All arguments are read and checked before the tween starts, so a bad one throws and
            // leaves the spot untouched. The duration defaults to one second.
            const Vector3 value = VectorArgument(call, 0, what);
            const double seconds = SecondsArgument(call, 1, 1.0);
            if (!call.IsNullOrUndefined(2) && !call.IsFunction(2))
                throw ScriptThrow(std::string(what) + " takes a function to call on completion, or null.");
            auto started = SpotTween::Start(*this, kind, value, seconds, relative);
            started->SetOnComplete(call.Function(2));
            call.ReturnObject(started, true);
        };
    };
    const auto chained = [](std::function<void(HostCall&)> action) -> HostFunction {
        return [action = std::move(action)](HostCall& call) {
            action(call);
            call.ReturnThis();
        };
    };
    return {
        {"reset", [this](HostCall&) { Reset(true); }},
        {"move", tweenStarter(SpotTweenKind::Movement, true, "move")},
        {"moveTo", tweenStarter(SpotTweenKind::Movement, false, "moveTo")},
        {"rotate", tweenStarter(SpotTweenKind::EulerRotation, true, "rotate")},
        {"rotateTo", tweenStarter(SpotTweenKind::Rotation, false, "rotateTo")},
        {"resize", tweenStarter(SpotTweenKind::Resize, true, "resize")},
        {"resizeTo", tweenStarter(SpotTweenKind::Resize, false, "resizeTo")},
        {"stop", [this](HostCall&) { Stop(); }},
        {"stopMove", [this](HostCall&) { StopMove(); }},
        {"stopRotate", [this](HostCall&) { StopRotate(); }},
        {"stopResize", [this](HostCall&) { StopResize(); }},
        {"show", [this](HostCall&) { Show(); }},
        {"hide", [this](HostCall&) { Hide(); }},
        {"facingCameraStart", [this](HostCall& call) { FacingCameraStart(BoolArgument(call, 0)); }},
        {"facingCameraStop", [this](HostCall&) { FacingCameraStop(); }},
        {"pause", [this](HostCall&) { Pause(); }},
        {"resume", [this](HostCall&) { Resume(); }},
        {"attachTo", chained([this](HostCall& call) {
             // The cast gives null both for a null argument and for an object of another kind; the
             // next line tells them apart, so null detaches and a wrong object throws.
             auto target = std::dynamic_pointer_cast<BlocksSpot>(call.Object(0));
             if (!target && !call.IsNullOrUndefined(0)) throw ScriptThrow("attachTo takes a spot, or null.");
             AttachTo(target.get(), call.IsNullOrUndefined(1) ? std::string() : call.String(1));
         })},
        {"attachToCamera", chained([this](HostCall& call) { AttachToCamera(AttachTypeArgument(call, 0)); })},
        {"attachToInteractor", chained([this](HostCall& call) {
             auto interactor = std::dynamic_pointer_cast<IBlocksInteractor>(call.Object(0));
             if (!interactor) throw ScriptThrow("attachToInteractor takes an interactor of an interaction event.");
             AttachToInteractor(interactor->interactorTransform(), AttachTypeArgument(call, 1));
         })},
        {"detach", chained([this](HostCall& call) { Detach(BoolArgument(call, 0), BoolArgument(call, 1)); })},
        {"onCollision", chained([this](HostCall& call) {
             // Null removes the callback but leaves enableCollisionEvents_ as it was.
             if (call.IsNullOrUndefined(0)) {
                 onCollision_.Unset();
                 return;
             }
             auto callback = call.Function(0);
             if (!callback) throw ScriptThrow("onCollision takes a function, or null.");
             onCollision_.Set([callback](const ScriptValue& parameters) { callback->Call({parameters}); });
             // Setting a callback switches the events on by itself; a script can still turn them
             // off afterwards through the enableCollisionEvents property.
             enableCollisionEvents_ = true;
         })},
    };
}

// Each entry holds a name, a getter and a setter; an empty setter marks a property with no
// assignment. Assignments go through the same methods as the functions above, so setting position
// also ends a tween or an attachment.
std::vector<IBlocksAPIObject::Property> BlocksSpot::Properties() {
    const auto flag = [](bool value, HostCall& call) { call.Return(value); };
    const auto object = [](const std::shared_ptr<IBlocksAPIObject>& value, HostCall& call) {
        call.ReturnObject(value);
    };
    // Throws if the model has no materials and otherwise does nothing, so it goes first in both
    // accessors of material, ahead of the use of NewMaterial's result.
    const auto unsupportedMaterial = [this] {
        if (!dynamic_cast<IMaterialsSpotModel*>(spotModel_.get()))
            throw ScriptThrow("This spot type does not support materials.");
    };
    return {
        {"name", [this](HostCall& call) { call.Return(name_); }, {}},
        {"id", [this](HostCall& call) { call.Return(id_); }, {}},
        {"type", [this](HostCall& call) { call.Return(type()); }, {}},
        {"position", [this](HostCall& call) { call.Return(ToScript(position())); },
         [this](HostCall& call) { SetPosition(VectorArgument(call, 0, "position")); }},
        {"rotation", [this](HostCall& call) { call.Return(ToScript(rotation())); },
         [this](HostCall& call) { SetRotation(QuaternionArgument(call, 0, "rotation")); }},
        {"rotationEuler", [this](HostCall& call) { call.Return(ToScript(QuaternionToEuler(rotation()))); },
         [this](HostCall& call) { SetRotation(EulerToQuaternion(VectorArgument(call, 0, "rotationEuler"))); }},
        {"scale", [this](HostCall& call) { call.Return(ToScript(scale())); },
         [this](HostCall& call) { SetScale(VectorArgument(call, 0, "scale")); }},
        {"forward", [this](HostCall& call) {
             // Taken from the transform's own axis and normalised; without a scene object the
             // constant axis stands in. The up and right properties work alike.
             auto* t = transform();
             call.Return(ToScript(t ? glm::normalize(t->Forward()) : Vector3Forward));
         }, {}},
        {"up", [this](HostCall& call) {
             auto* t = transform();
             call.Return(ToScript(t ? glm::normalize(t->Up()) : Vector3Up));
         }, {}},
        {"right", [this](HostCall& call) {
             auto* t = transform();
             call.Return(ToScript(t ? glm::normalize(t->Right()) : Vector3Right));
         }, {}},
        {"isMoving", [this, flag](HostCall& call) { flag(isMoving(), call); }, {}},
        {"isRotating", [this, flag](HostCall& call) { flag(isRotating(), call); }, {}},
        {"isResizing", [this, flag](HostCall& call) { flag(isResizing(), call); }, {}},
        {"isVisible", [this, flag](HostCall& call) { flag(isVisible(), call); },
         [this](HostCall& call) { BoolArgument(call, 0) ? Show() : Hide(); }},
        {"isAlwaysFacingCamera", [this, flag](HostCall& call) { flag(isAlwaysFacingCamera(), call); },
         [this](HostCall& call) { BoolArgument(call, 0) ? FacingCameraStart(false) : FacingCameraStop(); }},
        {"isPausing", [this, flag](HostCall& call) { flag(isPausing(), call); },
         [this](HostCall& call) { SetPausing(BoolArgument(call, 0)); }},
        {"physics", [this, object](HostCall& call) { object(physics_, call); }, {}},
        {"animation", [this, object](HostCall& call) { object(animation_, call); }, {}},
        {"interaction", [this, object](HostCall& call) { object(interaction_, call); }, {}},
        // A new material object at every read, owned by the script.
        {"material", [this, unsupportedMaterial](HostCall& call) {
             unsupportedMaterial();
             call.ReturnObject(NewMaterial(), true);
         },
         [this, unsupportedMaterial](HostCall& call) {
             unsupportedMaterial();
             auto source = std::dynamic_pointer_cast<SpotMaterial>(call.Object(0));
             if (!source) throw ScriptThrow("material takes the material of a spot (SpotMaterial).");
             // Takes the values of the other material into this spot's own material data through a
             // temporary wrapper, so the script's source object does not become this spot's
             // material.
             NewMaterial()->Set(*source);
         }},
        {"attachedTo", [this](HostCall& call) {
             // Null for a spot attached to the camera or an interactor, as only AttachTo sets
             // followSpot_, and also null once the leader is gone.
             auto leader = followSpot_.lock();
             call.ReturnObject(leader);
         },
         [this](HostCall& call) {
             auto target = std::dynamic_pointer_cast<BlocksSpot>(call.Object(0));
             if (!target && !call.IsNullOrUndefined(0)) throw ScriptThrow("attachedTo takes a spot, or null.");
             // Assigning null detaches. No mesh name can be given this way, so the spot follows
             // the target's root object.
             AttachTo(target.get());
         }},
        {"isAttached", [this, flag](HostCall& call) { flag(attachedToType_ != AttachedToType::None, call); }, {}},
        {"isAttachedToSpot", [this, flag](HostCall& call) { flag(attachedToType_ == AttachedToType::Spot, call); }, {}},
        {"isAttachedToCamera",
         [this, flag](HostCall& call) { flag(attachedToType_ == AttachedToType::Camera, call); }, {}},
        {"isAttachedToInteractor",
         [this, flag](HostCall& call) { flag(attachedToType_ == AttachedToType::Interactor, call); }, {}},
        {"enableCollisionEvents", [this, flag](HostCall& call) { flag(enableCollisionEvents_, call); },
         [this](HostCall& call) { enableCollisionEvents_ = BoolArgument(call, 0); }},
    };
}

}  // namespace korvan::blocks
