#pragma once
// A clip of keyframed motion, shared by the clip animation and the animator. It knows its length
// and how its time wraps; what it moves is left to a sampler that an importer installs (keyframe
// curves driving transforms, blend shapes), so the players here stay independent of formats.

#include <functional>
#include <memory>
#include <string>

namespace korvan::engine {

class GameObject;

// How a clip's time behaves beyond its length.
enum class WrapMode {
    Once,          // stops at the end and rewinds
    Loop,          // starts again from the beginning
    PingPong,      // plays backwards, then forwards again
    ClampForever,  // keeps playing, holding the last pose
};

class AnimationClip {
public:
    // Poses `root` (the object of the playing component) at `seconds` into the clip, with `weight`
    // 0 to 1. Called on the main thread during the frame's update.
    using Sampler = std::function<void(GameObject& root, float seconds, float weight)>;

    // `length`: seconds; lengths below a millisecond count as a millisecond.
    AnimationClip(std::string name, float length, WrapMode wrapMode = WrapMode::Once);

    const std::string& Name() const { return name_; }
    float Length() const { return length_; }
    WrapMode GetWrapMode() const { return wrapMode_; }

    void SetSampler(Sampler sampler) { sampler_ = std::move(sampler); }
    bool HasSampler() const { return static_cast<bool>(sampler_); }
    void Sample(GameObject& root, float seconds, float weight) const;

    // The seconds into the clip at which `time` seconds of playing pose it.
    static float WrappedTime(float time, float length, WrapMode mode);

    // Shortest clip length, so that normalised times stay finite.
    static constexpr float kMinimumLength = 0.001f;

private:
    std::string name_;
    float length_;
    WrapMode wrapMode_;
    Sampler sampler_;
};

}  // namespace korvan::engine
