/*
 * Runs one current state per controller layer and turns the sampled clips into a posed, moving
 * object. SetController builds the runtime layers, hashes and parameter values, and Play switches
 * states. Step then works in a fixed order: undo the last look-at turns, advance and sample the
 * layers, move root motion from the root bone to the object, notify the pass triggers, solve the
 * look-at. layers_ and hashes_ run parallel to the controller's layers, so one index serves all
 * three. Setting a parameter stores a type-checked value and does not itself switch states.
 */
#include "platform/engine/Animator.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <stdexcept>

#include "platform/engine/GameObject.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Transform.h"

namespace korvan::engine {

namespace {

const char* TypeText(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Float: return "float";
        case AnimatorParameterType::Int: return "int";
        case AnimatorParameterType::Bool: return "bool";
        case AnimatorParameterType::Trigger: return "trigger";
    }
    return "unknown";
}

const AnimatorParameter* Find(const std::vector<AnimatorParameter>& parameters, const std::string& name) {
    for (const auto& parameter : parameters) {
        if (parameter.name == name) return &parameter;
    }
    return nullptr;
}

}  // namespace

// Computes the standard reflected CRC-32 of the name's bytes and returns its bits as a signed int,
// so hashes may be negative. Play and HasState compare against hashes made here.
int Animator::StringToHash(const std::string& name) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : name) {
        crc ^= byte;
        // The subtraction yields all ones when the low bit is set and zero otherwise, so the
        // polynomial is applied without a branch.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return static_cast<int>(~crc);
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    // Everything derived from the old controller is dropped first, so a null controller leaves no
    // layers or values, and a new one starts its states at time 0 with default parameters.
    layers_.clear();
    hashes_.clear();
    values_.clear();
    if (!controller_) return;
    for (const auto& layer : controller_->layers) {
        const int count = static_cast<int>(layer.states.size());
        // An out-of-range default falls back to state 0. A layer without states also gets 0, which
        // is no valid index there, so users of the index check for an empty layer first.
        layers_.push_back({layer.defaultState >= 0 && layer.defaultState < count ? layer.defaultState : 0, 0.0f});
        auto& hashes = hashes_.emplace_back();
        hashes.reserve(layer.states.size());
        for (const auto& state : layer.states)
            hashes.push_back({StringToHash(layer.name + "." + state.name), StringToHash(state.name)});
    }
    for (const auto& parameter : controller_->parameters) {
        // A default holding the wrong alternative is replaced by the zero of the declared type.
        // This keeps each stored value in step with its parameter type, which the std::get calls
        // in the getters depend on.
        auto value = parameter.defaultValue;
        switch (parameter.type) {
            case AnimatorParameterType::Float:
                if (!std::holds_alternative<float>(value)) value = 0.0f;
                break;
            case AnimatorParameterType::Int:
                if (!std::holds_alternative<int>(value)) value = 0;
                break;
            case AnimatorParameterType::Bool:
            case AnimatorParameterType::Trigger:
                if (!std::holds_alternative<bool>(value)) value = false;
                break;
        }
        values_[parameter.name] = value;
    }
}

const std::string& Animator::GetLayerName(int layer) const {
    if (layer < 0 || layer >= LayerCount()) throw std::out_of_range("Animator: no layer " + std::to_string(layer));
    return controller_->layers[layer].name;
}

// Expects a valid layer index; on a layer without states, at() throws, so callers skip those
// beforehand.
const AnimatorStateDefinition& Animator::StateOf(int layer) const {
    return controller_->layers[layer].states.at(layers_[layer].state);
}

// A state without a clip counts as one second long, so its normalized time equals its time in
// seconds and divisions by the length stay finite.
float Animator::LengthOf(const AnimatorStateDefinition& state) const {
    return state.clip ? state.clip->Length() : 1.0f;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    GetLayerName(layer);  // checks the layer
    AnimatorStateInfo info;
    // A layer without states has nothing to report and returns the default-constructed info.
    if (controller_->layers[layer].states.empty()) return info;
    const auto& state = StateOf(layer);
    const auto& hashes = hashes_[layer][layers_[layer].state];
    info.fullPathHash = hashes.fullPath;
    info.shortNameHash = hashes.shortName;
    info.length = LengthOf(state);
    // Not wrapped: 2.5 seconds into a one-second clip gives 2.5, whose whole part counts finished
    // cycles.
    info.normalizedTime = layers_[layer].time / info.length;
    info.speed = state.speed;
    info.loop = state.loop;
    return info;
}

