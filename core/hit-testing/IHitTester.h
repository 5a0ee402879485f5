#pragma once
// Hit testing: which spot a ray meets first and how far away it is, and which spots a camera sees
// and what share of its image each fills.

#include <functional>

#include "core/hit-testing/HitTestResult.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace korvan {

namespace render {
class Camera;
}

// Synchronous forms answer at once. Asynchronous forms answer after the render step of a later
// frame; while one is pending the tester is busy and refuses further asynchronous requests with
// false (the callback is then never called). Synchronous forms neither check nor set the busy flag.
// Main thread only.
class IHitTester {
public:
    virtual ~IHitTester() = default;
    virtual bool IsWorking() const = 0;

    // Through a screen point of the player camera, within its far clip plane.
    virtual bool HitTestSync(const Vector2& screenPosition, HitTestResult& result, float maxDistance) = 0;
    virtual bool HitTestSync(const Vector3& origin, const Vector3& direction, HitTestResult& result, int layerMask,
                             float maxDistance) = 0;
    virtual bool HitTestSync(const Ray& ray, HitTestResult& result, int layerMask, float maxDistance) = 0;
    virtual bool HitTestAsync(const Vector2& screenPosition, std::function<void(const HitTestResult&)> callback,
                              float maxDistance) = 0;
    virtual bool HitTestAsync(const Vector3& origin, const Vector3& direction,
                              std::function<void(const HitTestResult&)> callback, int layerMask, float maxDistance) = 0;
    virtual bool HitTestAsync(const Ray& ray, std::function<void(const HitTestResult&)> callback, int layerMask,
                              float maxDistance) = 0;

    virtual bool CameraTestSync(const engine::Ref<render::Camera>& camera, CameraTestResult& result) = 0;
    // With the player camera.
    virtual bool CameraTestSync(CameraTestResult& result) = 0;
    virtual bool CameraTestAsync(const engine::Ref<render::Camera>& camera,
                                 std::function<void(const CameraTestResult&)> callback) = 0;
    virtual bool CameraTestAsync(std::function<void(const CameraTestResult&)> callback) = 0;
};

}  // namespace korvan
