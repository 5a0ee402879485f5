#pragma once

#include <cstdint>

namespace korvan {

// Who may find a space. Read from JSON numbers.
enum class SpacePrivacyModes : std::int32_t {
    Private = 0,
    Unlisted = 1,
    Public = 2,
};

}  // namespace korvan
