/*
 * Carries the Uuid of the target space and also implements IHasExternalDependencies; SpotResponse
 * creates it when a spot has a space button but no link.
 */
#pragma once
// Switches to another space.

#include "core/data/ActionResponse.h"
#include "platform/engine/Guid.h"

namespace korvan {

class SpaceSwitchActionResponse final : public ActionResponse, public IHasExternalDependencies {
public:
    SpaceSwitchActionResponse() = default;
    explicit SpaceSwitchActionResponse(const Guid& spaceUuid) : SpaceUuid(spaceUuid) {}

    Guid SpaceUuid;

    const JsonContract& DynamicJsonContract() const override;
    static void Describe(JsonFields<SpaceSwitchActionResponse>& fields);
};

}  // namespace korvan
