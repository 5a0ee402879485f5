#include "backend/records/UserProfileSettings.h"

#include "platform/json/JsonFields.h"

namespace korvan {

void UserProfileSettings::CopyFrom(const UserProfileSettings* settings) {
    if (!settings) return;
    Update(DisplayNameCharacterLimit, settings->DisplayNameCharacterLimit);
    Update(DescriptionCharacterLimit, settings->DescriptionCharacterLimit);
}

void UserProfileSettings::Describe(JsonFields<UserProfileSettings>& fields) {
    fields("displayNameCharLimit", &UserProfileSettings::DisplayNameCharacterLimit);
    fields("descriptionCharLimit", &UserProfileSettings::DescriptionCharacterLimit);
}

}  // namespace korvan
