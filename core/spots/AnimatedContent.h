#pragma once
// The animators, clip animations and particle systems of one spot's content, and what a state
// controller does with them: capture, apply, pause and resume, jump.

#include <map>
#include <vector>

#include "core/space/SetStateOptions.h"
#include "core/spots/AnimationsBasedSpotState.h"
#include "platform/engine/Animation.h"
#include "platform/engine/Animator.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Transform.h"

namespace korvan {

// Main thread only. Components destroyed after collection are skipped; the counts compared with
// a state's stay those of the collection.
class AnimatedContent {
public:
    // Finds the components under `container` (inactive ones too, in hierarchy order) and gives
    // every particle system a fixed seed, so that a state can carry it to other devices.
    void Collect(engine::Transform& container);

    bool IsEmpty() const { return animators_.empty() && animations_.empty() && particles_.empty(); }
    size_t AnimatorCount() const { return animators_.size(); }

    // Overwrites the arrays of `state` that have components; the others are left as they were.
    void Capture(AnimationsBasedSpotState& state) const;
    // Each kind only when the state's count equals the content's.
    void Apply(const AnimationsBasedSpotState& state, const SetStateOptions& options);
    // Pausing remembers the speed from before the first pause; resuming restores it and forgets
    // it, and leaves alone what was never paused.
    void SetPaused(bool paused);
    // Puts everything at `fraction` (clamped to 0..1) of its time line. False without components.
    bool Jump(float fraction);

private:
    static SystemPlayStates PlayStateOf(const engine::ParticleSystem& system);
    static void ApplyPlayState(engine::ParticleSystem& system, SystemPlayStates state, bool withChildren);
    // The state of the component's own clip, when it has one and it plays.
    static engine::AnimationState* PlayingDefaultClip(engine::Animation& animation);
    void Hold(int id, float& speed, bool paused);

    std::vector<engine::Ref<engine::Animator>> animators_;
    std::vector<engine::Ref<engine::Animation>> animations_;
    std::vector<engine::Ref<engine::ParticleSystem>> particles_;
    // Speeds from before pausing, by component instance id.
    std::map<int, float> heldSpeeds_;
};

}  // namespace korvan
