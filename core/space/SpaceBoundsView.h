#pragma once
// Shows a space's bounds box while the space is active and in preview.

#include <memory>

#include "platform/di/InjectContext.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Transform.h"

namespace korvan {

class SpaceModel;

// A component below the space's content object (not on it: it hides its own object), injected by
// the space's container. Main thread only.
class SpaceBoundsView : public engine::Component, public di::IInjectable {
public:
    const std::shared_ptr<SpaceModel>& Model() const { return model_; }
    void Construct(di::InjectContext& context) override;

private:
    std::shared_ptr<SpaceModel> model_;
};

// From its start step on, for as long as it lives: its object is active exactly while the space
// is active and in preview, and every value of the space's Bounds reaches UpdateBounds.
class DefaultSpaceBoundsView : public SpaceBoundsView {
protected:
    // `box` is in the space's frame, in metres.
    virtual void UpdateBounds(const Bounds& box) = 0;
    void Start() override;
};

// Six flat panels on the faces of the box, in a canvas whose unit is the centimetre. Each panel is
// a unit square in its own x-y plane, so its size is its local scale (width, height, 1); the
// template sets the panels' orientations. The floor stays at height 0 of the space whatever the
// box's bottom.
class UISpaceBoundsView final : public DefaultSpaceBoundsView {
public:
    static constexpr float mToCm = 100.0f;

    // Set by the template; a missing panel is left out.
    engine::Ref<engine::Transform> Floor, Ceiling, Left, Right, Front, Back;
    // Widens the box by this much on each side across x and z, and raises its top by as much.
    float OffsetInCm = 0.0f;

    void UpdateBounds(const Bounds& box) override;
};

}  // namespace korvan
