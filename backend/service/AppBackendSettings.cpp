/*
 * Ties each settings member to the JSON key that stands for it; the keys are separate strings, so
 * renaming a member leaves the keys in settings files unchanged.
 */
#include "backend/service/AppBackendSettings.h"

#include "platform/json/JsonFields.h"

namespace korvan {

void AppBackendSettings::Describe(JsonFields<AppBackendSettings>& fields) {
    fields("_productionUri", &AppBackendSettings::ProductionUri);
    fields("_stagingUri", &AppBackendSettings::StagingUri);
    fields("_appDevelopmentUri", &AppBackendSettings::AppDevelopmentUri);
    fields("_developmentUri", &AppBackendSettings::DevelopmentUri);
    fields("_accountDeleteValidator", &AppBackendSettings::AccountDeleteValidator);
}

}  // namespace korvan
