#pragma once

#include <cstdint>

namespace korvan {

// Who may see a user story. Read from JSON numbers.
enum class UserStoryPrivacyModes : std::int32_t {
    Private = 0,
    Unlisted = 1,
    Public = 2,
};

}  // namespace korvan
