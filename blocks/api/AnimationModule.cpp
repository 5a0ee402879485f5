/*
 * Gives scripts control over the animation of one spot: playing, pausing, speed, time, looping,
 * animator parameters, blend shapes and looking at a target. AnimationModule creates a
 * SpotAnimation per request. Script calls reach it through the functions bound in Members() and
 * Properties(), and it passes them to two kinds of engine component under the spot's scene object:
 * animators and legacy animations. For a spot model with animation support, a change ends in
 * StateModified(), which notifies the model; the model's update signal then collects the values
 * through FillState, and its set signal restores them through ApplyState. Subscriptions are kept
 * in the module's disposables.
 */
#include "blocks/api/AnimationModule.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "blocks/BlocksException.h"
#include "blocks/api/BlocksSpot.h"
#include "blocks/api/ScriptArguments.h"
#include "blocks/api/ScriptVectors.h"
#include "blocks/api/SpaceModule.h"
#include "core/player/PlayerCamera.h"
#include "core/spots/AnimationsBasedSpotState.h"
#include "core/spots/ISpotModel.h"
#include "core/spots/SpotCapabilities.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Transform.h"
#include "platform/render/Renderer.h"
#include "platform/rx/Combining.h"
#include "platform/rx/FrameOperators.h"

namespace korvan::blocks {
namespace {

// The size test comes first because the comparison walks `b` without an end of its own. The casts
// to unsigned char are needed since std::tolower is undefined for negative char values, which
// bytes above 127 become where char is signed.
bool SameIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// SetLoopType casts a script's number to AnimationLoopType after this test, so the bounds have to
// follow the enum when it gains a value.
bool IsDefinedLoopType(int value) { return value >= -2 && value <= 2; }

// Name and type must both match, and the name is case-sensitive. An animator without a controller
// counts as having no parameters. Read and Write use the result just as a yes or no.
const engine::AnimatorParameter* FindParameter(const engine::Animator& animator, const std::string& name,
                                               engine::AnimatorParameterType type) {
    if (!animator.Controller()) return nullptr;
    for (const auto& parameter : animator.Parameters())
        if (parameter.name == name && parameter.type == type) return &parameter;
    return nullptr;
}

// The alternative held by the variant selects the parameter type; its value plays no part. That is
// why 0.0f, 0 and false serve as type tags further down.
engine::AnimatorParameterType TypeOf(const SpotAnimation::ParameterValue& value) {
    if (std::holds_alternative<float>(value)) return engine::AnimatorParameterType::Float;
    if (std::holds_alternative<int>(value)) return engine::AnimatorParameterType::Int;
    return engine::AnimatorParameterType::Bool;
}

// The value of a parameter of the kind of `kind`; none when the animator has no such parameter.
std::optional<SpotAnimation::ParameterValue> Read(const engine::Animator& animator, const std::string& name,
                                                  const SpotAnimation::ParameterValue& kind) {
    // Asking the animator for a parameter it lacks is avoided here, so a float request for a name
    // that is an integer parameter gives none instead of a number.
    if (!FindParameter(animator, name, TypeOf(kind))) return std::nullopt;
    if (std::holds_alternative<float>(kind)) return animator.GetFloat(name);
    if (std::holds_alternative<int>(kind)) return animator.GetInteger(name);
    return animator.GetBool(name);
}

// An animator without a parameter of this name and type is skipped silently. This lets callers
// write one value to all animators of a spot although just some of them know the parameter.
void Write(engine::Animator& animator, const std::string& name, const SpotAnimation::ParameterValue& value) {
    if (!FindParameter(animator, name, TypeOf(value))) return;
    if (const auto* f = std::get_if<float>(&value)) animator.SetFloat(name, *f);
    if (const auto* i = std::get_if<int>(&value)) animator.SetInteger(name, *i);
    if (const auto* b = std::get_if<bool>(&value)) animator.SetBool(name, *b);
}

// The last line may use std::get without a test, since float and int have been handled and bool is
// the alternative left.
bool IsZero(const SpotAnimation::ParameterValue& value) {
    if (const auto* f = std::get_if<float>(&value)) return *f == 0.0f;
    if (const auto* i = std::get_if<int>(&value)) return *i == 0;
    return !std::get<bool>(value);
}

// A missing name becomes the empty string, which Play reads as the current animation.
std::string TextArgument(const HostCall& call, int index) {
    return call.IsNullOrUndefined(index) ? std::string() : call.String(index);
}

// Ends a subscription held by `held` (it may belong to the module's disposables).
void End(CompositeDisposable& disposables, DisposablePtr& held) {
    // An empty handle is accepted, and the handle is emptied at the end, so ending the same
    // look-at twice does nothing the second time.
    if (!held) return;
    // Taken out of the module's list as well, or the list would grow with each look-at a script
    // starts.
    disposables.Remove(held);
    held->Dispose();
    held.reset();
}

// The object behind the script name "Animation". It offers no functions; the work is done by the
// SpotAnimation of each spot.
class AnimationAPI final : public IBlocksAPIObject {
public:
    std::vector<std::pair<std::string, HostFunction>> Members() override { return {}; }
    std::string ToString() override { return "Animation"; }
};

}  // namespace

// Called each time a SpotAnimation takes over the handler. GetOrAddComponent may return a handler
// an earlier one used, so the weight starts again from 0.
void AnimationIKHandler::Init() {
    animator = GetComponent<engine::Animator>();
    lookAtGlobalWeight = 0;
}

// Collects the components once, so those added to the scene object later are not seen. The blend
// shape cache exists when there is at least one skinned renderer. A model without animation
// support stops halfway: it can play, but has no look-at handlers, no saved state and no preset
// loop type.
SpotAnimation::SpotAnimation(AnimationModule& module, BlocksSpot& spot, ISpotModel& spotModel)
    : BlocksAPIBaseObject(module), spot_(&spot), spotModel_(&spotModel) {
    playerCamera_ = module.blocksController().playerCamera();
    auto root = spotModel.SceneObject();
    if (root) {
        legacyAnimations_ = root->GetComponentsInChildren<engine::Animation>();
        animators_ = root->GetComponentsInChildren<engine::Animator>();
        const auto skinned = root->GetComponentsInChildren<render::SkinnedMeshRenderer>();
        if (!skinned.empty()) {
            blendShapeCache_.emplace();
            for (const auto& renderer : skinned) {
                // The cache maps a shape name to its renderer and index. When two renderers have a
                // shape of the same name, the later one replaces the earlier, and the weight
                // functions then reach that renderer.
                const auto& mesh = renderer->SharedMesh();
                if (!mesh) continue;
                for (int i = 0; i < mesh->BlendShapeCount(); ++i)
                    (*blendShapeCache_)[mesh->BlendShapes()[static_cast<size_t>(i)].name] = {renderer, i};
            }
        }
    }
    animSpot_ = dynamic_cast<IBlocksAnimationSpotModel*>(&spotModel);
    if (!animSpot_) return;
    for (const auto& animator : animators_) {
        if (!animator) continue;
        auto handler = animator->GetGameObject().GetOrAddComponent<AnimationIKHandler>();
        handler->Init();
        // A reused handler may still hold the subscription of an earlier SpotAnimation. Without
        // ending it, the root motion would be applied twice per move.
        End(module.disposables(), handler->onAnimatorMoveDisposable);
        handler->onAnimatorMoveDisposable =
            handler->OnAnimatorMoveAsObservable().Subscribe([animator = handler->animator](rx::Unit) {
                if (animator) animator->ApplyBuiltinRootMotion();
            });
        module.disposables().Add(handler->onAnimatorMoveDisposable);
        // Two animators on one game object share one handler. Listing it twice would make
        // StartLookAt subscribe it twice in a row.
        if (std::find(animationIKHandlers_.begin(), animationIKHandlers_.end(), handler) == animationIKHandlers_.end())
            animationIKHandlers_.push_back(handler);
    }
    // Both callbacks keep a plain `this`, so this object has to live until the module's
    // disposables end the subscriptions.
    module.disposables().Add(animSpot_->AnimationUpdate().Subscribe(
        [this](const std::shared_ptr<AnimationsBasedSpotState>& state) {
            if (state) FillState(*state);
        }));
    module.disposables().Add(
        animSpot_->AnimationSet().Subscribe([this](const std::shared_ptr<AnimationsBasedSpotState>& state) {
            if (state) ApplyState(*state);
        }));
    // Sets the starting loop type on the component of the default clip, since nothing has been
    // played yet. It does nothing when there is no such clip.
    SetLoopType(static_cast<int>(AnimationLoopType::none));
}

// The cast holds because the constructor takes an AnimationModule and passes that same object to
// the base class.
AnimationModule& SpotAnimation::animationModule() const { return static_cast<AnimationModule&>(module()); }

// Stays quiet while ApplyState runs, because restoring a state goes through the same setters as a
// script and would otherwise be reported as a new change.
void SpotAnimation::StateModified() {
    if (!suspendStateChanges_ && animSpot_) spotModel_->NotifyStateChanged();
}

// An empty name stands for the current animation. The names of the clips are compared without
// regard to case, and the first match over all components wins. With no match both pointers are
// null, so callers test `state` before use. The pointers are borrowed from the component and are
// not meant to be stored.
SpotAnimation::ClipState SpotAnimation::GetAnimationClipState(const std::string& requested) const {
    const std::string name = requested.empty() ? currentAnimation().value_or(std::string()) : requested;
    if (name.empty()) return {};
    for (const auto& component : legacyAnimations_) {
        if (!component) continue;
        for (const auto& state : component->States())
            if (SameIgnoringCase(state->Clip()->Name(), name)) return {component.Get(), state.get()};
    }
    return {};
}

// Tries the name as an animator state, either plain or with its layer in front. "Base.Run"
// searches for a layer called "Base" and plays there. "Run" has no dot, so the whole name is taken
// as the layer name; unless a layer is called that, the layer stays -1 and all layers are checked
// afterwards.
bool SpotAnimation::PlayState(const std::string& name) {
    if (animators_.empty()) return false;
    const std::string layerName = name.substr(0, name.find('.'));
    const int hash = engine::Animator::StringToHash(name);
    bool played = false;
    for (const auto& animator : animators_) {
        if (!animator || !animator->Controller()) continue;
        int layer = -1;
        for (int i = 0; i < animator->LayerCount(); ++i)
            if (animator->GetLayerName(i) == layerName) layer = i;
        // A successful Play is not enough to count as played: the current state is compared with
        // the hash of the requested name. The full path hash fits names with a layer, the short
        // one plain names.
        if (!animator->Play(name, layer)) continue;
        // The state is current on its layer now (on any layer when none was named).
        for (int i = layer < 0 ? 0 : layer; i < (layer < 0 ? animator->LayerCount() : layer + 1); ++i) {
            const auto info = animator->GetCurrentAnimatorStateInfo(i);
            if (info.fullPathHash == hash || info.shortNameHash == hash) played = true;
        }
    }
    // Resumes on success alone, so that after a miss PlayClip finds the pause flag as it was.
    if (played) SetPausing(false);
    return played;
}

// Starts the clip on each component that has a state of this name, ignoring case. `name` is
// rewritten to the spelling of the state found, because Play on the component is given the exact
// name.
bool SpotAnimation::PlayClip(std::string& name) {
    bool played = false;
    for (const auto& component : legacyAnimations_) {
        if (!component) continue;
        for (const auto& state : component->States()) {
            if (!SameIgnoringCase(state->Name(), name)) continue;
            name = state->Name();
            played = component->Play(name) || played;
            // One state per component is started; the search goes on with the next component.
            break;
        }
    }
    // Resuming comes after the clips have been started, since SetPausing(false) calls Play()
    // without a name on each component that is not playing yet. It happens even when no state
    // matched.
    SetPausing(false);
    return played;
}

// Animator states are tried first and legacy clips after that. With no name and no current
// animation it just resumes.
void SpotAnimation::Play(const std::string& requested) {
    const std::string name = requested.empty() ? currentAnimation().value_or(std::string()) : requested;
    if (name.empty()) {
        SetPausing(false);
        return;
    }
    // PlayClip changes its argument, so it gets a copy and the name is remembered as the script
    // wrote it. The later searches ignore case, so either spelling finds the clip.
    std::string clipName = name;
    // An unknown name leaves the last played name as it was, so time, length and loop type keep
    // referring to the previous animation.
    if (!PlayState(name) && !PlayClip(clipName)) return;
    lastPlayedAnimationName_ = name;
    StateModified();
}

void SpotAnimation::SetPausing(bool pausing) {
    // Setting the same value again neither restarts a component nor reports a change.
    if (pausing == isPausing_) return;
    isPausing_ = pausing;
    // The flag has to be set before this line, because speed() returns 0 while paused. On resuming
    // it gives the custom speed: after SetSpeed(2), a pause and a resume, the animators get 2
    // again.
    const float running = speed();
    for (const auto& animator : animators_)
        if (animator) animator->SetSpeed(pausing ? 0.0f : running);
    for (const auto& component : legacyAnimations_) {
        if (!component) continue;
        // A stopped component has no running state to speed up, so it is started first when
        // resuming.
        if (!pausing && !component->IsPlaying()) component->Play();
        for (const auto& state : component->States())
            if (state->Enabled()) state->SetSpeed(pausing ? 0.0f : running);
    }
    StateModified();
}

// A paused animation moves to its start and stays paused. A running one is played again, which
// also restarts a clip that had ended.
void SpotAnimation::Rewind() {
    SetTimeProgress(0.0f);
    if (!isPausing_) Play({});
}

// Puts back what scripts changed: speed 1 and not paused, no look-at, and the first recorded
// values of parameters and blend shapes. The recorded values are kept afterwards, so a later reset
// returns to the same values and FillState still knows which names to save.
void SpotAnimation::Reset() {
    if (!animSpot_) return;
    SetSpeed(1.0f);
    LookAtStop();
    for (const auto& animator : animators_)
        if (animator)
            for (const auto& [name, value] : initialParameterValues_) Write(*animator, name, value);
    if (blendShapeCache_)
        for (const auto& [name, weight] : initialBlendShapeValues_) {
            auto it = blendShapeCache_->find(name);
            if (it != blendShapeCache_->end() && it->second.first)
                it->second.first->SetBlendShapeWeight(it->second.second, weight);
        }
    StateModified();
}

// The speed in effect, not the one set: 0 while paused, and 1 until a custom speed is given.
float SpotAnimation::speed() const {
    if (isPausing_) return 0.0f;
    return customSpeed_.value_or(1.0f);
}

// Setting a speed also ends a pause. The flag is cleared directly and not through SetPausing,
// which would start stopped components. Of the legacy states, the one of the current animation
// gets the speed.
void SpotAnimation::SetSpeed(float value) {
    customSpeed_ = value;
    isPausing_ = false;
    for (const auto& animator : animators_)
        if (animator) animator->SetSpeed(value);
    if (auto clip = GetAnimationClipState({}); clip.state) clip.state->SetSpeed(value);
    StateModified();
}

// Animators have priority: with at least one present, the first one's layer 0 decides and the
// result is 0 when it has no controller. Legacy clips follow, and -1 means that there is nothing
// to measure.
float SpotAnimation::timeProgress() const {
    if (!animators_.empty()) {
        const auto& first = animators_.front();
        return first && first->Controller() && first->LayerCount() > 0
                   ? first->GetCurrentAnimatorStateInfo(0).normalizedTime
                   : 0.0f;
    }
    if (legacyAnimations_.empty()) return -1.0f;
    const auto clip = GetAnimationClipState({});
    if (!clip.state) return -1.0f;
    const float t = clip.state->NormalizedTime();
    // Beyond 1 the result depends on the loop type stored for the component. At 2.25, `normal`
    // gives 0.25, `incremental` gives 2.25, and a clip that does not loop, or has no stored type,
    // gives 1.
    if (t <= 1.0f) return t;
    auto loop = loopStates_.find(clip.component);
    if (loop == loopStates_.end()) return 1.0f;
    switch (loop->second) {
    case AnimationLoopType::normal:
    case AnimationLoopType::pingPong: return t - std::floor(t);
    case AnimationLoopType::incremental: return t;
    default: return 1.0f;
    }
}

// For animators, the state now current on layer 0 of the first one is played again from the given
// progress. Without animators the value goes to all states of all legacy components, not just to
// the current one.
void SpotAnimation::SetTimeProgress(float value) {
    if (!animators_.empty()) {
        const auto& first = animators_.front();
        if (first && first->Controller() && first->LayerCount() > 0)
            first->Play(first->GetCurrentAnimatorStateInfo(0).fullPathHash, 0, value);
    } else {
        for (const auto& component : legacyAnimations_)
            if (component)
                for (const auto& state : component->States()) state->SetNormalizedTime(value);
    }
    StateModified();
}

// Converts the progress to seconds: 0.5 of a 4 second clip is 2. The -1 of timeProgress is passed
// on as -1 and not multiplied by the length. Time triggers are given this object as their source,
// so a change here moves the moment they fire.
double SpotAnimation::time() const {
    const float progress = timeProgress();
    if (progress <= -1.0f) return -1.0;
    return static_cast<double>(progress) * GetLength(currentAnimation().value_or(std::string()));
}

void SpotAnimation::SetTime(double seconds) {
    const double total = length();
    // A length of 0 leads to the start and avoids a division by zero. With a length of 4, second 1
    // becomes progress 0.25.
    SetTimeProgress(total > 0.0 ? static_cast<float>(seconds / total) : 0.0f);
}

double SpotAnimation::length() const { return GetLength(currentAnimation().value_or(std::string())); }

// Lengths come from the legacy states, in seconds, by state name and ignoring case. A name not
// found there gives 0, which SetTime handles separately.
float SpotAnimation::GetLength(const std::string& name) const {
    for (const auto& component : legacyAnimations_) {
        if (!component) continue;
        for (const auto& state : component->States())
            if (SameIgnoringCase(state->Name(), name)) return state->Length();
    }
    return 0.0f;
}

// Before anything has been played, the default clip of the first legacy component stands in. None
// means there is neither, and callers turn that into an empty name.
std::optional<std::string> SpotAnimation::currentAnimation() const {
    if (!lastPlayedAnimationName_.empty()) return lastPlayedAnimationName_;
    if (!legacyAnimations_.empty() && legacyAnimations_.front() && legacyAnimations_.front()->DefaultClip())
        return legacyAnimations_.front()->DefaultClip()->Name();
    return std::nullopt;
}

// Names appear in component order, and a clip used by two components is listed twice.
std::vector<std::string> SpotAnimation::clips() const {
    std::vector<std::string> names;
    for (const auto& component : legacyAnimations_)
        if (component)
            for (const auto& state : component->States()) names.push_back(state->Clip()->Name());
    return names;
}

// Each entry has the type in front, such as "float Speed", so a script can tell which getter and
// setter fit. Parameters of other types have no accessor here and are left out.
std::vector<std::string> SpotAnimation::parameters() const {
    std::vector<std::string> names;
    for (const auto& animator : animators_) {
        if (!animator || !animator->Controller()) continue;
        for (const auto& parameter : animator->Parameters()) {
            switch (parameter.type) {
            case engine::AnimatorParameterType::Float: names.push_back("float " + parameter.name); break;
            case engine::AnimatorParameterType::Int: names.push_back("int " + parameter.name); break;
            case engine::AnimatorParameterType::Bool: names.push_back("bool " + parameter.name); break;
            default: break;
            }
        }
    }
    return names;
}

// A value outside the enum, or a spot without a current legacy clip, changes nothing. The type is
// stored per component and set on all of its states, so clips played later on that component loop
// the same way.
void SpotAnimation::SetLoopType(int value) {
    if (!IsDefinedLoopType(value)) return;
    const auto clip = GetAnimationClipState({});
    if (!clip.state) return;
    const auto loop = static_cast<AnimationLoopType>(value);
    // Stored apart from the wrap mode because `normal` and `incremental` both become
    // WrapMode::Loop below. timeProgress needs the stored value to tell them apart.
    loopStates_[clip.component] = loop;
    for (const auto& state : clip.component->States()) {
        switch (loop) {
        case AnimationLoopType::pingPong: state->SetWrapMode(engine::WrapMode::PingPong); break;
        // Takes the wrap mode from the clip itself, which the other cases leave untouched, so the
        // imported setting can be restored at any time.
        case AnimationLoopType::initial: state->SetWrapMode(state->Clip()->GetWrapMode()); break;
        case AnimationLoopType::none: state->SetWrapMode(engine::WrapMode::ClampForever); break;
        default: state->SetWrapMode(engine::WrapMode::Loop); break;
        }
    }
}

void SpotAnimation::SetBlendShapeWeight(const std::string& name, float weight) {
    if (!blendShapeCache_) return;
    auto it = blendShapeCache_->find(name);
    if (it == blendShapeCache_->end() || !it->second.first) return;
    auto& [renderer, index] = it->second;
    // try_emplace inserts on the first change of a shape and ignores later ones. After setting 20
    // and then 50 on a shape that began at 0, the stored value is still 0, which is what Reset
    // writes back. This must run before the new weight is set.
    initialBlendShapeValues_.try_emplace(name, renderer->GetBlendShapeWeight(index));
    renderer->SetBlendShapeWeight(index, weight);
    StateModified();
}

// An unknown shape reads as 0, the same as a shape with no weight; blendShapeNames tells the two
// apart.
float SpotAnimation::GetBlendShapeWeight(const std::string& name) const {
    if (!blendShapeCache_) return 0.0f;
    auto it = blendShapeCache_->find(name);
    if (it == blendShapeCache_->end() || !it->second.first) return 0.0f;
    return it->second.first->GetBlendShapeWeight(it->second.second);
}

std::vector<std::string> SpotAnimation::blendShapeNames() const {
    std::vector<std::string> names;
    if (blendShapeCache_)
        for (const auto& entry : *blendShapeCache_) names.push_back(entry.first);
    return names;
}

// Combines the animators into one value. A bool is true when it is true on at least one of them.
// For numbers the last value that is not zero wins: 2, 5 and 0 give 5. When none has the
// parameter, the result is `kind` itself, which is why the script getters pass zero values.
SpotAnimation::ParameterValue SpotAnimation::GetParameter(const std::string& name, ParameterValue kind) const {
    if (std::holds_alternative<bool>(kind)) {
        for (const auto& animator : animators_)
            if (animator)
                if (auto value = Read(*animator, name, kind); value && std::get<bool>(*value)) return true;
        return false;
    }
    ParameterValue result = kind;
    for (const auto& animator : animators_)
        if (animator)
            if (auto value = Read(*animator, name, kind); value && !IsZero(*value)) result = *value;
    return result;
}

// Writes to all animators that have the parameter, after noting the value it had before the first
// change.
void SpotAnimation::SetParameter(const std::string& name, ParameterValue value) {
    if (animators_.empty()) return;
    // Must come before the write below, or the new value would be recorded as the initial one. The
    // first animator supplies it for all, and the names in this map are also the ones FillState
    // saves.
    if (!initialParameterValues_.count(name) && animators_.front())
        if (auto initial = Read(*animators_.front(), name, value)) initialParameterValues_.emplace(name, *initial);
    for (const auto& animator : animators_)
        if (animator) Write(*animator, name, value);
    StateModified();
}

// Like the other two target functions, it begins with LookAtStop, so one target replaces another.
// That call also clears the look-at speed, so a speed has to be set after the target, not before
// it.
void SpotAnimation::LookAtCamera() {
    LookAtStop();
    lookAtCamera_ = true;
    StateModified();
    StartLookAt();
}

void SpotAnimation::LookAtSpot(const BlocksSpot& spot) {
    LookAtStop();
    // The id is kept and not the spot, since this value goes into the saved state and StartLookAt
    // searches for the spot through the space module.
    lookAtSpotUuid_ = spot.id();
    StateModified();
    StartLookAt();
}

void SpotAnimation::LookAtPosition(const Vector3& position) {
    LookAtStop();
    lookAtPosition_ = position;
    StateModified();
    StartLookAt();
}

// Used from the next IK pass on; a running look-at need not be restarted. The next change of
// target clears it again.
void SpotAnimation::LookAtSpeed(float degreesPerSecond) {
    lookAtSpeed_ = degreesPerSecond;
    StateModified();
}

// Each weight is limited to the range 0 to 1, so 1.5 is stored as 1. The order body, head, eyes,
// clamp becomes x, y, z, w and is the order in which LookAtPass hands them on.
void SpotAnimation::LookAtWeights(float body, float head, float eyes, float clamp) {
    const auto unit = [](float value) { return std::clamp(value, 0.0f, 1.0f); };
    lookAtWeights_ = Vector4(unit(body), unit(head), unit(eyes), unit(clamp));
    StateModified();
}

// These are full opening angles, of which LookAtPass uses half to each side: 180 allows a
// deviation of 90. The range 0 to 360 thus covers everything from straight ahead to all around.
void SpotAnimation::LookAtTriggerAngles(float horizontal, float vertical) {
    lookAtTriggerAngles_ = Vector2(std::clamp(horizontal, 0.0f, 360.0f), std::clamp(vertical, 0.0f, 360.0f));
    StateModified();
}

// Ends the IK subscriptions and clears all targets and the speed. Weights and trigger angles
// remain for the next look-at.
void SpotAnimation::LookAtStop() {
    for (const auto& animator : animators_)
        if (animator) animator->SetLookAtWeight(0.0f);
    for (const auto& handler : animationIKHandlers_)
        if (handler) End(module().disposables(), handler->onAnimatorIKDisposable);
    lookAtCamera_ = false;
    lookAtSpotUuid_.reset();
    lookAtPosition_.reset();
    lookAtSpeed_.reset();
    StateModified();
}

// Subscribes each handler to its IK passes for the target set just before. Callers set the target
// first, because the spot is looked up here and not again in each pass.
void SpotAnimation::StartLookAt() {
    // The spot to look at and its first mesh, found once for this look-at.
    std::weak_ptr<BlocksSpot> spot;
    engine::Ref<engine::Transform> renderer;
    if (lookAtSpotUuid_ && animationModule().spaceModule())
        if (auto found = animationModule().spaceModule()->GetSpot(*lookAtSpotUuid_)) {
            // Held weakly in the callbacks, so a running look-at does not keep a removed spot
            // alive.
            spot = found;
            if (auto root = found->spotModel().SceneObject()) {
                const auto meshes = root->GetComponentsInChildren<render::MeshRenderer>();
                if (!meshes.empty()) renderer = engine::Ref<engine::Transform>(&meshes.front()->GetTransform());
            }
        }
    for (const auto& handler : animationIKHandlers_) {
        if (!handler) continue;
        // One handler drives one look-at; a second subscription would advance its weight twice per
        // pass.
        End(module().disposables(), handler->onAnimatorIKDisposable);
        handler->onAnimatorIKDisposable =
            rx::NextFrame()
                .SelectMany([passes = handler->OnAnimatorIKAsObservable()](rx::Unit) { return passes; })
                .Subscribe([this, handler, spot, renderer](rx::Unit) {
                    if (handler) LookAtPass(*handler, spot, renderer);
                });
        module().disposables().Add(handler->onAnimatorIKDisposable);
    }
}

// Runs in each IK pass of one animator. It aims at the target, tests whether the target lies
// within the trigger angles, and fades the weight in or out accordingly.
void SpotAnimation::LookAtPass(AnimationIKHandler& handler, const std::weak_ptr<BlocksSpot>& spot,
                               const engine::Ref<engine::Transform>& renderer) {
    const auto& animator = handler.animator;
    if (!animator) return;
    const Vector4 weights = lookAtWeights_.value_or(defaultLookAtWeights);
    Vector3 target(0.0f);
    const auto camera = lookAtCamera_ && playerCamera_ ? playerCamera_->transform() : engine::Ref<engine::Transform>();
    // A fixed position comes before the camera, then the first mesh of the target spot, then the
    // spot's own position. The mesh is preferred because it shows where the visible object is.
    // Without a target the origin is used.
    if (lookAtPosition_)
        target = *lookAtPosition_;
    else if (camera)
        target = camera->Position();
    else if (renderer)
        target = renderer->Position();
    else if (auto found = spot.lock())
        target = found->position();
    animator->SetLookAtPosition(target);

    const auto root = spotModel_->SceneObject();
    if (!root) return;
    const Vector2 angles = lookAtTriggerAngles_.value_or(defaultLookAtTriggerAngles);
    const auto headBone = animator->GetBoneTransform(engine::HumanBodyBones::Head);
    // Models without a head bone measure from the root. The facing direction is the root's in both
    // cases, so turning the head does not change the deviation it is measured by.
    const engine::Transform& head = headBone ? *headBone : root->GetTransform();
    const float deviation = Angle(target - head.Position(), root->GetTransform().Forward());
    // A single deviation is tested against both angles, so the smaller one decides. With 180 and
    // 60 the limits are 90 and 30, and a deviation of 40 is out of range.
    const bool inRange = deviation <= angles.x / 2.0f && deviation <= angles.y / 2.0f;

    // The weight goes from 0 to 1 in the time turning through the deviation takes at the speed.
    const float speed = lookAtSpeed_.value_or(defaultLookAtSpeed);
    // Speed 90 at a deviation of 45 with a frame of 0.02 s gives a step of 0.04, so the weight
    // needs 25 passes. A deviation of 0 makes this infinite or not a number, which is tested
    // before the step is used.
    const float step = speed / deviation * static_cast<float>(engine::Runtime::Current().DeltaTime());
    float& weight = handler.lookAtGlobalWeight;
    if (!std::isfinite(step))
        weight = inRange ? 1.0f : 0.0f;  // a target dead ahead: no time to turn
    else if (inRange && weight < 1.0f)
        weight += step;
    else if (!inRange && weight > 0.0f)
        weight -= step;
    else
        weight = inRange ? 1.0f : 0.0f;
    // The stored weight can pass its limit by one step, for example 0.99 + 0.04 = 1.03. The clamp
    // keeps that from the animator, and the next pass sets the stored value to exactly 1.
    animator->SetLookAtWeight(std::clamp(weight, 0.0f, 1.0f), weights.x, weights.y, weights.z, weights.w);
}

// Writes the current values into the records the model hands over; it creates no records itself.
void SpotAnimation::FillState(AnimationsBasedSpotState& state) {
    if (state.Animators) {
        auto& records = *state.Animators;
        for (size_t i = 0; i < records.size(); ++i) {
            auto& record = records[i];
            // Records are matched to animators by index and wrap around: with two animators,
            // record 2 reads from animator 0. With no animators, the parameters are skipped and
            // the other fields are still filled.
            engine::Animator* animator =
                animators_.empty() ? nullptr : animators_[i % animators_.size()].Get();
            if (animator && !initialParameterValues_.empty()) {
                // The record's values are fetched, extended and set again, so parameters that no
                // script changed keep what the record already had.
                auto values = record.AnimatorParameterValues();
                for (const auto& entry : initialParameterValues_)
                    if (auto current = Read(*animator, entry.first, entry.second)) {
                        const std::string& name = entry.first;
                        std::visit([&values, &name](auto v) { values[name] = v; }, *current);
                    }
                record.SetAnimatorParameterValues(values);
            }
            if (blendShapeCache_)
                for (const auto& entry : initialBlendShapeValues_)
                    if (blendShapeCache_->count(entry.first)) {
                        // The list is created with its first entry, so a record stays without one
                        // when no blend shape was changed.
                        if (!record.AnimatorBlendShapeWeightValues) record.AnimatorBlendShapeWeightValues.emplace();
                        (*record.AnimatorBlendShapeWeightValues)[entry.first] = GetBlendShapeWeight(entry.first);
                    }
            // Pause, speed and look-at belong to the whole spot, so each record gets the same
            // values.
            record.IsPaused = isPausing_;
            record.CustomSpeed = customSpeed_;
            record.LookAtCamera = lookAtCamera_;
            record.LookAtSpotUuid = lookAtSpotUuid_;
            record.LookAtPosition = lookAtPosition_;
            record.LookAtSpeed = lookAtSpeed_;
            record.LookAtWeights = lookAtWeights_;
            record.LookAtTriggerAngles = lookAtTriggerAngles_;
        }
    }
    if (state.Animations)
        for (auto& record : *state.Animations) {
            record.IsPaused = isPausing_;
            record.CustomSpeed = customSpeed_;
        }
}

// Starts from a reset and then replays the records through the same setters scripts use. What a
// record does not mention therefore ends at its initial value and not at what the previous state
// left behind.
void SpotAnimation::ApplyState(const AnimationsBasedSpotState& state) {
    // Clears the flag in its destructor, so changes are reported again even when a setter below
    // throws.
    struct Suspended {
        bool& flag;
        ~Suspended() { flag = false; }
    } suspended{suspendStateChanges_};
    suspendStateChanges_ = true;
    Reset();
    if (state.Animators) {
        const auto& records = *state.Animators;
        for (size_t i = 0; i < records.size(); ++i) {
            const auto& record = records[i];
            for (const auto& [name, value] : record.AnimatorParameterValues()) {
                // Each alternative is passed with its own type, because SetParameter uses the type
                // to find the matching animator parameter.
                if (const auto* f = std::get_if<float>(&value)) SetParameter(name, *f);
                if (const auto* n = std::get_if<int>(&value)) SetParameter(name, *n);
                if (const auto* b = std::get_if<bool>(&value)) SetParameter(name, *b);
            }
            if (record.AnimatorBlendShapeWeightValues)
                for (const auto& [name, weight] : *record.AnimatorBlendShapeWeightValues) SetBlendShapeWeight(name, weight);
            // Reset has cleared the pause before the loop, so what counts here is the records read
            // so far: one paused record is enough, and a later running one does not undo it.
            SetPausing(isPausing_ || record.IsPaused);
            if (record.CustomSpeed) {
                if (!customSpeed_) customSpeed_ = record.CustomSpeed;
                // A paused animator stays still; resuming gives it the speed.
                if (!isPausing_ && !animators_.empty() && animators_[i % animators_.size()])
                    animators_[i % animators_.size()]->SetSpeed(*record.CustomSpeed);
            }
            if (record.LookAtCamera) LookAtCamera();
            // A spot that is not found is left out, and the look-at then depends on the other
            // fields of the record.
            if (record.LookAtSpotUuid && animationModule().spaceModule())
                if (auto target = animationModule().spaceModule()->GetSpot(*record.LookAtSpotUuid)) LookAtSpot(*target);
            if (record.LookAtPosition) LookAtPosition(*record.LookAtPosition);
            // Has to follow the three targets above, since each of them clears the speed through
            // LookAtStop.
            if (record.LookAtSpeed) LookAtSpeed(*record.LookAtSpeed);
            if (record.LookAtWeights)
                LookAtWeights(record.LookAtWeights->x, record.LookAtWeights->y, record.LookAtWeights->z,
                              record.LookAtWeights->w);
            if (record.LookAtTriggerAngles) LookAtTriggerAngles(record.LookAtTriggerAngles->x, record.LookAtTriggerAngles->y);
        }
    }
    if (state.Animations)
        for (const auto& record : *state.Animations) {
            // A state paused by any of its records stays paused.
            SetPausing(isPausing_ || record.IsPaused);
            if (!record.CustomSpeed) continue;
            customSpeed_ = record.CustomSpeed;
            // While paused the speed is just remembered; SetPausing(false) applies it later
            // through speed().
            if (isPausing_ || record.ClipStates.empty()) continue;
            for (const auto& component : legacyAnimations_)
                if (component)
                    for (const auto& clip : component->States()) clip->SetSpeed(*record.CustomSpeed);
        }
}

// Binds the script names to the methods. The functions keep a plain `this`, so this object must
// outlive their last call.
std::vector<std::pair<std::string, HostFunction>> SpotAnimation::Members() {
    // Wraps an action so that the call returns the script object itself, which allows
    // play("a").setSpeed(2). Functions bound without it, such as pause, return nothing.
    const auto chained = [](std::function<void(HostCall&)> action) -> HostFunction {
        return [action = std::move(action)](HostCall& call) {
            action(call);
            call.ReturnThis();
        };
    };
    // Builds SetFloat, SetInteger and SetBool from one body; `kind` is a type tag and its value is
    // not used.
    const auto setter = [this, chained](ParameterValue kind) {
        return chained([this, kind](HostCall& call) {
            const std::string name = TextArgument(call, 0);
            if (std::holds_alternative<bool>(kind)) {
                const ScriptValue value = call.Value(1);
                // Besides true and false, numbers are accepted, with any value other than 0 as
                // true.
                SetParameter(name, value.is_boolean() ? value.get<bool>() : call.Number(1) != 0.0);
            } else if (std::holds_alternative<int>(kind)) {
                // Rounds to the nearest whole number with halves away from zero: 2.5 becomes 3 and
                // -2.5 becomes -3.
                SetParameter(name, static_cast<int>(std::lround(FloatArgument(call, 1, "SetInteger"))));
            } else {
                SetParameter(name, FloatArgument(call, 1, "SetFloat"));
            }
        });
    };
    // Here the value of `kind` does matter: it is the result a script gets for a parameter that no
    // animator has.
    const auto getter = [this](ParameterValue kind) -> HostFunction {
        return [this, kind](HostCall& call) {
            const auto value = GetParameter(TextArgument(call, 0), kind);
            if (const auto* b = std::get_if<bool>(&value))
                call.Return(*b);
            else if (const auto* i = std::get_if<int>(&value))
                call.ReturnNumber(*i);
            else
                call.ReturnNumber(std::get<float>(value));
        };
    };
    std::vector<std::pair<std::string, HostFunction>> members = {
        {"play", chained([this](HostCall& call) { Play(TextArgument(call, 0)); })},
        {"pause", [this](HostCall&) { Pause(); }},
        {"resume", [this](HostCall&) { Resume(); }},
        {"rewind", [this](HostCall&) { Rewind(); }},
        {"reset", chained([this](HostCall&) { Reset(); })},
        {"setSpeed", chained([this](HostCall& call) { SetSpeed(FloatArgument(call, 0, "setSpeed")); })},
        {"getLength", [this](HostCall& call) { call.ReturnNumber(GetLength(TextArgument(call, 0))); }},
        {"loopType", chained([this](HostCall& call) {
             SetLoopType(call.IsNullOrUndefined(0) ? static_cast<int>(AnimationLoopType::initial)
                                                   : static_cast<int>(std::lround(FloatArgument(call, 0, "loopType"))));
         })},
        {"setBlendShapeWeight", chained([this](HostCall& call) {
             SetBlendShapeWeight(TextArgument(call, 0), FloatArgument(call, 1, "setBlendShapeWeight"));
         })},
        {"getBlendShapeWeight", [this](HostCall& call) { call.ReturnNumber(GetBlendShapeWeight(TextArgument(call, 0))); }},
        {"GetFloat", getter(0.0f)},
        {"GetInteger", getter(0)},
        {"GetBool", getter(false)},
        {"SetFloat", setter(0.0f)},
        {"SetInteger", setter(0)},
        {"SetBool", setter(false)},
        {"LookAtCamera", chained([this](HostCall&) { LookAtCamera(); })},
        {"LookAtSpot", chained([this](HostCall& call) {
             // A script can pass any object, so the cast decides. Anything but a spot ends in a
             // script error before the current look-at is touched.
             auto target = std::dynamic_pointer_cast<BlocksSpot>(call.Object(0));
             if (!target) throw ScriptThrow("LookAtSpot takes a spot.");
             LookAtSpot(*target);
         })},
        {"LookAtPosition",
         chained([this](HostCall& call) { LookAtPosition(VectorArgument(call, 0, "LookAtPosition")); })},
        {"LookAtSpeed", chained([this](HostCall& call) { LookAtSpeed(FloatArgument(call, 0, "LookAtSpeed")); })},
        {"LookAtWeights", chained([this](HostCall& call) {
             LookAtWeights(FloatArgument(call, 0, "LookAtWeights"), FloatArgument(call, 1, "LookAtWeights"),
                           FloatArgument(call, 2, "LookAtWeights"), FloatArgument(call, 3, "LookAtWeights"));
         })},
        {"LookAtTriggerAngles", chained([this](HostCall& call) {
             LookAtTriggerAngles(FloatArgument(call, 0, "LookAtTriggerAngles"),
                                 FloatArgument(call, 1, "LookAtTriggerAngles"));
         })},
        {"LookAtStop", chained([this](HostCall&) { LookAtStop(); })},
    };
    // The triggers get this object as a weak source, so they do not keep the animation alive.
    // `self_` has to be set before this is called.
    for (auto& member : TimedEventTriggerMembers(self_, module().blocksController())) members.push_back(std::move(member));
    return members;
}

// Entries with `{}` in the last place have no setter. The others share the methods used by the
// script functions, so assigning speed also ends a pause, just as setSpeed does.
std::vector<IBlocksAPIObject::Property> SpotAnimation::Properties() {
    const auto texts = [](const std::vector<std::string>& values) {
        // Begins as an array, so a spot without entries gives the script an empty list it can loop
        // over.
        ScriptValue list = ScriptValue::array();
        for (const auto& value : values) list.push_back(value);
        return list;
    };
    return {
        {"isPausing", [this](HostCall& call) { call.Return(isPausing_); },
         [this](HostCall& call) {
             const ScriptValue value = call.Value(0);
             SetPausing(value.is_boolean() ? value.get<bool>() : call.Number(0) != 0.0);
         }},
        {"speed", [this](HostCall& call) { call.ReturnNumber(speed()); },
         [this](HostCall& call) { SetSpeed(FloatArgument(call, 0, "speed")); }},
        {"time", [this](HostCall& call) { call.ReturnNumber(time()); },
         [this](HostCall& call) { SetTime(FloatArgument(call, 0, "time")); }},
        {"timeProgress", [this](HostCall& call) { call.ReturnNumber(timeProgress()); },
         [this](HostCall& call) { SetTimeProgress(FloatArgument(call, 0, "timeProgress")); }},
        {"length", [this](HostCall& call) { call.ReturnNumber(length()); }, {}},
        {"currentAnimation",
         [this](HostCall& call) {
             // Null, not an empty string, tells the script that there is no current animation.
             const auto current = currentAnimation();
             if (current)
                 call.Return(*current);
             else
                 call.Return(nullptr);
         },
         {}},
        {"clips", [this, texts](HostCall& call) { call.Return(texts(clips())); }, {}},
        {"parameters", [this, texts](HostCall& call) { call.Return(texts(parameters())); }, {}},
        {"blendShapeNames", [this, texts](HostCall& call) { call.Return(texts(blendShapeNames())); }, {}},
    };
}

// AnimationModule

AnimationModule::AnimationModule(IBlocksController& controller)
    : BlocksAPIBaseModule(controller), animationAPIInstance_(std::make_shared<AnimationAPI>()) {}

std::vector<Mapping> AnimationModule::Register() { return {ClassMap{"Animation", animationAPIInstance_}}; }

// The same cast as in the SpotAnimation constructor, so the answer matches whether state and
// look-at handling get set up.
bool AnimationModule::SupportsAnimation(const ISpotModel& spotModel) {
    return dynamic_cast<const IBlocksAnimationSpotModel*>(&spotModel) != nullptr;
}

std::shared_ptr<SpotAnimation> AnimationModule::CreateSpotAnimation(SpaceModule& space, BlocksSpot& spot,
                                                                    ISpotModel& spotModel) {
    // Remembered for the spot lookups of look-ats. It is a plain pointer and one per module: the
    // space of the latest call is used by all animations of this module.
    spaceModule_ = &space;
    auto animation = BlocksAPIBaseObject::MakeFor<SpotAnimation>(*this, spot, spotModel);
    // Done after construction because the constructor has no shared pointer to its own object yet.
    // Members() passes this reference on to the time triggers.
    animation->SetSelf(animation);
    return animation;
}

docs::DocPtr AnimationModule::AnimationObjectDocumentation() {
    return std::make_shared<docs::BDObject>("1.4.3", "Animation", "Animation related functions and variables", true,
                                            std::vector<docs::DocPtr>{});
}

// Builds the description of the script interface. The entries are written by hand and not derived
// from Members() and Properties(), so a renamed or added function has to be changed here as well.
docs::BDModule AnimationModule::GetDocumentation() {
    using namespace docs;
    using Params = std::vector<std::shared_ptr<BDParam>>;
    // Variables count as read-only unless `rw` is passed, so the attribute has to agree with
    // whether Properties() gives a setter.
    const auto var = [](const char* version, const char* name, BDType type, const char* description,
                        BDAttribute attribute = BDAttribute::Read) -> DocPtr {
        return std::make_shared<BDVar>(version, name, type, description, attribute);
    };
    const auto param = [](const char* version, const char* name, const char* description, BDType type) {
        return std::make_shared<BDParam>(version, name, description, type);
    };
    const auto func = [](const char* version, const char* name, BDType result, const char* description,
                         Params params = {}) -> DocPtr {
        return std::make_shared<BDFunc>(version, name, result, description, std::move(params));
    };
    // For functions that return the object itself: the result is named as the text "SpotAnimation"
    // where `func` takes a BDType.
    const auto chained = [](const char* version, const char* name, const char* description,
                            Params params = {}) -> DocPtr {
        return std::make_shared<BDFunc>(version, name, std::string("SpotAnimation"), description, std::move(params));
    };
    const auto rw = BDAttribute::ReadWrite;
    std::vector<DocPtr> members = {
        var("1.4.3", "isPausing", BDType::Boolean,
            "Returns true when animation is paused. Set true to pause or false to resume.", rw),
        var("1.4.3", "time", BDType::Number, "Absolute playback time in seconds. Set to jump to time.", rw),
        var("1.4.3", "timeProgress", BDType::Number,
            "Relative playback time. Value is from 0 to 1 where 1 is the end of the animation. Except in case of "
            "LoopType.incremental where value will add 1 with each cycle. Set to jump to time.",
            rw),
        var("1.4.3", "length", BDType::Number,
            "Duration of the last played animation (or the initial animation when nothing has been played) in "
            "seconds."),
        var("1.4.3", "clips", BDType::ArrayOfString, "Name of every animation inside the spot."),
        var("1.4.3", "parameters", BDType::ArrayOfString, "Type and name of every animator parameter inside the spot."),
        chained("1.4.3", "play", "Plays the animation.",
                {param("1.4.3", "name",
                       "Name of the state or clip to play. When no name is given, it resumes the last played "
                       "animation.",
                       BDType::String)}),
        func("1.4.3", "pause", BDType::None, "Pauses the animation."),
        func("1.4.3", "resume", BDType::None, "Resumes playback of the animation."),
        func("1.4.3", "rewind", BDType::None, "Resets the playhead to the beginning of the animation."),
        func("1.4.3", "reset", BDType::None, "Resets all animation properties and parameters to their initial values."),
        chained("1.4.3", "setSpeed", "Sets the playback speed.",
                {param("1.4.3", "value",
                       "Playback multiplier to set. 0.5 means half speed, 1 is normal speed, 2 means double speed "
                       "etc. (default 1).",
                       BDType::Number)}),
        var("1.4.3", "speed", BDType::Number,
            "Playback multiplier to get or set. 0.5 means half speed, 1 is normal speed, 2 means double speed etc. "
            "(default 1).",
            rw),
        chained("1.6.0", "setBlendShapeWeight",
                "Sets the weight value of a blend shape and returns the SpotAnimation object for chaining.",
                {param("1.6.0", "name", "Name of the blend shape to set. (case-sensitive)", BDType::String),
                 param("1.6.0", "value", "Weight value to set. Value from 0.0 to 1.0 (e.g. '0.5').", BDType::Number)}),
        func("1.6.0", "getBlendShapeWeight", BDType::Number, "Gets the weight value of a blend shape.",
             {param("1.6.0", "name", "Name of the blend shape to get. (case-sensitive)", BDType::String)}),
        var("1.6.0", "blendShapeNames", BDType::ArrayOfString, "Name of every blend shape inside the spot."),
        var("1.6.0", "currentAnimation", BDType::String, "Name of the current animation."),
        func("1.6.0", "getLength", BDType::Number, "Get length in seconds of specified animation.",
             {param("1.6.0", "name", "Name of the animation.", BDType::String)}),
        chained("1.6.0", "loopType", "Sets how to loop.",
                {std::make_shared<BDParam>("1.6.0", "loopType", "Loop type. Leave empty to use LoopType.normal.",
                                           std::string("LoopType"))}),
    };
    // The trigger functions are described by TriggerManager, which also serves other media; the
    // argument names the kind of media in its texts. They are added before `members` is moved into
    // the object below.
    for (auto& trigger : TriggerManager::GetDocumentation("animation")) members.push_back(std::move(trigger));
    auto spotAnimation = std::make_shared<BDObject>("1.4.3", "SpotAnimation",
                                                    "Spot specific animation related functions and variables", false,
                                                    std::move(members));
    return BDModule("1.4.3", "Animation module", "Move it.", {spotAnimation});
}

}  // namespace korvan::blocks
