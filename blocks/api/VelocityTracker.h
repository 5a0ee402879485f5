#pragma once
// Measures how a transform moves between physics steps while a spot is attached, so that a spot
// let go by its leader can keep that motion. The velocity is that of the last step alone.

#include <utility>

#include "platform/engine/Math.h"
#include "platform/engine/Transform.h"
#include "platform/rx/Disposable.h"

namespace korvan::blocks {

class VelocityTracker final : public IDisposable {
public:
    ~VelocityTracker() override { Dispose(); }

    // Tracks `transform` from the next physics step on (a running tracking ends first).
    void StartTracking(const engine::Ref<engine::Transform>& transform);
    // The last measured velocity (m/s) and angular velocity (radians per second per axis); then
    // tracking ends and the tracker is reset.
    std::pair<Vector3, Vector3> StopTracking();
    void Reset();
    void Dispose() override;

    Vector3 positionalVelocity() const { return positionalVelocity_; }
    Vector3 angularVelocity() const { return angularVelocity_; }
    bool isTracking() const { return static_cast<bool>(active_); }

private:
    void Step();

    engine::Ref<engine::Transform> active_;
    Vector3 positionalVelocity_{0.0f};
    Vector3 angularVelocity_{0.0f};
    Vector3 previousPosition_{0.0f};
    Quaternion previousRotation_{QuaternionIdentity};
    DisposablePtr subscription_;
};

}  // namespace korvan::blocks
