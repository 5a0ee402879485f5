/*
 * Plays named clips on one object by switching their states on and off and running a clock for
 * each. Play finds a state by name and rests the others; Step advances the clocks of the enabled
 * states and ends in Sample, which hands wrapped times and weights to the clips for posing. The
 * clocks stay unwrapped in the states, because wrapping happens only on the way to the clip.
 * Update feeds Step the frame's delta time.
 */
#include "platform/engine/Animation.h"

#include <stdexcept>

#include "platform/engine/GameObject.h"
#include "platform/engine/Runtime.h"

namespace korvan::engine {

AnimationState::AnimationState(std::shared_ptr<const AnimationClip> clip, std::string name)
    : clip_(std::move(clip)), name_(std::move(name)), wrapMode_(clip_->GetWrapMode()) {}

AnimationState& Animation::AddClip(std::shared_ptr<const AnimationClip> clip, std::string name) {
    if (!clip) throw std::invalid_argument("Animation.AddClip: the clip is null");
    // The name and the default clip are taken from `clip` here because it is moved into the new
    // state just below.
    if (name.empty()) name = clip->Name();
    if (!defaultClip_) defaultClip_ = clip;
    auto state = std::make_unique<AnimationState>(std::move(clip), name);
    for (auto& existing : states_) {
        if (existing->Name() == name) {
            // Assigning in place keeps the order of the states but destroys the old one, so
            // pointers and references to it dangle; the new state starts disabled at time 0.
            existing = std::move(state);
            return *existing;
        }
    }
    states_.push_back(std::move(state));
    return *states_.back();
}

void Animation::SetDefaultClip(std::shared_ptr<const AnimationClip> clip) { defaultClip_ = std::move(clip); }

AnimationState* Animation::operator[](const std::string& name) const {
    for (const auto& state : states_) {
        if (state->Name() == name) return state.get();
    }
    return nullptr;
}

bool Animation::Play(const std::string& name) {
    const std::string& wanted = name.empty() && defaultClip_ ? defaultClip_->Name() : name;
    AnimationState* target = (*this)[wanted];
    if (!target) return false;
    for (auto& state : states_) {
        if (state.get() != target && state->enabled_) {
            state->enabled_ = false;
            state->time_ = 0;
        }
    }
    target->enabled_ = true;
    return true;
}

void Animation::Stop(const std::string& name) {
    if (AnimationState* state = (*this)[name]) {
        state->enabled_ = false;
        state->time_ = 0;
    }
}

void Animation::Stop() {
    for (auto& state : states_) {
        state->enabled_ = false;
        state->time_ = 0;
    }
}

bool Animation::IsPlaying(const std::string& name) const {
    const AnimationState* state = (*this)[name];
    return state && state->enabled_;
}

bool Animation::IsPlaying() const {
    for (const auto& state : states_) {
        if (state->enabled_) return true;
    }
    return false;
}

void Animation::Step(float seconds) {
    for (auto& state : states_) {
        if (!state->enabled_) continue;
        state->time_ += seconds * state->speed_;
        const float length = state->Length();
        // With a length of 1, a time of 0.95 and a step of 0.1 the clock reaches 1.05, so the clip
        // is posed at 1 and then disabled. It has to be sampled here, since Sample below skips
        // disabled states.
        if (state->wrapMode_ == WrapMode::Once && (state->time_ >= length || state->time_ < 0)) {
            // The last pose is shown once, then the clip rests at its start.
            state->clip_->Sample(GetGameObject(), state->time_ < 0 ? 0.0f : length, state->weight_);
            state->enabled_ = false;
            state->time_ = 0;
        }
    }
    Sample();
}

void Animation::Sample() {
    for (const auto& state : states_) {
        if (!state->enabled_ || state->weight_ <= 0) continue;
        state->clip_->Sample(GetGameObject(),
                             AnimationClip::WrappedTime(state->time_, state->Length(), state->wrapMode_),
                             state->weight_);
    }
}

void Animation::Update() { Step(static_cast<float>(Runtime::Current().DeltaTime())); }

}  // namespace korvan::engine
