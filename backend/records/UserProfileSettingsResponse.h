#pragma once
// The signed-in user's settings, as the profile carries them and as the settings update sends
// them back. Absent choices are left out of the body.

#include <memory>
#include <optional>

#include "backend/records/UserProfileNotificationSettingsResponse.h"
#include "platform/json/JsonRecord.h"

namespace korvan {

class UserProfileSettingsResponse final {
public:
    UserProfileSettingsResponse() = default;
    // Pages edit copies and send them, so a copy never shares its notification choices: it always
    // gets a record of its own (every choice absent when the source has none).
    UserProfileSettingsResponse(const UserProfileSettingsResponse& other);
    // Every member at its default when `source` is none.
    explicit UserProfileSettingsResponse(const UserProfileSettingsResponse* source);
    UserProfileSettingsResponse(UserProfileSettingsResponse&&) = default;
    UserProfileSettingsResponse& operator=(const UserProfileSettingsResponse& other);
    UserProfileSettingsResponse& operator=(UserProfileSettingsResponse&&) = default;

    std::optional<bool> RestrictedContentEnabled;  // the user has opened the restricted-content gate
    std::optional<bool> RestrictedContentHidden;   // restricted content is hidden from the feeds
    std::shared_ptr<UserProfileNotificationSettingsResponse> Notifications;

    static void Describe(JsonFields<UserProfileSettingsResponse>& fields);
};

}  // namespace korvan
