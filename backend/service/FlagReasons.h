#pragma once
// Why the user reports an item; sent to the backend as the number.

#include <cstdint>

namespace korvan {

enum class SpaceFlagReasons : std::int32_t {
    Other = 0,
    ViolatesRights = 1,
    SexualContent = 2,
    OffensiveContent = 3,
    ViolentContent = 4,
    Spam = 5,
};

enum class UserStoryFlagReasons : std::int32_t {
    Other = 0,
    ViolatesRights = 1,
    SexualContent = 2,
    OffensiveContent = 3,
    ViolentContent = 4,
    Spam = 5,
};

enum class UserFlagReasons : std::int32_t {
    Other = 0,
    ViolatesRights = 1,
    SexualContent = 2,
    OffensiveContent = 3,
    ViolentContent = 4,
    Spam = 5,
};

enum class CompanyFlagReasons : std::int32_t {
    Other = 0,
    ViolatesRights = 1,
    SexualContent = 2,
    OffensiveContent = 3,
    ViolentContent = 4,
    Spam = 5,
};

}  // namespace korvan
