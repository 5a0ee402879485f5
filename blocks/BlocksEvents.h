#pragma once

#include <cstdint>
#include <string>

namespace korvan::blocks {

enum class BlocksEvents : int32_t { Unknown = -1, Init = 0, Click = 1, StateChanged = 2, Collision = 3 };

// The event type scripts see: the name in lower case ("init", "statechanged").
inline std::string EventTypeName(BlocksEvents event) {
    switch (event) {
    case BlocksEvents::Init: return "init";
    case BlocksEvents::Click: return "click";
    case BlocksEvents::StateChanged: return "statechanged";
    case BlocksEvents::Collision: return "collision";
    default: return "unknown";
    }
}

}  // namespace korvan::blocks
