/*
 * Defines an action record that adds one Guid to ActionResponse and declares its own JSON
 * contract.
 */
#pragma once
// Isolates a portal's inside (entering the portal).

#include "core/data/ActionResponse.h"
#include "platform/engine/Guid.h"

namespace korvan {

class IsolateSpotActionResponse final : public ActionResponse {
public:
    IsolateSpotActionResponse() = default;
    // Explicit, so that a bare Guid does not silently convert into an action.
    explicit IsolateSpotActionResponse(const Guid& uuid) : Uuid(uuid) {}

    Guid Uuid;

    const JsonContract& DynamicJsonContract() const override;
    static void Describe(JsonFields<IsolateSpotActionResponse>& fields);
};

}  // namespace korvan
