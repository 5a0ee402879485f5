#pragma once
// From where the player looks, and where the player's hands are. Several cameras or hands may
// exist at once and come and go with scenes; the managers keep registries of them and answer for
// the current one, so consumers hold one object for the whole run. Main thread only.

#include <memory>
#include <vector>

#include "platform/di/Inject.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"

namespace korvan {

class IPlayerCamera {
public:
    virtual ~IPlayerCamera() = default;
    virtual engine::Ref<engine::GameObject> gameObject() const = 0;
    virtual engine::Ref<engine::Transform> transform() const = 0;
    virtual engine::Ref<render::Camera> camera() const = 0;
    // 0 when the camera is missing or destroyed.
    virtual float nearClipPlane() const = 0;
    virtual float farClipPlane() const = 0;
};

class IPlayerCameraManager {
public:
    virtual ~IPlayerCameraManager() = default;
    // None is ignored; the same camera is listed once but chooses again.
    virtual void RegisterPlayerCamera(const std::shared_ptr<IPlayerCamera>& camera) = 0;
    virtual void UnregisterPlayerCamera(const std::shared_ptr<IPlayerCamera>& camera) = 0;
};

// The current camera: the deepest registered one, else a built-in fallback, "DefaultPlayerCamera",
// that follows the last current camera's pose and settings and is active only while it serves.
class PlayerCameraManager final : public IPlayerCamera, public IPlayerCameraManager {
public:
    using Interfaces = di::Interfaces<IPlayerCamera, IPlayerCameraManager>;
    PlayerCameraManager();
    ~PlayerCameraManager() override;

    engine::Ref<engine::GameObject> gameObject() const override { return current_->gameObject(); }
    engine::Ref<engine::Transform> transform() const override { return current_->transform(); }
    engine::Ref<render::Camera> camera() const override { return current_->camera(); }
    float nearClipPlane() const override { return current_->nearClipPlane(); }
    float farClipPlane() const override { return current_->farClipPlane(); }

    void RegisterPlayerCamera(const std::shared_ptr<IPlayerCamera>& camera) override;
    void UnregisterPlayerCamera(const std::shared_ptr<IPlayerCamera>& camera) override;

    const std::shared_ptr<IPlayerCamera>& Current() const { return current_; }
    const std::shared_ptr<IPlayerCamera>& Fallback() const { return fallback_; }

private:
    void Choose();

    std::shared_ptr<IPlayerCamera> fallback_;
    std::vector<std::shared_ptr<IPlayerCamera>> cameras_;
    std::shared_ptr<IPlayerCamera> current_;
};

// A component on a camera object that registers it as a player camera while it is enabled.
class PlayerCamera final : public engine::Component, public IPlayerCamera {
public:
    // The manager the component registers with; set before the object is enabled.
    void SetManager(std::shared_ptr<IPlayerCameraManager> manager) { manager_ = std::move(manager); }

    engine::Ref<engine::GameObject> gameObject() const override;
    engine::Ref<engine::Transform> transform() const override;
    engine::Ref<render::Camera> camera() const override { return camera_; }
    float nearClipPlane() const override;
    float farClipPlane() const override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<IPlayerCamera> Self();

    engine::Ref<render::Camera> camera_;
    std::shared_ptr<IPlayerCameraManager> manager_;
    std::shared_ptr<IPlayerCamera> registered_;
};

class IPlayerHandOrController {
public:
    virtual ~IPlayerHandOrController() = default;
    virtual bool isPresentAndActive() const = 0;
    virtual engine::Ref<engine::GameObject> gameObject() const = 0;
    virtual engine::Ref<engine::Transform> transform() const = 0;
};
class IPlayerLeftHandOrController : public IPlayerHandOrController {};
class IPlayerRightHandOrController : public IPlayerHandOrController {};

class IPlayerHandOrControllersManager {
public:
    virtual ~IPlayerHandOrControllersManager() = default;
    virtual void RegisterPlayerHandOrController(const std::shared_ptr<IPlayerLeftHandOrController>& left) = 0;
    virtual void UnregisterPlayerHandOrController(const std::shared_ptr<IPlayerLeftHandOrController>& left) = 0;
    virtual void RegisterPlayerHandOrController(const std::shared_ptr<IPlayerRightHandOrController>& right) = 0;
    virtual void UnregisterPlayerHandOrController(const std::shared_ptr<IPlayerRightHandOrController>& right) = 0;
};

// The current hand of each side: the last registered one that was present at the last register
// or unregister; a change of presence alone does not choose again. Without one, a null hand.
// Consumers hold LeftHand() and RightHand(), which always answer for the current hand.
class PlayerHandOrControllersManager final : public IPlayerHandOrControllersManager {
public:
    using Interfaces = di::Interfaces<IPlayerHandOrControllersManager>;
    PlayerHandOrControllersManager();

    std::shared_ptr<IPlayerLeftHandOrController> LeftHand() const { return leftFacade_; }
    std::shared_ptr<IPlayerRightHandOrController> RightHand() const { return rightFacade_; }

    void RegisterPlayerHandOrController(const std::shared_ptr<IPlayerLeftHandOrController>& left) override;
    void UnregisterPlayerHandOrController(const std::shared_ptr<IPlayerLeftHandOrController>& left) override;
    void RegisterPlayerHandOrController(const std::shared_ptr<IPlayerRightHandOrController>& right) override;
    void UnregisterPlayerHandOrController(const std::shared_ptr<IPlayerRightHandOrController>& right) override;


private:
    std::vector<std::shared_ptr<IPlayerLeftHandOrController>> leftList_;
    std::vector<std::shared_ptr<IPlayerRightHandOrController>> rightList_;
    std::shared_ptr<std::shared_ptr<IPlayerLeftHandOrController>> left_;
    std::shared_ptr<std::shared_ptr<IPlayerRightHandOrController>> right_;
    std::shared_ptr<IPlayerLeftHandOrController> nullLeft_;
    std::shared_ptr<IPlayerRightHandOrController> nullRight_;
    std::shared_ptr<IPlayerLeftHandOrController> leftFacade_;
    std::shared_ptr<IPlayerRightHandOrController> rightFacade_;
};

}  // namespace korvan
