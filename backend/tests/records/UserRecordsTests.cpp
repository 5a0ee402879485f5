/*
 * Covers the records around users: the profile with its nested settings, the user page, companies,
 * teams and the profile update. A profile owns a settings record, which in turn owns a
 * notification record, so the copy test changes the copy at both levels and then looks back at the
 * original. Choices in the settings can be true, false or absent, and the tests keep the three
 * apart in reading, writing and copying. The team test builds its own serializer, since it needs a
 * handler that watches the companies.
 */
#include <gtest/gtest.h>

#include "backend/records/CompanyPageResponse.h"
#include "backend/records/UpdateUserProfileRequest.h"
#include "backend/records/UserDetailPageResponse.h"
#include "backend/records/UserProfileResponse.h"
#include "backend/records/UserTeamResponse.h"
#include "backend/tests/records/RecordTestSupport.h"

using namespace korvan;
using korvan::testing::ConversionHandlers;
using korvan::testing::MakeAppSerializer;
using korvan::testing::PlainAppSerializer;
using korvan::testing::ReadBackendFixture;

namespace {

// Reads the fixture anew on each call, so a test may change its profile without affecting another.
UserProfileResponse ReadProfile() {
    return PlainAppSerializer().Deserialize<UserProfileResponse>(ReadBackendFixture("profile.json"));
}

}  // namespace

TEST(UserProfile, ReadsTheSignedInUsersProfileWithSettings) {
    const auto profile = ReadProfile();
    EXPECT_EQ(profile.Uuid(), Guid::Parse("d0000000-0000-4000-8000-000000000001"));
    EXPECT_EQ(profile.Name, "Mira Okafor");
    EXPECT_EQ(profile.AvatarUrl, "https://cdn.example.com/avatar/mira.png?size=256");
    EXPECT_EQ(profile.PageHeaderUrl, "");  // not an absolute address
    EXPECT_EQ(profile.Email, "mira@example.com");
    EXPECT_EQ(profile.CompanyId, Guid::Parse("c0a00000-0000-4000-8000-000000000001"));
    ASSERT_NE(profile.Settings, nullptr);
    EXPECT_EQ(profile.Settings->RestrictedContentEnabled, true);
    EXPECT_FALSE(profile.Settings->RestrictedContentHidden.has_value());
    ASSERT_NE(profile.Settings->Notifications, nullptr);
    EXPECT_EQ(profile.Settings->Notifications->UserStoryLikes, true);  // "userStoryLikes"
    EXPECT_EQ(profile.Settings->Notifications->UserSubscriptionsStoryPublished, false);
    // Absent is not the same as false: an absent choice is left out again when the settings are
    // written.
    EXPECT_FALSE(profile.Settings->Notifications->UserStoryVisits.has_value());
}

TEST(UserProfile, SettingsAreWrittenWithTheirOwnKeysAndWithoutAbsentChoices) {
    // The temporary profile lives until the end of this statement, so its settings stay valid
    // while they are serialized. The notification keys come out with a capital, "UserStoryLikes",
    // although the fixture spells it "userStoryLikes": reading ignores letter case, writing uses
    // the record's own spelling.
    const auto written = nlohmann::json::parse(PlainAppSerializer().Serialize(*ReadProfile().Settings));
    EXPECT_EQ(written, nlohmann::json::parse(R"({"restrictedContentEnabled": true,
        "notifications": {"UserStoryLikes": true, "UserSubscriptionsStoryPublished": false}})"));
}

TEST(UserProfile, CopiesOwnTheirSettings) {
    const auto profile = ReadProfile();
    UserProfileResponse copy(profile);
    EXPECT_EQ(copy.Uuid(), profile.Uuid());
    EXPECT_EQ(copy.Name, profile.Name);
    ASSERT_NE(copy.Settings, nullptr);
    // Pointers compare by address, so unequal ones mean that the copy has records of its own and
    // not a second handle on the same ones.
    EXPECT_NE(copy.Settings, profile.Settings);
    EXPECT_NE(copy.Settings->Notifications, profile.Settings->Notifications);
    // Changes the copy at both levels; had either record been shared, the matching choice in the
    // original would now have a value.
    copy.Settings->Notifications->EnableAllUserStorySettings();
    copy.Settings->RestrictedContentHidden = true;
    EXPECT_FALSE(profile.Settings->Notifications->UserStoryVisits.has_value());
    EXPECT_FALSE(profile.Settings->RestrictedContentHidden.has_value());

    // Assignment to an existing profile does not run the copy constructor for the whole object, so
    // it has to duplicate the settings too and is checked separately.
    UserProfileResponse assigned;
    assigned = profile;
    EXPECT_NE(assigned.Settings, profile.Settings);

    const auto withoutSettings = PlainAppSerializer().Deserialize<UserProfileResponse>(R"({"displayName": "x"})");
    // Missing settings stay missing in the copy; no empty record is made in their place.
    EXPECT_EQ(UserProfileResponse(withoutSettings).Settings, nullptr);
    // The cast selects the constructor that takes a pointer; a null source gives a profile with
    // the empty id.
    EXPECT_TRUE(UserProfileResponse(static_cast<const UserProfileResponse*>(nullptr)).Uuid().IsEmpty());

    // Settings without notification choices copy into a record of their own with every choice absent.
    const UserProfileSettingsResponse bare;
    const UserProfileSettingsResponse bareCopy(bare);
    ASSERT_NE(bareCopy.Notifications, nullptr);
    EXPECT_FALSE(bareCopy.Notifications->HasAnyUserStorySettings());
    EXPECT_FALSE(bareCopy.Notifications->UserSubscriptionsStoryPublished.has_value());
    // A null source leaves the notifications null, whereas copying the bare record above creates
    // them.
    EXPECT_EQ(UserProfileSettingsResponse(static_cast<const UserProfileSettingsResponse*>(nullptr)).Notifications,
              nullptr);
}

