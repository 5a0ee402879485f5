#pragma once
// Overrules whether spots are shown: the "off" spots hidden, then the "on" spots shown (a tracked
// picture's action).

#include <vector>

#include "core/data/ActionResponse.h"
#include "platform/engine/Guid.h"

namespace korvan {

class ToggleSpotsOverruleActionResponse final : public ActionResponse {
public:
    ToggleSpotsOverruleActionResponse() = default;
    ToggleSpotsOverruleActionResponse(std::vector<Guid> spotsOn, std::vector<Guid> spotsOff)
        : SpotsOn(std::move(spotsOn)), SpotsOff(std::move(spotsOff)) {}

    std::vector<Guid> SpotsOn;
    std::vector<Guid> SpotsOff;

    const JsonContract& DynamicJsonContract() const override;
    static void Describe(JsonFields<ToggleSpotsOverruleActionResponse>& fields);
};

}  // namespace korvan
