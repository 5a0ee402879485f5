/*
 * Merges one set of story limits into another and binds both to their JSON keys; a positive value
 * replaces the current one even when smaller, so 300 over 500 leaves 300.
 */
#include "backend/records/UserStorySettings.h"

#include "platform/json/JsonFields.h"

namespace korvan {

void UserStorySettings::CopyFrom(const UserStorySettings* settings) {
    if (!settings) return;
    Update(MessageCharacterLimit, settings->MessageCharacterLimit);
    Update(ContentBytesLimit, settings->ContentBytesLimit);
}

void UserStorySettings::Describe(JsonFields<UserStorySettings>& fields) {
    fields("messageCharLimit", &UserStorySettings::MessageCharacterLimit);
    fields("contentBytesLimit", &UserStorySettings::ContentBytesLimit);
}

}  // namespace korvan
