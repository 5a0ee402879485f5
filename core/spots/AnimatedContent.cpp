/*
 * Gathers a spot's moving components once and then reads or drives them by index, so a record's
 * place in a state's array is what ties it to a component. Collect must run first: it fills the
 * three lists and fixes the particle seeds that Capture records and Apply compares. Capture and
 * Apply are mirror images, one writing the records and the other replaying them. SetPaused and
 * Jump work on the live components without any state. Destroyed components keep their slot in the
 * lists, which keeps the indexes and counts stable.
 */
#include "core/spots/AnimatedContent.h"

#include <algorithm>
#include <exception>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"

namespace korvan {

using engine::ParticleSystemStopBehavior;

void AnimatedContent::Collect(engine::Transform& container) {
    auto& root = container.GetGameObject();
    animators_ = root.GetComponentsInChildren<engine::Animator>(true);
    animations_ = root.GetComponentsInChildren<engine::Animation>(true);
    particles_ = root.GetComponentsInChildren<engine::ParticleSystem>(true);
    for (auto& system : particles_) {
        // A system that already has a fixed, non-zero seed is left running untouched. The others
        // are stopped and cleared first, so that no particle born under the old seed remains when
        // the system plays again.
        if (!system->UseAutoRandomSeed() && system->RandomSeed() != 0) continue;
        system->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
        system->SetUseAutoRandomSeed(false);
        // A system that seeded itself keeps the number it has, now fixed; only a zero is replaced
        // by a drawn one.
        if (system->RandomSeed() == 0) system->SetRandomSeed(engine::RandomSeed(0, 2147483646u));
        system->Play(true);
    }
}

// The order of the tests matters, because the last answer is the fallback for whatever the earlier
// ones did not claim.
SystemPlayStates AnimatedContent::PlayStateOf(const engine::ParticleSystem& system) {
    if (system.IsPaused()) return SystemPlayStates::IsPaused;
    if (system.IsStopped()) return SystemPlayStates::IsStopped;
    // Stopping means still playing while emission has ended although its module is enabled. With
    // the module disabled, a silent system says nothing about stopping and counts as playing.
    if (system.IsPlaying() && !system.IsEmitting() && system.Emission().enabled) return SystemPlayStates::IsStopping;
    return SystemPlayStates::IsPlaying;
}

void AnimatedContent::Capture(AnimationsBasedSpotState& state) const {
    // A capture runs for every spot each time a member sends the space's state, so the arrays of
    // the previous capture are refilled in place (script fields back at their defaults) rather
    // than made anew.
    const StateTime now = SpotStateClockNow();
    if (!animators_.empty()) {
        // An array already present is reused with its storage; emplace makes one only on the first
        // capture into this state.
        auto& records = state.Animators ? *state.Animators : state.Animators.emplace();
        records.resize(animators_.size());
        for (size_t i = 0; i < animators_.size(); ++i) {
            auto& record = records[i];
            // The layer array is taken out before the record is reset, so its storage survives and
            // can be put back below. On the early exits it is dropped, which leaves Layers absent
            // for a destroyed animator or one without a controller.
            auto layers = std::move(record.Layers);
            record = SpotAnimatorState{};
            const auto& animator = animators_[i];
            // The default record stays in place, so later records still line up with their
            // animators.
            if (!animator) continue;
            const auto& transform = animator->GetTransform();
            record.Position = transform.LocalPosition();
            record.Rotation = transform.LocalRotation();
            if (!animator->Controller()) continue;  // no layers to speak of
            record.Layers = std::move(layers);
            if (!record.Layers) record.Layers.emplace();
            record.Layers->resize(static_cast<size_t>(animator->LayerCount()));
            for (int layer = 0; layer < animator->LayerCount(); ++layer) {
                const auto info = animator->GetCurrentAnimatorStateInfo(layer);
                (*record.Layers)[layer] = {info.fullPathHash, info.normalizedTime, now};
            }
        }
    }
    if (!animations_.empty()) {
        auto& records = state.Animations ? *state.Animations : state.Animations.emplace();
        records.resize(animations_.size());
        for (size_t i = 0; i < animations_.size(); ++i) {
            auto& record = records[i];
            // Same trick as for the layers: the clip array is moved out, emptied and handed back,
            // so its capacity is kept.
            auto clips = std::move(record.ClipStates);
            clips.clear();
            // Every member given, so that the default stamp does not read the clock again.
            record = SpotAnimationState{false, std::nullopt, std::move(clips), now};
            if (!animations_[i]) continue;
            const auto& animation = *animations_[i];
            record.ClipStates.reserve(animation.States().size());
            for (const auto& clip : animation.States())
                record.ClipStates.push_back(
                    {clip->Name(), clip->NormalizedTime(), clip->Speed(), animation.IsPlaying(clip->Name())});
        }
    }
    if (!particles_.empty()) {
        auto& records = state.Particles ? *state.Particles : state.Particles.emplace();
        records.resize(particles_.size());
        for (size_t i = 0; i < particles_.size(); ++i) {
            records[i] = SpotParticlesState{0, 0, SystemPlayStates::IsPlaying, now};
            if (!particles_[i]) continue;
            const auto& system = *particles_[i];
            // The start delay is added so that the value can be given to Simulate from a restart:
            // a delay of 2 s and a system time of 0.5 s are recorded as 2.5.
            records[i].Time = system.Main().startDelay + system.Time();
            records[i].Seed = system.RandomSeed();
            records[i].PlayState = PlayStateOf(system);
        }
    }
}

// Expects a system that has just been told to play, as both callers do; that is why the playing
// case has nothing to do.
void AnimatedContent::ApplyPlayState(engine::ParticleSystem& system, SystemPlayStates state, bool withChildren) {
    switch (state) {
        case SystemPlayStates::IsPaused: system.Pause(withChildren); break;
        case SystemPlayStates::IsStopping: system.Stop(withChildren, ParticleSystemStopBehavior::StopEmitting); break;
        case SystemPlayStates::IsStopped:
            system.Stop(withChildren, ParticleSystemStopBehavior::StopEmittingAndClear);
            break;
        case SystemPlayStates::IsPlaying: break;
    }
}

void AnimatedContent::Apply(const AnimationsBasedSpotState& state, const SetStateOptions& options) {
    // Records carry no name or id, only their position, so with a different count they could land
    // on the wrong components and the whole kind is skipped.
    if (state.Animators && state.Animators->size() == animators_.size()) {
        for (size_t i = 0; i < animators_.size(); ++i) {
            auto& animator = animators_[i];
            if (!animator) continue;
            const auto& record = (*state.Animators)[i];
            // The pose is set before the layers are looked at, so a record without layers still
            // moves the object.
            animator->GetTransform().SetLocalPositionAndRotation(record.Position, record.Rotation);
            // With a different number of layers the animator keeps the states it is in.
            if (!record.Layers || record.Layers->empty() ||
                static_cast<int>(record.Layers->size()) != animator->LayerCount())
                continue;
            // Layer times are applied as recorded: an animator's states are not a single time line.
            for (int layer = 0; layer < animator->LayerCount(); ++layer) {
                const auto& recorded = (*record.Layers)[layer];
                if (!animator->Play(recorded.Hash, layer, recorded.Time))
                    Log::Warning("Animator of '{}' has no state {} on layer {}", animator->GetGameObject().Name(),
                                         recorded.Hash, layer);
            }
        }
    }
    if (state.Animations && state.Animations->size() == animations_.size()) {
        for (size_t i = 0; i < animations_.size(); ++i) {
            auto& animation = animations_[i];
            if (!animation) continue;
            const auto& record = (*state.Animations)[i];
            for (const auto& clip : record.ClipStates) {
                // The try block surrounds a single clip, so one that fails is logged and the rest
                // are still applied.
                try {
                    engine::AnimationState* target = (*animation)[clip.ClipName];
                    if (clip.IsPlaying) {
                        animation->Play(clip.ClipName);
                        if (target) target->SetSpeed(clip.Speed);
                    } else {
                        animation->Stop(clip.ClipName);
                    }
                    const float length = target ? target->Length() : 1.0f;
                    const float time = options.UseCorrectedTimes ? record.CorrectedTime(clip, length) : clip.Time;
                    // Set after Play or Stop, so that the recorded position is the one that
                    // remains.
                    if (target) target->SetNormalizedTime(time);
                } catch (const std::exception& error) {
                    Log::Warning("Clip '{}' of '{}' could not be applied: {}", clip.ClipName,
                                         animation->GetGameObject().Name(), error.what());
                }
            }
        }
    }
    if (state.Particles && state.Particles->size() == particles_.size()) {
        for (size_t i = 0; i < particles_.size(); ++i) {
            auto& system = particles_[i];
            if (!system) continue;
            const auto& record = (*state.Particles)[i];
            // Reseeding needs an emptied system, so it is done only when the seed differs or is
            // not fixed. Children are left out here and in the calls below, since each child
            // system was collected too and has a record of its own.
            if (system->UseAutoRandomSeed() || system->RandomSeed() != record.Seed) {
                system->Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);
                system->SetUseAutoRandomSeed(false);
                system->SetRandomSeed(record.Seed);
            }
            // Restarts from zero and runs forward to the wanted second; with the seed equal to the
            // sender's, the simulation starts from the same random numbers.
            system->Simulate(options.UseCorrectedTimes ? record.CorrectedTime() : record.Time, false, true);
            // Play comes first and the recorded state is laid over it, which pauses or stops the
            // system again where needed.
            system->Play(false);
            ApplyPlayState(*system, record.PlayState, false);
        }
    }
}

