#include "backend/records/AppRuntimeSettingsResponse.h"

#include "platform/json/JsonFields.h"

namespace korvan {

void AppRuntimeSettingsResponse::Describe(JsonFields<AppRuntimeSettingsResponse>& fields) {
    fields("usage", &AppRuntimeSettingsResponse::AppUsageStats);
    fields("engagement", &AppRuntimeSettingsResponse::UserEngagement);
    fields("downloads", &AppRuntimeSettingsResponse::Downloads);
    fields("userStories", &AppRuntimeSettingsResponse::UserStories);
    fields("userProfile", &AppRuntimeSettingsResponse::UserProfile);
}

}  // namespace korvan
