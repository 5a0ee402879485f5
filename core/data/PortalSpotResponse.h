#pragma once
// The common part of the two portals: an image or a video seen through a door. Sizes in
// centimetres. With a door, entering runs an isolate action and leaving an unisolate action for the
// portal itself.

#include "core/data/IsolateSpotActionResponse.h"
#include "core/data/SpotResponse.h"
#include "core/data/UnisolateSpotActionResponse.h"

namespace korvan {

class PortalSpotResponse : public SpotResponse {
public:
    static constexpr float DefaultWidth = 90;
    static constexpr float DefaultHeight = 180;

    // The portal has a door the viewer can walk through.
    bool UseDoor = true;

    virtual float Width() const = 0;
    virtual void SetWidth(float width) = 0;
    virtual float Height() const = 0;
    virtual void SetHeight(float height) = 0;

    // A new action on every call; none without a door.
    std::shared_ptr<IsolateSpotActionResponse> EnterAction() const;
    std::shared_ptr<UnisolateSpotActionResponse> ExitAction() const;

    // A flat box standing on the position.
    Bounds GetBounds() const override;
    // The click action, then the enter and exit actions.
    bool GetActions(std::vector<std::shared_ptr<ActionResponse>>& actions) const override;

    static void Describe(JsonFields<PortalSpotResponse>& fields);
};

}  // namespace korvan
