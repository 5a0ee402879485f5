#pragma once
// Another user's page: the profile with counts and whether the signed-in user subscribes. Kept
// one per user in the user page repository; the subscribe controller changes it in place.

#include <cstdint>
#include <memory>

#include "backend/records/IFeedContent.h"
#include "backend/records/UserProfileResponse.h"
#include "platform/json/JsonRecord.h"

namespace korvan {

class UserDetailPageResponse final : public IFeedContent {
public:
    // The user's id; empty while User is none.
    Guid Uuid() const override { return User ? User->Uuid() : Guid(); }

    std::shared_ptr<UserProfileResponse> User;
    std::int32_t UserStoriesCount = 0;
    std::int32_t UserSubscriptionsCount = 0;  // users this user subscribes to
    std::int32_t SubscribersCount = 0;
    bool IsSubscribed = false;  // the signed-in user subscribes to this user

    static void Describe(JsonFields<UserDetailPageResponse>& fields);
};

}  // namespace korvan
