/*
 * Carries two lists of spot ids, taken by value and moved into place, so a caller that passes its
 * own lists keeps them. SpotResponse builds one when a spot has neither link nor space target.
 */
#pragma once
// Hides the "off" spots, then shows the "on" spots.

#include <vector>

#include "core/data/ActionResponse.h"
#include "platform/engine/Guid.h"

namespace korvan {

class ToggleSpotsActionResponse final : public ActionResponse {
public:
    ToggleSpotsActionResponse() = default;
    ToggleSpotsActionResponse(std::vector<Guid> spotsOn, std::vector<Guid> spotsOff)
        : SpotsOn(std::move(spotsOn)), SpotsOff(std::move(spotsOff)) {}

    std::vector<Guid> SpotsOn;
    std::vector<Guid> SpotsOff;

    const JsonContract& DynamicJsonContract() const override;
    static void Describe(JsonFields<ToggleSpotsActionResponse>& fields);
};

}  // namespace korvan
