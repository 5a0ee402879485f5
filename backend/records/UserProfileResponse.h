#pragma once
// A user's profile: the signed-in user's own (with e-mail and settings) or another user's, as the
// profile endpoints and the cards carry it.

#include <memory>
#include <string>

#include "backend/records/IFeedContent.h"
#include "backend/records/UserProfileSettingsResponse.h"
#include "platform/engine/Guid.h"
#include "platform/json/JsonRecord.h"

namespace korvan {

class UserProfileResponse final : public IFeedContent {
public:
    UserProfileResponse() = default;
    // Pages edit a copy and keep the stored profile untouched until the answer arrives: the copy
    // gets settings of its own (see UserProfileSettingsResponse).
    UserProfileResponse(const UserProfileResponse& other);
    // The defaults when `source` is none.
    explicit UserProfileResponse(const UserProfileResponse* source);
    UserProfileResponse(UserProfileResponse&&) = default;
    UserProfileResponse& operator=(const UserProfileResponse& other);
    UserProfileResponse& operator=(UserProfileResponse&&) = default;

    Guid Uuid() const override { return uuid_; }

    std::string Name;  // display name
    std::string Description;
    std::string AvatarUrl;
    std::string ShareUrl;
    std::string PageHeaderUrl;
    std::string Email;                                      // present for the signed-in user
    Guid CompanyId;                                         // empty unless the user belongs to a company
    std::shared_ptr<UserProfileSettingsResponse> Settings;  // present for the signed-in user

    static void Describe(JsonFields<UserProfileResponse>& fields);

private:
    Guid uuid_;
};

}  // namespace korvan