bool Animator::HasState(int layer, int stateHash) const {
    if (layer < 0 || layer >= LayerCount()) return false;
    for (const auto& hashes : hashes_[layer]) {
        if (hashes.fullPath == stateHash || hashes.shortName == stateHash) return true;
    }
    return false;
}

// Switches at once, without blending, to the first state whose full path or short name has this
// hash. A negative layer searches the layers in order and stops at the first match; a layer past
// the end matches nothing and returns false.
bool Animator::Play(int stateHash, int layer, float normalizedTime) {
    for (int index = 0; index < LayerCount(); ++index) {
        if (layer >= 0 && index != layer) continue;
        const auto& definition = controller_->layers[index];
        for (int state = 0; state < static_cast<int>(definition.states.size()); ++state) {
            const auto& candidate = definition.states[state];
            const auto& hashes = hashes_[index][state];
            if (hashes.fullPath != stateHash && hashes.shortName != stateHash) continue;
            auto& runtime = layers_[index];
            const bool same = runtime.state == state;
            runtime.state = state;
            // A negative normalizedTime means no start was asked for: a state that is already
            // current goes on from where it is, and a newly entered one starts at 0. With 0.5 and
            // a two-second clip, time becomes 1.
            if (normalizedTime >= 0)
                runtime.time = normalizedTime * LengthOf(candidate);
            else if (!same)
                runtime.time = 0;
            return true;
        }
    }
    return false;
}

bool Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
    return Play(StringToHash(stateName), layer, normalizedTime);
}

const std::vector<AnimatorParameter>& Animator::Parameters() const {
    static const std::vector<AnimatorParameter> none;
    return controller_ ? controller_->parameters : none;
}

// The one gate for the getters and setters: an unknown name or a type other than the declared one
// throws std::invalid_argument. The final at() finds its entry because SetController stored one
// for each parameter.
const std::variant<float, int, bool>& Animator::Value(const std::string& name, AnimatorParameterType type) const {
    const AnimatorParameter* parameter = Find(Parameters(), name);
    if (!parameter) throw std::invalid_argument("Animator: no parameter '" + name + "'");
    const bool matches = parameter->type == type;
    if (!matches)
        throw std::invalid_argument("Animator: parameter '" + name + "' is a " + TypeText(parameter->type) +
                                    ", not a " + TypeText(type));
    return values_.at(name);
}

std::variant<float, int, bool>& Animator::Value(const std::string& name, AnimatorParameterType type) {
    // Reuses the const checks; casting const away is valid because this overload runs on a
    // non-const object.
    return const_cast<std::variant<float, int, bool>&>(static_cast<const Animator&>(*this).Value(name, type));
}

float Animator::GetFloat(const std::string& name) const {
    return std::get<float>(Value(name, AnimatorParameterType::Float));
}
void Animator::SetFloat(const std::string& name, float value) { Value(name, AnimatorParameterType::Float) = value; }
int Animator::GetInteger(const std::string& name) const { return std::get<int>(Value(name, AnimatorParameterType::Int)); }
void Animator::SetInteger(const std::string& name, int value) { Value(name, AnimatorParameterType::Int) = value; }
bool Animator::GetBool(const std::string& name) const { return std::get<bool>(Value(name, AnimatorParameterType::Bool)); }
void Animator::SetBool(const std::string& name, bool value) { Value(name, AnimatorParameterType::Bool) = value; }
void Animator::SetTrigger(const std::string& name) { Value(name, AnimatorParameterType::Trigger) = true; }
void Animator::ResetTrigger(const std::string& name) { Value(name, AnimatorParameterType::Trigger) = false; }
bool Animator::IsTriggerSet(const std::string& name) const {
    return std::get<bool>(Value(name, AnimatorParameterType::Trigger));
}

void Animator::SetBoneTransform(HumanBodyBones bone, Ref<Transform> transform) {
    if (!transform) {
        bones_.erase(bone);
        return;
    }
    HumanBone& mapped = bones_[bone];
    mapped.transform = transform;
    // Stores the bone's rotation relative to the object at the moment of mapping. Facing treats
    // this pose as looking along the object's forward, so map bones while the figure looks
    // straight ahead.
    mapped.rest = glm::inverse(GetTransform().Rotation()) * transform->Rotation();
    mapped.turned = false;
}

Ref<Transform> Animator::GetBoneTransform(HumanBodyBones bone) const {
    auto it = bones_.find(bone);
    return it == bones_.end() || !it->second.transform ? Ref<Transform>() : it->second.transform;
}

// The head alone decides, and SolveLookAt relies on this check before it reads the head's
// transform.
bool Animator::IsHuman() const { return static_cast<bool>(GetBoneTransform(HumanBodyBones::Head)); }

