#pragma once
// The host application's player camera: the component that tells the runtime which camera is the
// player's eyes. Hit tests, camera tests and injected input then look through it.

#include <memory>

#include "core/player/PlayerCamera.h"
#include "platform/engine/Component.h"
#include "platform/render/Camera.h"

namespace korvan {

// On a camera object (it adds a camera when the object has none). Registered with the player
// camera manager of the SDK facade while enabled, so enable it only once the project container is
// installed; which registered camera is current is the manager's rule. Main thread only.
class KorvanCamera final : public engine::Component, public IPlayerCamera {
public:
    engine::Ref<engine::GameObject> gameObject() const override;
    engine::Ref<engine::Transform> transform() const override;
    engine::Ref<render::Camera> camera() const override { return camera_; }
    void SetCamera(engine::Ref<render::Camera> camera) { camera_ = std::move(camera); }
    // 0 when `camera` is none or destroyed.
    float nearClipPlane() const override;
    float farClipPlane() const override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Ref<render::Camera> camera_;
    // The manager it registered with, so that it unregisters there even after a new installation.
    std::shared_ptr<IPlayerCameraManager> registeredWith_;
    std::shared_ptr<IPlayerCamera> self_;
};

}  // namespace korvan
