#pragma once
// The arguments of applying a captured state to a spot.

#include <memory>

#include "core/space/SetStateOptions.h"
#include "core/spots/SpotStateBase.h"

namespace korvan {

struct SpotSetStateArgs {
    SpotSetStateArgs() = default;
    explicit SpotSetStateArgs(std::shared_ptr<SpotStateBase> state) : State(std::move(state)) {}
    SpotSetStateArgs(std::shared_ptr<SpotStateBase> state, SetStateOptions options)
        : State(std::move(state)), Options(options) {}

    std::shared_ptr<SpotStateBase> State;
    SetStateOptions Options;
};

}  // namespace korvan