// The overall weight lasts for one step at most: Step zeroes it before the IK passes and again
// after solving. To keep looking, set it from an ikPasses_ observer in each step.
void Animator::SetLookAtWeight(float weight, float body, float head, float eyes, float clamp) {
    lookAtWeights_ = {weight, body, head, eyes, clamp};
}

void Animator::SetRootBone(Ref<Transform> bone) {
    rootBone_ = std::move(bone);
    lastRoot_.reset();
    if (!rootBone_) return;
    // The first step measures from here.
    rootReference_ = RootPose();
    lastRoot_ = rootReference_;
    // -1 stands for no base state and makes TakeRootMotion report no motion.
    lastBaseState_ = LayerCount() > 0 && !controller_->layers[0].states.empty() ? layers_[0].state : -1;
}

namespace {

// A rigid motion: `rotation`, then a move by `position`.
struct Motion {
    Vector3 position{0.0f};
    Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// Composes like a matrix product, with `second` expressed in the frame that `first` leads to. If
// `first` moves by (1, 0, 0) with a half turn about Y and `second` moves by (0, 0, 2), the result
// is at (1, 0, -2).
Motion Then(const Motion& first, const Motion& second) {
    return {first.position + first.rotation * second.position, glm::normalize(first.rotation * second.rotation)};
}

// Undoes a motion: Then(motion, Inverse(motion)) is no motion. The position has to be turned back
// as well as negated, because Then rotates it.
Motion Inverse(const Motion& motion) {
    const Quaternion back = glm::inverse(motion.rotation);
    return {back * -motion.position, back};
}

float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }

}  // namespace

// The root bone's pose in the object's space, so that moving the object itself does not count as
// clip motion. Needs a root bone.
Animator::Pose Animator::RootPose() const {
    const Transform& self = GetTransform();
    return {self.InverseTransformPoint(rootBone_->Position()),
            glm::normalize(glm::inverse(self.Rotation()) * rootBone_->Rotation())};
}

void Animator::HoldRootBone() {
    const Transform& self = GetTransform();
    rootBone_->SetPosition(self.TransformPoint(rootReference_.position));
    rootBone_->SetRotation(glm::normalize(self.Rotation() * rootReference_.rotation));
}

// Root motion is taken when it will be applied here or when a trigger has an observer for it.
// Otherwise the root bone keeps the motion that the clip gives it.
bool Animator::ExtractsRootMotion(const std::vector<Ref<AnimatorPassTrigger>>& triggers) const {
    if (!rootBone_) return false;
    if (applyRootMotion_) return true;
    for (const auto& trigger : triggers)
        if (trigger && trigger->moves_.HasObservers()) return true;
    return false;
}

// Poses the layers in order at their current times without advancing them, so TakeRootMotion can
// call it again to put the pose back.
void Animator::SampleLayers() {
    for (int index = 0; index < LayerCount(); ++index) {
        const auto& definition = controller_->layers[index];
        if (definition.states.empty()) continue;
        const auto& state = StateOf(index);
        if (!state.clip || definition.weight <= 0) continue;
        const float length = LengthOf(state);
        const float time = layers_[index].time;
        const float at = state.loop ? AnimationClip::WrappedTime(time, length, WrapMode::Loop)
                                    : AnimationClip::WrappedTime(time, length, WrapMode::ClampForever);
        state.clip->Sample(GetGameObject(), at, definition.weight);
    }
}

