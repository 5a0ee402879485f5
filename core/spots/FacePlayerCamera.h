#pragma once
// Turns its object towards the player camera once per frame, after all updates.

#include <memory>

#include "platform/di/InjectContext.h"
#include "platform/engine/Component.h"

namespace korvan {

class IPlayerCamera;

// Injected by the container of the template it sits on. Main thread only.
class FacePlayerCamera final : public engine::CopyableComponent<FacePlayerCamera>, public di::IInjectable {
public:
    // Turn only about the parent's up axis, keeping the object upright relative to its parent; the
    // object's forward axis then points away from the camera. Otherwise the forward axis points at
    // the camera, with the world up axis as up.
    bool YAxisOnly = false;

    void Construct(di::InjectContext& context) override;

protected:
    void LateUpdate() override;

private:
    std::shared_ptr<IPlayerCamera> camera_;
};

}  // namespace korvan
