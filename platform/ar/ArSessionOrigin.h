#pragma once
// The session origin: the object whose child "Trackables" parents the AR camera and every tracked
// plane and image, so that their local poses are session-space poses. Moving, turning or scaling
// the origin moves the whole tracked world with the camera; content is never moved by AR.
//
// Main thread only; one component per origin object. The camera pose follows the scripted world
// every frame while the session runs.

#include <string>

#include "platform/ar/ArWorld.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

namespace korvan::render {
class Camera;
}

namespace korvan::ar {

class ArSessionOrigin final : public engine::Component {
public:
    // "Trackables", made on Awake when the object has no such child.
    engine::Ref<engine::Transform> TrackablesParent();
    // The AR camera, a child of the trackables parent; may be set to another one.
    engine::Ref<render::Camera> GetCamera() const { return camera_; }
    void SetCamera(engine::Ref<render::Camera> camera) { camera_ = std::move(camera); }

    // Shifts the tracked world, camera included, so that the session point now at the world
    // position `position` meets `content`'s position; the origin then lies at the content.
    void MakeContentAppearAt(const engine::Transform& content, const Vector3& position);
    // Turns the origin so that `content` appears turned by `rotation` in session space:
    // origin rotation = inverse(rotation) × content rotation.
    void MakeContentAppearAt(const engine::Transform& content, const Quaternion& rotation);
    // Position first, then rotation (about the content, which stays where it is).
    void MakeContentAppearAt(const engine::Transform& content, const Vector3& position, const Quaternion& rotation);

    // A uniform scale s of the origin shows content 1/s times as large.
    void SetScale(float scale);
    float Scale() const;

protected:
    void Awake() override;
    void Update() override;

private:
    engine::Ref<engine::Transform> trackables_;
    engine::Ref<render::Camera> camera_;
};

}  // namespace korvan::ar