// Measures how far the clip moved the root bone since the last step, turns that into the object's
// world-space deltas and puts the bone back. It must run right after SampleLayers, while the bone
// still has its sampled pose. `baseTimeBefore` is the base layer's time before this step's
// advance.
void Animator::TakeRootMotion(float baseTimeBefore) {
    const Pose now = RootPose();
    Motion motion;  // relative to the root pose of the last step
    const int baseState = LayerCount() > 0 && !controller_->layers[0].states.empty() ? layers_[0].state : -1;
    // On the first step, or after the base state changed, the previous pose belongs to no common
    // clip; the motion then stays zero, which avoids a jump between unrelated poses.
    if (lastRoot_ && baseState >= 0 && baseState == lastBaseState_) {
        const Motion last{lastRoot_->position, lastRoot_->rotation};
        const Motion current{now.position, now.rotation};
        const auto& state = StateOf(0);
        const float length = LengthOf(state);
        const auto cycle = [length](float time) { return static_cast<long>(std::floor(time / length)); };
        // Counts the cycle borders crossed. With length 1, going from 0.9 to 1.2 gives 1, and
        // going backwards from 0.2 to -0.3 gives -1, because floor rounds down.
        const long loops = state.loop && state.clip ? cycle(layers_[0].time) - cycle(baseTimeBefore) : 0;
        if (loops == 0) {
            motion = Then(Inverse(last), current);
        } else {
            // The clip started again on the way: add up the motion to the end of each cycle.
            const auto sampleAt = [this, &state](float seconds) {
                state.clip->Sample(GetGameObject(), seconds, 1.0f);
                const Pose pose = RootPose();
                return Motion{pose.position, pose.rotation};
            };
            const Motion end = sampleAt(length);
            const Motion start = sampleAt(0.0f);
            const Motion forward = Then(Inverse(start), end);  // one whole cycle
            if (loops > 0) {
                motion = Then(Inverse(last), end);
                // From 0.5 to 3.25 with length 1, three borders are crossed: 0.5 to the end, two
                // whole cycles, then 0.25 from the start, 2.75 seconds of motion in all.
                for (long i = 1; i < loops; ++i) motion = Then(motion, forward);
                motion = Then(motion, Then(Inverse(start), current));
            } else {
                // Playing backwards mirrors this: back to the start, whole cycles undone, then
                // from the end back to the current pose.
                motion = Then(Inverse(last), start);
                for (long i = 1; i < -loops; ++i) motion = Then(motion, Inverse(forward));
                motion = Then(motion, Then(Inverse(end), current));
            }
            SampleLayers();  // back to this step's pose
        }
    }
    // `now` was read before HoldRootBone moves the bone, so the next step compares sampled poses
    // with each other and not with the held one.
    lastRoot_ = now;
    lastBaseState_ = baseState;

    // The object moves so that the held bone makes the motion: object' = object x R x M x R^-1.
    const Motion reference{rootReference_.position, rootReference_.rotation};
    // This solves object' x R = object x R x M, where R is the held pose and M the clip's motion.
    const Motion local = Then(Then(reference, motion), Inverse(reference));
    const Transform& self = GetTransform();
    deltaPosition_ = self.TransformVector(local.position);
    // Conjugating by the object's rotation expresses the turn in world space, so it is applied
    // from the left.
    deltaRotation_ = glm::normalize(self.Rotation() * local.rotation * glm::inverse(self.Rotation()));
    HoldRootBone();
}

void Animator::ApplyBuiltinRootMotion() {
    Transform& self = GetTransform();
    self.SetPositionAndRotation(self.Position() + deltaPosition_, glm::normalize(deltaRotation_ * self.Rotation()));
    // Clearing the deltas keeps a second call in the same step from moving the object twice.
    deltaPosition_ = Vector3(0.0f);
    deltaRotation_ = QuaternionIdentity;
}

// Puts back the local rotations saved before the last look-at. Without this, a bone that no clip
// drives would keep its turn and be turned further in each step.
void Animator::RestoreTurnedBones() {
    for (auto& [id, bone] : bones_) {
        if (bone.turned && bone.transform) bone.transform->SetLocalRotation(bone.animated);
        bone.turned = false;
    }
}

// Removing the rest rotation gives the object's forward at mapping time, then carried along by the
// bone's turns since, whatever way the bone's own axes point.
Vector3 Animator::Facing(const HumanBone& bone) const {
    return bone.transform->Rotation() * glm::inverse(bone.rest) * Vector3Forward;
}

void Animator::Turn(HumanBone& bone, const Vector3& target, float fraction) {
    if (fraction <= 0.0f) return;
    const Quaternion whole = FromToRotation(Facing(bone), target);
    const Quaternion part = glm::slerp(QuaternionIdentity, whole, std::min(fraction, 1.0f));
    bone.transform->SetRotation(glm::normalize(part * bone.transform->Rotation()));
}

