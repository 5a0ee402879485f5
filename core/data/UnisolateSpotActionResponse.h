#pragma once
// Ends the isolation of a portal's inside (leaving the portal).

#include "core/data/ActionResponse.h"
#include "platform/engine/Guid.h"

namespace korvan {

class UnisolateSpotActionResponse final : public ActionResponse {
public:
    UnisolateSpotActionResponse() = default;
    explicit UnisolateSpotActionResponse(const Guid& uuid) : Uuid(uuid) {}

    Guid Uuid;

    const JsonContract& DynamicJsonContract() const override;
    static void Describe(JsonFields<UnisolateSpotActionResponse>& fields);
};

}  // namespace korvan
