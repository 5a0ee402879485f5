#pragma once
// The Animation module: `Animation`, and a spot's `animation` (SpotAnimation), which drives the
// animators and clip animation components inside the spot's model: play by name, pause, resume,
// speed, time, looping, animator parameters, blend-shape weights, a humanoid's look-at (at the
// camera, a spot or a point) and timed triggers. For spots
// whose model synchronises its animation state, every script change is reported as a state change
// and travels with the spot's state; a received state is applied back through the same object.
// One per module set of a space; main thread only.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "blocks/TriggerManager.h"
#include "blocks/api/BlocksAPIBaseModule.h"
#include "blocks/api/documentation/Documentation.h"
#include "platform/engine/Animation.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Object.h"

namespace korvan {
class AnimationsBasedSpotState;
class IBlocksAnimationSpotModel;
class IPlayerCamera;
class ISpotModel;
namespace render {
class SkinnedMeshRenderer;
}
}  // namespace korvan

namespace korvan::blocks {

class AnimationModule;
class BlocksSpot;
class SpaceModule;

// Put on the object of each animator of a spot whose model synchronises its animation: it applies
// the animator's root motion and, while a look-at runs, sets the animator's look-at goal on each
// inverse-kinematics pass. It stays on the object when the module goes.
class AnimationIKHandler final : public engine::AnimatorPassTrigger {
public:
    // Takes the animator of its own object and starts the look-at weight at 0.
    void Init();

    DisposablePtr onAnimatorIKDisposable;
    DisposablePtr onAnimatorMoveDisposable;
    engine::Ref<engine::Animator> animator;
    // The look-at weight before clamping to 0..1.
    float lookAtGlobalWeight = 0;
};

// The loop types of the Core module's LoopType.
enum class AnimationLoopType : int { none = -2, initial = -1, normal = 0, pingPong = 1, incremental = 2 };

class SpotAnimation final : public BlocksAPIBaseObject, public ITimedEventTriggerable {
public:
    using ParameterValue = std::variant<float, int, bool>;

    SpotAnimation(AnimationModule& module, BlocksSpot& spot, ISpotModel& spotModel);
    std::vector<std::pair<std::string, HostFunction>> Members() override;
    std::vector<Property> Properties() override;
    std::string ToString() override { return "SpotAnimation"; }

    // Plays a state of the animators or else a clip; an empty name means the current animation.
    void Play(const std::string& name);
    bool isPausing() const { return isPausing_; }
    void SetPausing(bool pausing);
    void Pause() { SetPausing(true); }
    void Resume() { SetPausing(false); }
    void Rewind();
    // Speed 1, no look-at, and the animator parameters and blend shapes back at their values
    // before scripts changed them; nothing for a model that does not synchronise its animation.
    void Reset();
    float speed() const;
    void SetSpeed(float speed);
    // Normalised time: the first animator's current state, else the current clip (see Looping).
    float timeProgress() const;
    void SetTimeProgress(float value);
    double time() const override;
    void SetTime(double seconds);
    double length() const override;
    float GetLength(const std::string& name) const;
    // The last name played; else the default clip of the first clip component; else none.
    std::optional<std::string> currentAnimation() const;
    std::vector<std::string> clips() const;
    std::vector<std::string> parameters() const;
    // An undefined loop type (outside -2..2) changes nothing.
    void SetLoopType(int loopType);
    void SetBlendShapeWeight(const std::string& name, float weight);
    float GetBlendShapeWeight(const std::string& name) const;
    std::vector<std::string> blendShapeNames() const;
    ParameterValue GetParameter(const std::string& name, ParameterValue kind) const;
    void SetParameter(const std::string& name, ParameterValue value);

    // Look-at: each of the first three stops the current look-at and starts looking at its target.
    void LookAtCamera();
    void LookAtSpot(const BlocksSpot& spot);
    void LookAtPosition(const Vector3& position);
    // Degrees per second.
    void LookAtSpeed(float degreesPerSecond);
    // Each clamped to 0..1.
    void LookAtWeights(float body, float head, float eyes, float clamp);
    // Each clamped to 0..360 degrees.
    void LookAtTriggerAngles(float horizontal, float vertical);
    // Ends the look-at and forgets its target and speed; the weights and trigger angles stay.
    void LookAtStop();

    static inline const Vector4 defaultLookAtWeights{1.0f, 1.0f, 1.0f, 0.5f};
    static inline const Vector2 defaultLookAtTriggerAngles{120.0f, 100.0f};
    static constexpr float defaultLookAtSpeed = 90.0f;

    // The script part of a captured state, and applying that part of a received one.
    void FillState(AnimationsBasedSpotState& state);
    void ApplyState(const AnimationsBasedSpotState& state);

    void SetSelf(std::weak_ptr<SpotAnimation> self) { self_ = std::move(self); }

private:
    struct ClipState {
        engine::Animation* component = nullptr;
        engine::AnimationState* state = nullptr;
    };
    ClipState GetAnimationClipState(const std::string& name) const;
    bool PlayState(const std::string& name);
    bool PlayClip(std::string& name);
    void StateModified();
    void StartLookAt();
    void LookAtPass(AnimationIKHandler& handler, const std::weak_ptr<BlocksSpot>& spot,
                    const engine::Ref<engine::Transform>& renderer);

    AnimationModule& animationModule() const;

    std::string lastPlayedAnimationName_;
    IPlayerCamera* playerCamera_ = nullptr;
    bool isPausing_ = false;
    std::optional<float> customSpeed_;
    BlocksSpot* spot_;
    ISpotModel* spotModel_;
    std::vector<engine::Ref<engine::Animation>> legacyAnimations_;
    bool suspendStateChanges_ = false;
    IBlocksAnimationSpotModel* animSpot_ = nullptr;
    std::map<std::string, float> initialBlendShapeValues_;
    std::optional<std::map<std::string, std::pair<engine::Ref<render::SkinnedMeshRenderer>, int>>> blendShapeCache_;
    std::vector<engine::Ref<AnimationIKHandler>> animationIKHandlers_;
    std::vector<engine::Ref<engine::Animator>> animators_;
    std::map<std::string, ParameterValue> initialParameterValues_;
    bool lookAtCamera_ = false;
    std::optional<std::string> lookAtSpotUuid_;
    std::optional<Vector3> lookAtPosition_;
    std::optional<float> lookAtSpeed_;
    std::optional<Vector4> lookAtWeights_;
    std::optional<Vector2> lookAtTriggerAngles_;
    std::map<const engine::Animation*, AnimationLoopType> loopStates_;
    std::weak_ptr<SpotAnimation> self_;
};

class AnimationModule final : public BlocksAPIBaseModule {
public:
    explicit AnimationModule(IBlocksController& controller);
    static docs::BDModule GetDocumentation();
    // The record of `Animation` itself, which the module record does not list.
    static docs::DocPtr AnimationObjectDocumentation();
    std::vector<Mapping> Register() override;

    std::shared_ptr<SpotAnimation> CreateSpotAnimation(SpaceModule& space, BlocksSpot& spot, ISpotModel& spotModel);
    static bool SupportsAnimation(const ISpotModel& spotModel);
    SpaceModule* spaceModule() const { return spaceModule_; }

private:
    std::shared_ptr<IBlocksAPIObject> animationAPIInstance_;
    SpaceModule* spaceModule_ = nullptr;
};

}  // namespace korvan::blocks
