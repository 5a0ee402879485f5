#pragma once
// The component on a space's content object that makes the content follow the space model: the
// object takes the model's pose and scale, the "[Spots]" object shows while the space is active,
// and the content object is destroyed when the model is disposed.

#include <memory>

#include "platform/di/InjectContext.h"
#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"

namespace korvan {

class SpaceModel;

// Injected by the space's container when the content object is built; its subscriptions end with
// the component. The content object itself stays active: hiding the space hides "[Spots]" only.
// Main thread only.
class SpaceView : public engine::Component, public di::IInjectable {
public:
    void Initialize(std::shared_ptr<SpaceModel> model, engine::Ref<engine::Transform> spotsContainer);

private:
    engine::Ref<engine::Transform> spotsContainer_;
};

class DefaultSpaceView final : public SpaceView {
public:
    // The space model and the space's "[Spots]" transform.
    void Construct(di::InjectContext& context) override;
};

}  // namespace korvan
