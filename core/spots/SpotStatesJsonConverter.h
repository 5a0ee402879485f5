#pragma once
// Reads spot states declared as the base polymorphically, by their "type" number; never writes
// (states are written by their own class).
//
// An object without members reads as an empty UndefinedSpotState; one whose "type" is a
// registered number reads as that class; any other (no "type", an unregistered number) reads as
// an UndefinedSpotState keeping its "id", "open" and "type".

#include <memory>

#include "core/spots/SpotStateBase.h"
#include "core/spots/SpotStateTypes.h"
#include "platform/di/Inject.h"
#include "platform/json/JsonConverter.h"

namespace korvan {

class SpotStatesJsonConverter final : public JsonConverter<std::shared_ptr<SpotStateBase>> {
public:
    using Inject = di::Inject<SpotStateTypes>;
    // `types`: the state classes of the spot types this build has; none reads every state as
    // an UndefinedSpotState.
    explicit SpotStatesJsonConverter(std::shared_ptr<const SpotStateTypes> types);

    bool CanWrite() const override { return false; }
    std::shared_ptr<SpotStateBase> ReadValue(const nlohmann::json& json, const std::shared_ptr<SpotStateBase>& existing,
                                             const JsonMapper& mapper) const override;

private:
    std::shared_ptr<const SpotStateTypes> types_;
};

}  // namespace korvan
