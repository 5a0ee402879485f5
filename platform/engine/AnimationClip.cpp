/*
 * Holds a clip's data and maps playing time onto a position inside the clip, leaving the posing to
 * the installed sampler.
 */
#include "platform/engine/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace korvan::engine {

AnimationClip::AnimationClip(std::string name, float length, WrapMode wrapMode)
    : name_(std::move(name)), length_(std::max(length, kMinimumLength)), wrapMode_(wrapMode) {}

void AnimationClip::Sample(GameObject& root, float seconds, float weight) const {
    if (sampler_) sampler_(root, seconds, weight);
}

float AnimationClip::WrappedTime(float time, float length, WrapMode mode) {
    length = std::max(length, kMinimumLength);
    switch (mode) {
        case WrapMode::Loop: {
            // fmod keeps the sign of the time, so with length 1 a time of -0.25 stays -0.25 and is
            // lifted to 0.75.
            const float wrapped = std::fmod(time, length);
            return wrapped < 0 ? wrapped + length : wrapped;
        }
        case WrapMode::PingPong: {
            // One round trip is two lengths: with length 1, time 1.25 is on the way back and gives
            // 0.75.
            float wrapped = std::fmod(std::fabs(time), 2 * length);
            return wrapped > length ? 2 * length - wrapped : wrapped;
        }
        case WrapMode::Once:
        case WrapMode::ClampForever: break;
    }
    return std::clamp(time, 0.0f, length);
}

}  // namespace korvan::engine
