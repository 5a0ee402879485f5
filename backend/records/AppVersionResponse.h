#pragma once
// The app versions the backend requires: the current release and the oldest one still served,
// and the rule that decides whether the running app must or may be updated.

#include <optional>

#include "platform/engine/Version.h"
#include "platform/json/JsonRecord.h"

namespace korvan {

enum class AppUpdateStates {
    UpToDate = 0,
    UpdatePossible = 1,
    UpdateRequired = 2,
};

class AppVersionResponse {
public:
    std::optional<Version> CurrentVersion;
    std::optional<Version> MinimumVersion;

    // Both versions are present.
    bool IsValid() const;

    // For the running app's version (the application's version text, which must be a valid
    // version): up to date when the answer is not valid or the app is at least the current
    // version; else an update is possible when the app is at least the minimum, else required.
    // Logs the outcome (info, warning, error).
    AppUpdateStates GetUpdateState() const;
    AppUpdateStates GetUpdateState(const Version& appVersion) const;

    static void Describe(JsonFields<AppVersionResponse>& fields);
};

}  // namespace korvan