TEST(NotificationSettings, HaveUserStorySettingsOnlyWhenOneStoryChoiceIsTrue) {
    // A choice set to false does not count, and neither does the subscription choice, even when
    // true. The last row also shows that keys match in any letter case and that one true choice
    // outweighs a false one.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"{}", false},
        {R"({"UserStoryLikes": false, "UserStoryFeatured": false})", false},
        {R"({"UserSubscriptionsStoryPublished": true})", false},
        {R"({"UserStoryApproved": true})", true},
        {R"({"userstoryshared": true, "UserStoryLikes": false})", true},
    };
    for (const auto& [json, expected] : cases) {
        SCOPED_TRACE(json);
        EXPECT_EQ(
            PlainAppSerializer().Deserialize<UserProfileNotificationSettingsResponse>(json).HasAnyUserStorySettings(),
            expected);
    }
    auto settings = PlainAppSerializer().Deserialize<UserProfileNotificationSettingsResponse>(
        R"({"UserSubscriptionsStoryPublished": false})");
    // Turns on story choices that were absent, such as the featured one, but leaves the
    // subscription choice at the false it was read with.
    settings.EnableAllUserStorySettings();
    EXPECT_TRUE(settings.HasAnyUserStorySettings());
    EXPECT_EQ(settings.UserStoryFeatured, true);
    EXPECT_EQ(settings.UserSubscriptionsStoryPublished, false);
}

TEST(UserDetailPage, TakesItsIdFromTheUser) {
    const auto page =
        PlainAppSerializer().Deserialize<UserDetailPageResponse>(ReadBackendFixture("user-detail-page.json"));
    EXPECT_EQ(page.Uuid(), Guid::Parse("d0000000-0000-4000-8000-000000000002"));
    EXPECT_EQ(page.User->Name, "Jonas");
    EXPECT_EQ(page.UserStoriesCount, 12);
    EXPECT_EQ(page.UserSubscriptionsCount, 3);
    EXPECT_EQ(page.SubscribersCount, 40);
    EXPECT_TRUE(page.IsSubscribed);
    // Without a user there is nothing to take the id from, and the page reports the empty id.
    EXPECT_TRUE(PlainAppSerializer().Deserialize<UserDetailPageResponse>(R"({"nrOfStories": 1})").Uuid().IsEmpty());
}

TEST(CompanyPage, ReadsEveryMember) {
    const auto company =
        PlainAppSerializer().Deserialize<std::shared_ptr<CompanyPageResponse>>(ReadBackendFixture("company.json"));
    ASSERT_NE(company, nullptr);
    EXPECT_EQ(company->Uuid(), Guid::Parse("c0a00000-0000-4000-8000-000000000001"));
    EXPECT_EQ(company->Name(), "Lighthouse Studio");
    EXPECT_EQ(company->Descriptor(), "Scenes from the coast");
    EXPECT_EQ(company->LogoUrl(), "https://cdn.example.com/logo/lighthouse.png");
    EXPECT_EQ(company->PageHeaderUrl, "https://cdn.example.com/header/lighthouse.jpg");
    // The two flags differ in the fixture, so reading one into the other's place would show.
    EXPECT_FALSE(company->IsSubscribed());
    EXPECT_TRUE(company->AreNotificationsEnabled());
    EXPECT_EQ(company->SubscribersCount(), 813);
    EXPECT_EQ(company->ShareUrl, "https://korvan.example/c/lighthouse");
}

TEST(Teams, ReadTheirCompanyThroughTheCompanyConverter) {
    struct Companies final : ICompanyDataJsonConversionHandler {
        std::vector<std::shared_ptr<CompanyPageResponse>> seen;
        std::shared_ptr<CompanyPageResponse> HandleCompanyDataJsonConversion(
            std::shared_ptr<CompanyPageResponse> company) override {
            // Keeps the pointer itself and not just an id, so the check below can compare object
            // identity.
            seen.push_back(company);
            return nullptr;  // keep the record read
        }
    };
    auto handler = std::make_shared<Companies>();
    // The company handler is the fourth member of the set; the other three stay null.
    const auto teams = MakeAppSerializer(ConversionHandlers{nullptr, nullptr, nullptr, handler})
                           ->Deserialize<std::vector<UserTeamResponse>>(ReadBackendFixture("teams.json"));
    ASSERT_EQ(teams.size(), 2u);
    EXPECT_EQ(teams[0].Name, "Harbour crew");
    ASSERT_NE(teams[0].Company, nullptr);
    EXPECT_EQ(teams[0].Company->Name(), "Harbour Board");
    // Shared pointers compare by address, so the team holds the very object the handler was given.
    // One entry for two teams also shows that the team without a company never reached the
    // handler.
    EXPECT_EQ(handler->seen, (std::vector<std::shared_ptr<CompanyPageResponse>>{teams[0].Company}));
    EXPECT_EQ(teams[1].Company, nullptr);
}

TEST(UpdateUserProfileRequest, IsTheNameAndDescription) {
    // Comparing whole objects shows that the request carries these two keys and nothing else.
    EXPECT_EQ(nlohmann::json::parse(PlainAppSerializer().Serialize(UpdateUserProfileRequest("Mira", "Explorer"))),
              nlohmann::json::parse(R"({"displayName": "Mira", "description": "Explorer"})"));
}