// Swaps `speed` in place between its own value and 0. For a speed of 1.5, pausing stores 1.5 and
// sets 0, a second pause changes nothing, and resuming gives 1.5 back and drops the entry. One map
// serves all three kinds of component, so their ids must not collide.
void AnimatedContent::Hold(int id, float& speed, bool paused) {
    if (paused) {
        // Only the first pause remembers: a second one would remember the 0 it set.
        if (heldSpeeds_.emplace(id, speed).second) speed = 0;
        return;
    }
    if (auto held = heldSpeeds_.find(id); held != heldSpeeds_.end()) {
        speed = held->second;
        heldSpeeds_.erase(held);
    }
}

// Null unless the default clip itself is playing, even if another clip of the component is.
engine::AnimationState* AnimatedContent::PlayingDefaultClip(engine::Animation& animation) {
    const auto& clip = animation.DefaultClip();
    const std::string name = clip ? clip->Name() : std::string();
    return animation.IsPlaying(name) ? animation[name] : nullptr;
}

void AnimatedContent::SetPaused(bool paused) {
    for (auto& animator : animators_) {
        if (!animator) continue;
        float speed = animator->Speed();
        // Hold changes only the local copy, so the speed has to be written back afterwards.
        Hold(animator->GetInstanceID(), speed, paused);
        animator->SetSpeed(speed);
    }
    for (auto& animation : animations_) {
        if (!animation) continue;
        // Resuming finds the clip through this same test, so the held speed returns only while the
        // default clip still counts as playing. The speed belongs to the clip but is stored under
        // the component's id.
        engine::AnimationState* clip = PlayingDefaultClip(*animation);
        if (!clip) continue;
        float speed = clip->Speed();
        Hold(animation->GetInstanceID(), speed, paused);
        clip->SetSpeed(speed);
    }
    for (auto& system : particles_) {
        // simulationSpeed is passed by reference, so Hold changes the system directly and nothing
        // is written back.
        if (system) Hold(system->GetInstanceID(), system->Main().simulationSpeed, paused);
    }
}

bool AnimatedContent::Jump(float fraction) {
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    for (auto& animator : animators_) {
        if (!animator) continue;
        // Each layer replays the state it is already in, only from another point.
        for (int layer = 0; layer < animator->LayerCount(); ++layer)
            animator->Play(animator->GetCurrentAnimatorStateInfo(layer).fullPathHash, layer, fraction);
    }
    for (auto& animation : animations_) {
        if (!animation) continue;
        if (engine::AnimationState* clip = PlayingDefaultClip(*animation)) clip->SetNormalizedTime(fraction);
    }
    for (auto& system : particles_) {
        if (!system) continue;
        // Noted before Simulate and Play, which would otherwise hide whether the system was paused
        // or stopped.
        const SystemPlayStates noted = PlayStateOf(*system);
        // Particle time is in seconds, so the fraction is scaled by the duration: 0.4 of a 5 s
        // system simulates 2 s from a restart.
        system->Simulate(fraction * system->Main().duration, true, true);
        system->Play(true);
        ApplyPlayState(*system, noted, true);
    }
    // Depends on what was collected, not on how many components are still alive.
    return !IsEmpty();
}

}  // namespace korvan
