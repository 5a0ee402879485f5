#pragma once
// The runtime settings the backend hands to the app; each part is none when the answer leaves it
// out. The app applies them to its own settings objects with their CopyFrom.

#include <memory>

#include "backend/records/AppDownloadsSettings.h"
#include "backend/records/AppUsageStatsSettings.h"
#include "backend/records/AppUserEngagementSettings.h"
#include "backend/records/UserProfileSettings.h"
#include "backend/records/UserStorySettings.h"
#include "platform/json/JsonRecord.h"

namespace korvan {

class AppRuntimeSettingsResponse {
public:
    std::shared_ptr<AppUsageStatsSettings> AppUsageStats;
    std::shared_ptr<AppUserEngagementSettings> UserEngagement;
    std::shared_ptr<AppDownloadsSettings> Downloads;
    std::shared_ptr<UserStorySettings> UserStories;
    std::shared_ptr<UserProfileSettings> UserProfile;

    static void Describe(JsonFields<AppRuntimeSettingsResponse>& fields);
};

}  // namespace korvan
