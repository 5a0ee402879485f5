#include "backend/records/AppVersionResponse.h"

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/json/JsonFields.h"

namespace korvan {

bool AppVersionResponse::IsValid() const { return CurrentVersion.has_value() && MinimumVersion.has_value(); }

AppUpdateStates AppVersionResponse::GetUpdateState() const {
    return GetUpdateState(Version::Parse(engine::Application::Version()));
}

AppUpdateStates AppVersionResponse::GetUpdateState(const Version& appVersion) const {
    if (!IsValid() || appVersion >= *CurrentVersion) {
        Log::Info("App is up to date");
        return AppUpdateStates::UpToDate;
    }
    if (appVersion >= *MinimumVersion) {
        Log::Warning("App update possible: {} < {}", appVersion.ToString(), CurrentVersion->ToString());
        return AppUpdateStates::UpdatePossible;
    }
    Log::Error("App update required: {} < {}", appVersion.ToString(), MinimumVersion->ToString());
    return AppUpdateStates::UpdateRequired;
}

void AppVersionResponse::Describe(JsonFields<AppVersionResponse>& fields) {
    fields("CurrentVersion", &AppVersionResponse::CurrentVersion);
    fields("MinimumVersion", &AppVersionResponse::MinimumVersion);
}

}  // namespace korvan
