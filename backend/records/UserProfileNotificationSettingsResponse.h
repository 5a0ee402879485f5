#pragma once
// Which push notifications a user wants. Every choice is optional: an absent one is left out when
// the settings are sent back, so the backend keeps its own value for it.

#include <optional>

#include "platform/json/JsonRecord.h"

namespace korvan {

class UserProfileNotificationSettingsResponse final {
public:
    UserProfileNotificationSettingsResponse() = default;
    // A copy of `source`; every choice absent when `source` is none.
    explicit UserProfileNotificationSettingsResponse(const UserProfileNotificationSettingsResponse* source);

    // About the user's own stories.
    std::optional<bool> UserStoryLikes;
    std::optional<bool> UserStoryVisits;
    std::optional<bool> UserStoryShared;
    std::optional<bool> UserStoryApproved;
    std::optional<bool> UserStoryFeatured;
    // About stories of users this user subscribes to.
    std::optional<bool> UserSubscriptionsStoryPublished;

    // True when one of the five story choices is present and true.
    bool HasAnyUserStorySettings() const;
    // Sets the five story choices to true; the subscription choice keeps its value.
    void EnableAllUserStorySettings();

    static void Describe(JsonFields<UserProfileNotificationSettingsResponse>& fields);
};

}  // namespace korvan
