#pragma once
// The synchronised state of a code spot (state type 17): the script's shared state and the script
// calls queued for the other members of a group.

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/spots/SpotStateBase.h"
#include "platform/json/JsonFields.h"

namespace korvan {

class BlocksSpotState final : public SpotStateBase {
public:
    BlocksSpotState() : BlocksSpotState(std::string()) {}
    // `uuid`: the owner code spot's id as text.
    explicit BlocksSpotState(std::string uuid) : SpotStateBase(std::move(uuid)) { Type = 17; }

    // The script engine's state (time stamps and the state as JSON text), kept as it was received
    // until the script engine reads it.
    std::optional<nlohmann::json> blocksState;
    // Script texts to run at the receiver, oldest first.
    std::vector<std::string> remoteCalls;

    const JsonContract& DynamicJsonContract() const override { return ContractOf<BlocksSpotState>(); }
    static void Describe(JsonFields<BlocksSpotState>& fields) {
        fields.Base<SpotStateBase>();
        fields("blocksState", &BlocksSpotState::blocksState);
        fields("remotecalls", &BlocksSpotState::remoteCalls);
    }
};

}  // namespace korvan
