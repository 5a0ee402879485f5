#pragma once
// The load state of a space and of a spot.

#include <string_view>

namespace korvan {

enum class LoadStates {
    None = 0,
    Loading = 1,
    Loaded = 2,
    Failed = 3,
};

// "None", "Loading", "Loaded" or "Failed"; the number for any other value.
std::string_view ToString(LoadStates state);

}  // namespace korvan
