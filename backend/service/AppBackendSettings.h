#pragma once
// Settings of the app's REST client: its base addresses and the account-deletion confirmation
// phrase the backend expects. Every call is built on ProductionUri; the other addresses are kept
// for the settings files and used by no call.

#include <string>

#include "platform/json/JsonRecord.h"

namespace korvan {

class AppBackendSettings {
public:
    std::string ProductionUri = "https://api.korvan.app/api/v2";  // no trailing "/"
    std::string StagingUri;
    std::string AppDevelopmentUri;
    std::string DevelopmentUri;
    // Sent as the "validator" of the account deletion; a value shared with the backend.
    std::string AccountDeleteValidator = "delete account";

    const std::string& Uri() const { return ProductionUri; }

    static void Describe(JsonFields<AppBackendSettings>& fields);
};

}  // namespace korvan
