// User, company and team records: member tables and copies.

#include "backend/records/CompanyPageResponse.h"
#include "backend/records/UpdateUserProfileRequest.h"
#include "backend/records/UserDetailPageResponse.h"
#include "backend/records/UserProfileNotificationSettingsResponse.h"
#include "backend/records/UserProfileResponse.h"
#include "backend/records/UserProfileSettingsResponse.h"
#include "backend/records/UserTeamResponse.h"
#include "core/json/AssetUrlJsonConverter.h"
#include "platform/json/JsonFields.h"

namespace korvan {

void CompanyPageResponse::Describe(JsonFields<CompanyPageResponse>& fields) {
    fields("companyId", &CompanyPageResponse::uuid_);
    fields("companyName", &CompanyPageResponse::name_);
    fields("companyDescription", &CompanyPageResponse::descriptor_);
    fields("companyLogo", &CompanyPageResponse::logoUrl_).Converter<AssetUrlJsonConverter>();
    fields("companyPageHeader", &CompanyPageResponse::PageHeaderUrl).Converter<AssetUrlJsonConverter>();
    fields("companySubscribed", &CompanyPageResponse::isSubscribed_);
    fields("companyNotificationsEnabled", &CompanyPageResponse::areNotificationsEnabled_);
    fields("companyNrOfSubscribers", &CompanyPageResponse::subscribersCount_);
    fields("shareUrl", &CompanyPageResponse::ShareUrl);
}

// ---- UserProfileResponse

UserProfileResponse::UserProfileResponse(const UserProfileResponse& other)
    : Name(other.Name),
      Description(other.Description),
      AvatarUrl(other.AvatarUrl),
      ShareUrl(other.ShareUrl),
      PageHeaderUrl(other.PageHeaderUrl),
      Email(other.Email),
      CompanyId(other.CompanyId),
      Settings(other.Settings ? std::make_shared<UserProfileSettingsResponse>(*other.Settings) : nullptr),
      uuid_(other.uuid_) {}

UserProfileResponse::UserProfileResponse(const UserProfileResponse* source)
    : UserProfileResponse(source ? UserProfileResponse(*source) : UserProfileResponse()) {}

UserProfileResponse& UserProfileResponse::operator=(const UserProfileResponse& other) {
    if (this != &other) *this = UserProfileResponse(other);
    return *this;
}

void UserProfileResponse::Describe(JsonFields<UserProfileResponse>& fields) {
    fields("id", &UserProfileResponse::uuid_);
    fields("displayName", &UserProfileResponse::Name);
    fields("description", &UserProfileResponse::Description);
    fields("avatar", &UserProfileResponse::AvatarUrl).Converter<AssetUrlJsonConverter>();
    fields("shareUrl", &UserProfileResponse::ShareUrl);
    fields("pageHeader", &UserProfileResponse::PageHeaderUrl).Converter<AssetUrlJsonConverter>();
    fields("email", &UserProfileResponse::Email);
    fields("companyId", &UserProfileResponse::CompanyId);
    fields("settings", &UserProfileResponse::Settings);
}

// ---- UserProfileSettingsResponse

UserProfileSettingsResponse::UserProfileSettingsResponse(const UserProfileSettingsResponse& other)
    : RestrictedContentEnabled(other.RestrictedContentEnabled),
      RestrictedContentHidden(other.RestrictedContentHidden),
      Notifications(std::make_shared<UserProfileNotificationSettingsResponse>(other.Notifications.get())) {}

UserProfileSettingsResponse::UserProfileSettingsResponse(const UserProfileSettingsResponse* source)
    : UserProfileSettingsResponse(source ? UserProfileSettingsResponse(*source) : UserProfileSettingsResponse()) {}

UserProfileSettingsResponse& UserProfileSettingsResponse::operator=(const UserProfileSettingsResponse& other) {
    if (this != &other) *this = UserProfileSettingsResponse(other);
    return *this;
}

void UserProfileSettingsResponse::Describe(JsonFields<UserProfileSettingsResponse>& fields) {
    fields("restrictedContentEnabled", &UserProfileSettingsResponse::RestrictedContentEnabled);
    fields("restrictedContentHidden", &UserProfileSettingsResponse::RestrictedContentHidden);
    fields("notifications", &UserProfileSettingsResponse::Notifications);
}

// ---- UserProfileNotificationSettingsResponse

UserProfileNotificationSettingsResponse::UserProfileNotificationSettingsResponse(
    const UserProfileNotificationSettingsResponse* source) {
    if (source) *this = *source;
}

bool UserProfileNotificationSettingsResponse::HasAnyUserStorySettings() const {
    for (const auto* setting :
         {&UserStoryLikes, &UserStoryVisits, &UserStoryShared, &UserStoryApproved, &UserStoryFeatured}) {
        if (setting->value_or(false)) return true;
    }
    return false;
}

void UserProfileNotificationSettingsResponse::EnableAllUserStorySettings() {
    for (auto* setting :
         {&UserStoryLikes, &UserStoryVisits, &UserStoryShared, &UserStoryApproved, &UserStoryFeatured}) {
        *setting = true;
    }
}

void UserProfileNotificationSettingsResponse::Describe(JsonFields<UserProfileNotificationSettingsResponse>& fields) {
    using R = UserProfileNotificationSettingsResponse;
    fields("UserStoryLikes", &R::UserStoryLikes);
    fields("UserStoryVisits", &R::UserStoryVisits);
    fields("UserStoryShared", &R::UserStoryShared);
    fields("UserStoryApproved", &R::UserStoryApproved);
    fields("UserStoryFeatured", &R::UserStoryFeatured);
    fields("UserSubscriptionsStoryPublished", &R::UserSubscriptionsStoryPublished);
}

// ---- UserDetailPageResponse, UserTeamResponse, UpdateUserProfileRequest

void UserDetailPageResponse::Describe(JsonFields<UserDetailPageResponse>& fields) {
    fields("user", &UserDetailPageResponse::User);
    fields("nrOfStories", &UserDetailPageResponse::UserStoriesCount);
    fields("nrOfUserSubscriptions", &UserDetailPageResponse::UserSubscriptionsCount);
    fields("nrOfUserSubscribers", &UserDetailPageResponse::SubscribersCount);
    fields("subscribed", &UserDetailPageResponse::IsSubscribed);
}

void UserTeamResponse::Describe(JsonFields<UserTeamResponse>& fields) {
    fields("id", &UserTeamResponse::TeamId);
    fields("name", &UserTeamResponse::Name);
    fields("company", &UserTeamResponse::Company);
}

void UpdateUserProfileRequest::Describe(JsonFields<UpdateUserProfileRequest>& fields) {
    fields("displayName", &UpdateUserProfileRequest::Name);
    fields("description", &UpdateUserProfileRequest::Description);
}

}  // namespace korvan
