#pragma once
// A snapshot of the live state of every spot of a space, exchanged between the members of a
// multi-user group, and the arguments of applying one.

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/space/SetStateOptions.h"
#include "core/spots/SpotStateBase.h"

namespace korvan {

class SpaceState {
public:
    SpaceState() = default;
    explicit SpaceState(std::string uuid) : Uuid(std::move(uuid)) {}

    // When the state was taken; set by its users (networking), never written.
    std::optional<std::chrono::system_clock::time_point> Timestamp;
    // The space's uuid in the 36-character hyphenated lower-case form.
    std::optional<std::string> Uuid;
    // One entry per spot, in the order of the space model's spots; read polymorphically.
    std::optional<std::vector<std::shared_ptr<SpotStateBase>>> Spots;

    // The first entry whose uuid equals `uuid` exactly; none without spots or match.
    std::shared_ptr<SpotStateBase> GetSpotState(const std::string& uuid) const;

    static void Describe(JsonFields<SpaceState>& fields);
};

struct SpaceSetStateArgs {
    SpaceSetStateArgs() = default;
    explicit SpaceSetStateArgs(std::shared_ptr<SpaceState> state) : State(std::move(state)) {}
    SpaceSetStateArgs(std::shared_ptr<SpaceState> state, SetStateOptions options)
        : State(std::move(state)), Options(options) {}

    std::shared_ptr<SpaceState> State;
    SetStateOptions Options;
};

}  // namespace korvan