void Animator::SolveLookAt() {
    const float weight = Clamp01(lookAtWeights_.global);
    if (weight <= 0.0f || !IsHuman()) return;
    // The animated pose is saved before the first turn, for RestoreTurnedBones to put back at the
    // next step.
    for (auto& [id, bone] : bones_) {
        if (!bone.transform) continue;
        bone.animated = bone.transform->LocalRotation();
        bone.turned = true;
    }
    const Transform& self = GetTransform();
    const Vector3 forward = self.Forward();
    // A clamp of 0 allows the full 180 degrees, 0.5 allows 90, and 1 allows none, which leaves
    // only the object's forward.
    const float limit = (1.0f - Clamp01(lookAtWeights_.clamp)) * 180.0f;
    // The direction from `from` to the target, turned back toward the object's forward to the limit.
    const auto toward = [&](const Vector3& from) {
        const Vector3 direction = lookAtPosition_ - from;
        const float angle = Angle(forward, direction);
        if (angle <= limit) return direction;
        // Straight behind, turn about the object's up rather than over the top.
        if (angle > 179.9f) return AngleAxis(limit, self.Up()) * forward;
        // With a limit of 90 and a target at 120 degrees this takes 0.75 of the turn. The angle
        // exceeds the limit here, so it is not zero.
        return glm::slerp(QuaternionIdentity, FromToRotation(forward, direction), limit / angle) * forward;
    };
    // Read anew for each bone, because turning the spine or neck can move the head and so change
    // the direction to the target.
    const auto head = [this] { return bones_.at(HumanBodyBones::Head).transform->Position(); };

    // Bones of a chain share the turn: after bone k of the chain the facing has gone `reached[k]`
    // of the whole way, each bone turning its share of what is left.
    const auto turnChain = [&](std::initializer_list<HumanBodyBones> chain, float from, float to) {
        std::vector<HumanBone*> mapped;
        for (HumanBodyBones id : chain) {
            auto it = bones_.find(id);
            if (it != bones_.end() && it->second.transform) mapped.push_back(&it->second);
        }
        float done = from;
        for (size_t k = 0; k < mapped.size(); ++k) {
            const float reached = from + (to - from) * static_cast<float>(k + 1) / static_cast<float>(mapped.size());
            // For three bones going from 0 to 0.5, the marks are 1/6, 1/3 and 1/2, and the
            // fractions 1/6, 1/5 and 1/4; what is left is 5/6 x 4/5 x 3/4 = 1/2. The check avoids
            // dividing by zero once the whole way is done.
            if (done < 1.0f) Turn(*mapped[k], toward(head()), (reached - done) / (1.0f - done));
            done = reached;
        }
    };
    // The spine takes up to half of the turn, the neck and head the rest of theirs; the eyes then
    // turn each from its own place.
    const float body = weight * Clamp01(lookAtWeights_.body) * 0.5f;
    // The maximum keeps the head from falling behind the body: with weight 1, body 0.8 and head
    // 0.2, both shares are 0.4, and neck and head add no turn of their own.
    const float headShare = std::max(body, weight * Clamp01(lookAtWeights_.head));
    turnChain({HumanBodyBones::Spine, HumanBodyBones::Chest, HumanBodyBones::UpperChest}, 0.0f, body);
    turnChain({HumanBodyBones::Neck, HumanBodyBones::Head}, body, headShare);
    const float eyes = weight * Clamp01(lookAtWeights_.eyes);
    for (HumanBodyBones id : {HumanBodyBones::LeftEye, HumanBodyBones::RightEye}) {
        auto it = bones_.find(id);
        if (it != bones_.end() && it->second.transform)
            Turn(it->second, toward(it->second.transform->Position()), eyes);
    }
}

void Animator::Step(float seconds) {
    if (!controller_) return;
    RestoreTurnedBones();
    // Kept from before the advance so that TakeRootMotion can count the loops passed in this step.
    const float baseTimeBefore = layers_.empty() ? 0.0f : layers_[0].time;
    for (int index = 0; index < LayerCount(); ++index) {
        const auto& definition = controller_->layers[index];
        if (definition.states.empty()) continue;
        layers_[index].time += seconds * speed_ * StateOf(index).speed;
    }
    SampleLayers();

    const auto triggers = GetGameObject().GetComponents<AnimatorPassTrigger>();
    // Zeroed even when no root motion is taken, so that the IK observers never see the deltas of
    // an earlier step.
    deltaPosition_ = Vector3(0.0f);
    deltaRotation_ = QuaternionIdentity;
    if (ExtractsRootMotion(triggers)) {
        TakeRootMotion(baseTimeBefore);
        bool handled = false;
        for (const auto& trigger : triggers)
            if (trigger && trigger->moves_.HasObservers()) {
                // One observer is enough to replace the built-in motion; the object then moves
                // only as the observers move it.
                handled = true;
                trigger->moves_.OnNext(rx::Unit());
            }
        if (!handled) ApplyBuiltinRootMotion();
    } else {
        // Forgetting the last pose makes extraction start afresh when it resumes, so motion from
        // the time between does not arrive in one jump.
        lastRoot_.reset();
    }

    lookAtWeights_.global = 0.0f;
    // The IK passes come after the root motion, so observers choose their look-at target with the
    // object already moved.
    for (const auto& trigger : triggers)
        if (trigger) trigger->ikPasses_.OnNext(rx::Unit());
    SolveLookAt();
    lookAtWeights_.global = 0.0f;
}

void Animator::Update() { Step(static_cast<float>(Runtime::Current().DeltaTime())); }

}  // namespace korvan::engine
