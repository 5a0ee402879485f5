/*
 * Derives linear and angular velocity by comparing a transform's local pose at one physics step
 * with the pose stored at the step before. Starting takes the first pose and subscribes to the
 * steps, and stopping hands out the last result and clears everything.
 */
#include "blocks/api/VelocityTracker.h"

#include <cmath>

#include "platform/engine/Runtime.h"

namespace korvan::blocks {
namespace {
// The signed smallest difference from 0, in (-180, 180].
float SignedAngle(float degrees) {
    const float a = NormalizeAngle(degrees);
    // A turn of 350 degrees becomes -10, so a small backward turn does not count as nearly a full
    // one.
    return a > 180.0f ? a - 360.0f : a;
}
}  // namespace

void VelocityTracker::StartTracking(const engine::Ref<engine::Transform>& transform) {
    if (subscription_) subscription_->Dispose();
    subscription_ = nullptr;
    active_ = transform;
    if (!active_) return;
    // Sampled here so that the first step measures from the starting pose, not from the zeros left
    // by Reset.
    previousPosition_ = active_->LocalPosition();
    previousRotation_ = active_->LocalRotation();
    subscription_ = engine::Runtime::Current().OnPhysicsStep([this] { Step(); });
}

void VelocityTracker::Step() {
    if (!active_) return;
    const double step = engine::Runtime::Current().FixedDeltaTime();
    // The step is a divisor below, so zero or NaN must not pass.
    if (!(step > 0.0)) return;
    const Vector3 position = active_->LocalPosition();
    positionalVelocity_ = (position - previousPosition_) / static_cast<float>(step);
    previousPosition_ = position;
    const Quaternion rotation = active_->LocalRotation();
    // The turn that leads from the previous rotation to the current one. Two degrees about one
    // axis in 0.02 s make 100 degrees, or about 1.745 radians, per second.
    const Vector3 turn = QuaternionToEuler(rotation * glm::inverse(previousRotation_));
    constexpr float kRadiansPerDegree = 0.017453292f;
    angularVelocity_ = Vector3(SignedAngle(turn.x), SignedAngle(turn.y), SignedAngle(turn.z)) /
                       static_cast<float>(step) * kRadiansPerDegree;
    previousRotation_ = rotation;
}

std::pair<Vector3, Vector3> VelocityTracker::StopTracking() {
    // Copied first, because Reset zeroes both fields before the return.
    const std::pair<Vector3, Vector3> last{positionalVelocity_, angularVelocity_};
    if (subscription_) subscription_->Dispose();
    subscription_ = nullptr;
    active_ = {};
    Reset();
    return last;
}

void VelocityTracker::Reset() {
    positionalVelocity_ = Vector3(0.0f);
    angularVelocity_ = Vector3(0.0f);
    previousPosition_ = Vector3(0.0f);
    previousRotation_ = QuaternionIdentity;
}

void VelocityTracker::Dispose() {
    if (subscription_) subscription_->Dispose();
    subscription_ = nullptr;
}

}  // namespace korvan::blocks
