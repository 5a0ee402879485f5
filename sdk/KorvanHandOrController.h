#pragma once
// The host application's hands or controllers: components that tell the runtime which objects are
// the player's left and right hands. Always present and active while enabled.

#include <memory>

#include "core/player/PlayerCamera.h"
#include "platform/engine/Component.h"

namespace korvan {

namespace detail {

// Registered with the hand manager of the SDK facade while enabled, as THand's side; enable it
// only once the project container is installed. Main thread only.
template <typename THand>
class KorvanHandOrController : public engine::Component, public THand {
public:
    bool isPresentAndActive() const override { return true; }
    engine::Ref<engine::GameObject> gameObject() const override {
        return engine::Ref<engine::GameObject>(&GetGameObject());
    }
    engine::Ref<engine::Transform> transform() const override {
        return engine::Ref<engine::Transform>(&GetTransform());
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<IPlayerHandOrControllersManager> registeredWith_;
    std::shared_ptr<THand> self_;
};

extern template class KorvanHandOrController<IPlayerLeftHandOrController>;
extern template class KorvanHandOrController<IPlayerRightHandOrController>;

}  // namespace detail

class KorvanLeftHandOrController final : public detail::KorvanHandOrController<IPlayerLeftHandOrController> {};
class KorvanRightHandOrController final : public detail::KorvanHandOrController<IPlayerRightHandOrController> {};

}  // namespace korvan
