/*
 * Turns a portal's door flag into a pair of actions and its size into a box. The enter and exit
 * actions are built from the spot's own Uuid on request and are not stored, so GetActions adds new
 * objects after the base class has added the shared click action.
 */
#include "core/data/PortalSpotResponse.h"

#include "core/extensions/BoundsExtensions.h"
#include "platform/json/JsonFields.h"

namespace korvan {

void PortalSpotResponse::Describe(JsonFields<PortalSpotResponse>& fields) {
    fields.Base<SpotResponse>();
    fields("usePortal", &PortalSpotResponse::UseDoor);
}

std::shared_ptr<IsolateSpotActionResponse> PortalSpotResponse::EnterAction() const {
    return UseDoor ? std::make_shared<IsolateSpotActionResponse>(Uuid) : nullptr;
}

std::shared_ptr<UnisolateSpotActionResponse> PortalSpotResponse::ExitAction() const {
    return UseDoor ? std::make_shared<UnisolateSpotActionResponse>(Uuid) : nullptr;
}

Bounds PortalSpotResponse::GetBounds() const {
    Bounds bounds = SpotResponse::GetBounds();
    // Dividing by 100 turns centimetres into metres: a width of 90 with a scale of 2 gives 1.8.
    BoundsExtensions::Encapsulate(bounds, Position, Rotation, Width() / 100 * Scale.x, Height() / 100 * Scale.y,
                                  BoundsExtensions::Pivot::Bottom);
    return bounds;
}

bool PortalSpotResponse::GetActions(std::vector<std::shared_ptr<ActionResponse>>& actions) const {
    bool appended = SpotResponse::GetActions(actions);
    if (auto enter = EnterAction()) {
        actions.push_back(std::move(enter));
        appended = true;
    }
    if (auto exit = ExitAction()) {
        actions.push_back(std::move(exit));
        appended = true;
    }
    return appended;
}

}  // namespace korvan
