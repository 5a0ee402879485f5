#pragma once
// The clip animation component: named clip states, each with its own time, speed, weight and wrap
// mode, stepped by the frame clock while playing.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/AnimationClip.h"
#include "platform/engine/Component.h"

namespace korvan::engine {

// One clip of an Animation component. Time is in seconds since the clip started playing (it grows
// past the length for looping clips); NormalizedTime is Time over the length.
class AnimationState {
public:
    AnimationState(std::shared_ptr<const AnimationClip> clip, std::string name);

    const std::string& Name() const { return name_; }
    const std::shared_ptr<const AnimationClip>& Clip() const { return clip_; }
    float Length() const { return clip_->Length(); }

    float Time() const { return time_; }
    void SetTime(float seconds) { time_ = seconds; }
    float NormalizedTime() const { return time_ / Length(); }
    void SetNormalizedTime(float value) { time_ = value * Length(); }
    float Speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }
    float Weight() const { return weight_; }
    void SetWeight(float weight) { weight_ = weight; }
    WrapMode GetWrapMode() const { return wrapMode_; }
    void SetWrapMode(WrapMode mode) { wrapMode_ = mode; }
    // Playing: stepped and sampled each frame.
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }

private:
    friend class Animation;

    std::shared_ptr<const AnimationClip> clip_;
    std::string name_;
    float time_ = 0;
    float speed_ = 1;
    float weight_ = 1;
    WrapMode wrapMode_;
    bool enabled_ = false;
};

// Main thread only. A disabled component keeps its states but neither steps nor samples them.
class Animation : public Component {
public:
    // Adds a state named `name` (the clip's name when empty) for `clip`; the first clip added
    // becomes the default clip. A name already present is replaced.
    AnimationState& AddClip(std::shared_ptr<const AnimationClip> clip, std::string name = {});
    // The default clip (none when no clip was added), played by Play() without a name.
    const std::shared_ptr<const AnimationClip>& DefaultClip() const { return defaultClip_; }
    void SetDefaultClip(std::shared_ptr<const AnimationClip> clip);

    // The states in the order they were added.
    const std::vector<std::unique_ptr<AnimationState>>& States() const { return states_; }
    int ClipCount() const { return static_cast<int>(states_.size()); }
    // None when no state has that name.
    AnimationState* operator[](const std::string& name) const;

    // Plays the named state (the default clip's when empty) and stops every other one. A state that
    // was already playing goes on from where it is. False when there is no such state.
    bool Play(const std::string& name = {});
    // Stops the named state (every state when empty) and rewinds it.
    void Stop(const std::string& name);
    void Stop();
    bool IsPlaying(const std::string& name) const;
    // Any state playing.
    bool IsPlaying() const;

    // Advances the playing states by `seconds` of frame time and samples them; Update does this
    // with the frame's delta time.
    void Step(float seconds);
    // Samples the playing states at their current times without advancing them.
    void Sample();

protected:
    void Update() override;

private:
    std::vector<std::unique_ptr<AnimationState>> states_;
    std::shared_ptr<const AnimationClip> defaultClip_;
};

}  // namespace korvan::engine
