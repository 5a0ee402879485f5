#pragma once
// The Animation module: `Animation`, and a spot's `animation` (SpotAnimation), which drives the
// animators and clip animation components inside the spot's model: play by name, pause, resume,
// speed, time, looping, animator parameters, blend-shape weights and timed triggers. For spots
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
class ISpotModel;
namespace render {
class SkinnedMeshRenderer;
}
}  // namespace korvan

namespace korvan::blocks {

class AnimationModule;
class BlocksSpot;
class SpaceModule;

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
    // Speed 1, and the animator parameters and blend shapes back at their values before scripts
    // changed them; nothing for a model that does not synchronise its animation.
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

    AnimationModule& animationModule() const;

    std::string lastPlayedAnimationName_;
    bool isPausing_ = false;
    std::optional<float> customSpeed_;
    BlocksSpot* spot_;
    ISpotModel* spotModel_;
    std::vector<engine::Ref<engine::Animation>> legacyAnimations_;
    bool suspendStateChanges_ = false;
    IBlocksAnimationSpotModel* animSpot_ = nullptr;
    std::map<std::string, float> initialBlendShapeValues_;
    std::optional<std::map<std::string, std::pair<engine::Ref<render::SkinnedMeshRenderer>, int>>> blendShapeCache_;
    std::vector<engine::Ref<engine::Animator>> animators_;
    std::map<std::string, ParameterValue> initialParameterValues_;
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
