// The account, app version and runtime settings records: their JSON, the update rule and how the
// backend's settings overwrite the app's own.

#include <gmock/gmock.h>

#include "backend/records/AccountRecords.h"
#include "backend/records/AppDownloadsSettingsJsonConverter.h"
#include "backend/records/AppRuntimeSettingsResponse.h"
#include "backend/records/AppVersionResponse.h"
#include "core/json/CoreJsonConverters.h"
#include "core/json/JsonDotNetSerializer.h"
#include "platform/engine/Log.h"
#include "platform/testing/TestRuntime.h"

namespace korvan {
namespace {

// The serializer is built on first use and shared by the tests of this file, which is fine as they
// get it as const. The lambda is there because the list of core converters needs one more entry,
// the one for the downloads settings, before the constructor takes it.
const JsonDotNetSerializer& Serializer() {
    static const JsonDotNetSerializer serializer([] {
        auto converters = CoreJsonConverters();
        converters.push_back(std::make_shared<AppDownloadsSettingsJsonConverter>());
        return converters;
    }());
    return serializer;
}

// Comparing parsed values instead of text keeps the tests independent of key order and white
// space.
nlohmann::json Parsed(const std::string& text) { return nlohmann::json::parse(text); }

TEST(AccountRecordsTest, ANewAccountsDisplayNameDefaultsToTheEmailsLocalPart) {
    struct Case {
        std::string email;
        std::optional<std::string> name;
        std::string displayName;
    };
    // The name is cut at the first '@', so "a@b@c" gives "a", and an address without one is taken
    // whole. An empty name counts as given and stays empty; the default applies to an absent one.
    const Case cases[] = {
        {"ann.lee@example.com", std::nullopt, "ann.lee"},
        {"no-at-sign", std::nullopt, "no-at-sign"},
        {"a@b@c", std::nullopt, "a"},
        {"ann@example.com", "Ann", "Ann"},
        {"ann@example.com", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.email);
        EXPECT_EQ(AccountCreateRequest(c.email, "pw", c.name).Name, c.displayName);
    }
}

TEST(AccountRecordsTest, RequestsAndAnswersUseTheBackendsKeys) {
    EXPECT_EQ(Parsed(Serializer().Serialize(AccountCreateRequest("a@b.c", "pw", std::string("Al")))),
              Parsed(R"({"email":"a@b.c","password":"pw","displayName":"Al"})"));

    AnonymousAccountUpgradeRequest upgrade;
    upgrade.AnonEmail = "anon@b.c";
    upgrade.AnonUserId = Guid::Parse("c0ffee00-0000-4000-8000-000000000001");
    // The token is set on purpose: the expected body lacks it, so a serializer that began to write
    // this member would fail the test.
    upgrade.AccessToken = "never-in-the-body";
    EXPECT_EQ(Parsed(Serializer().Serialize(upgrade)),
              Parsed(R"({"email":"anon@b.c","userId":"c0ffee00-0000-4000-8000-000000000001"})"));

    // Three rules in one answer: "ACCESS_TOKEN" matches in spite of its letter case, "expires_in"
    // fills ExpiresInSeconds, and the unknown "extra" is skipped without an error.
    auto login = Serializer().Deserialize<AccountLoginResponse>(
        R"({"ACCESS_TOKEN":"a","refresh_token":"r","token_type":"bearer","expires_in":60,"extra":1})");
    EXPECT_EQ(login.AccessToken, "a");
    EXPECT_EQ(login.RefreshToken, "r");
    EXPECT_EQ(login.TokenType, "bearer");
    EXPECT_EQ(login.ExpiresInSeconds, 60);
    EXPECT_EQ(Serializer().Deserialize<AccountPasswordResetUrlResponse>(R"({"url":"https://x/reset"})").Url,
              "https://x/reset");
}

TEST(AppVersionResponseTest, TheUpdateStateComparesTheAppWithBothVersions) {
    struct Case {
        const char* app;
        std::optional<Version> current, minimum;
        AppUpdateStates state;
    };
    // Below the minimum means required, otherwise below the current version means possible, and
    // anything else is up to date. For example, 2.2.9 is above 2.0.0 but below 2.3.0, so an update
    // is possible, while 1.9 is below both and the stricter answer wins. An app newer than the
    // current version, such as 2.4, is up to date.
    const Case cases[] = {
        {"2.3.0", Version(2, 3, 0), Version(2, 0, 0), AppUpdateStates::UpToDate},
        {"2.4", Version(2, 3, 0), Version(2, 0, 0), AppUpdateStates::UpToDate},
        {"2.2.9", Version(2, 3, 0), Version(2, 0, 0), AppUpdateStates::UpdatePossible},
        {"1.9", Version(2, 3, 0), Version(2, 0, 0), AppUpdateStates::UpdateRequired},
        {"1.9", Version(2, 3, 0), std::nullopt, AppUpdateStates::UpToDate},  // not valid: never blocks
        {"1.9", std::nullopt, Version(2, 0, 0), AppUpdateStates::UpToDate},
        // An absent component ranks below a present one: 2.3 is older than 2.3.0.
        {"2.3", Version(2, 3, 0), Version(2, 0, 0), AppUpdateStates::UpdatePossible},
        {"2.3", Version(2, 3, 0), Version(2, 3, 0), AppUpdateStates::UpdateRequired},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.app);
        AppVersionResponse response;
        response.CurrentVersion = c.current;
        response.MinimumVersion = c.minimum;
        // The answer is valid when both versions are present; with either one missing the state
        // falls back to up to date.
        EXPECT_EQ(response.IsValid(), c.current && c.minimum);
        EXPECT_EQ(response.GetUpdateState(Version::Parse(c.app)), c.state);
    }
}

TEST(AppVersionResponseTest, TheRunningAppsVersionIsUsedAndTheOutcomeLogged) {
    engine::RuntimeSettings settings;
    // The version has to be set before the runtime is made from these settings, because
    // GetUpdateState() without an argument compares with the running app's version.
    settings.version = "2.2.9";
    testing::TestRuntime runtime(settings);
    std::vector<LogMessage> messages;
    auto listening = Log::OnMessage([&](const LogMessage& message) { messages.push_back(message); });

    auto response = Serializer().Deserialize<AppVersionResponse>(
        R"({"CurrentVersion":{"Major":2,"Minor":3,"Build":0},"MinimumVersion":{"Major":2,"Minor":0,"Build":0}})");
    EXPECT_EQ(response.GetUpdateState(), AppUpdateStates::UpdatePossible);
    // Now 2.2.9 is below the minimum as well as the current version, and the required update takes
    // precedence.
    response.MinimumVersion = Version(2, 3);
    EXPECT_EQ(response.GetUpdateState(), AppUpdateStates::UpdateRequired);
    // The app is still below the minimum, but without a current version the answer is no longer
    // valid and blocks nothing.
    response.CurrentVersion.reset();
    EXPECT_EQ(response.GetUpdateState(), AppUpdateStates::UpToDate);
    listening->Dispose();

    // One message per call, in the order of the calls; reading the JSON adds none. The missing
    // third component of the minimum stays missing in the text: "2.3", not "2.3.0".
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].level, LogLevel::Warning);
    EXPECT_EQ(messages[0].text, "App update possible: 2.2.9 < 2.3.0");
    EXPECT_EQ(messages[1].level, LogLevel::Error);
    EXPECT_EQ(messages[1].text, "App update required: 2.2.9 < 2.3");
    EXPECT_EQ(messages[2].text, "App is up to date");
}

TEST(AppRuntimeSettingsTest, OnlyPositiveValuesOfTheBackendReplaceTheAppsOwn) {
    // The answer mixes positive, zero, negative and absent values, and leaves out the downloads
    // part altogether.
    auto answer = Serializer().Deserialize<AppRuntimeSettingsResponse>(R"({
        "usage": {"likeScore": 5, "loginScore": 0, "bookmarkScore": -3},
        "engagement": {"rateAppThreshold": 40},
        "userStories": {"contentBytesLimit": 0, "messageCharLimit": 500},
        "userProfile": {"displayNameCharLimit": 30}})");

    AppUsageStatsSettings usage;
    usage.LikeSpaceScore = 1;
    usage.LoginScore = 2;
    usage.BookmarkSpaceScore = 3;
    // Starting from 1, 2 and 3, just the 5 is taken over; the 0 and the -3 leave the app's 2 and 3
    // in place. The backend therefore cannot switch a score off by sending zero.
    usage.CopyFrom(answer.AppUsageStats.get());
    EXPECT_EQ(usage.LikeSpaceScore, 5);
    EXPECT_EQ(usage.LoginScore, 2);
    EXPECT_EQ(usage.BookmarkSpaceScore, 3);

    UserStorySettings stories;
    stories.CopyFrom(answer.UserStories.get());
    // The zero is ignored here too, so the built-in limit of a new settings object remains.
    EXPECT_EQ(stories.ContentBytesLimit, 200000000);
    EXPECT_EQ(stories.MessageCharacterLimit, 500);

    AppUserEngagementSettings engagement;
    engagement.CopyFrom(answer.UserEngagement.get());
    EXPECT_EQ(engagement.RateAppScoreThreshold, 40);

    UserProfileSettings profile;
    // The answer has no such limit in its user profile, so this value must outlive the copy next
    // to the one that is replaced.
    profile.DescriptionCharacterLimit = 200;
    profile.CopyFrom(answer.UserProfile.get());
    EXPECT_EQ(profile.DisplayNameCharacterLimit, 30);
    EXPECT_EQ(profile.DescriptionCharacterLimit, 200);

    // A part the answer left out changes nothing.
    ASSERT_FALSE(answer.Downloads);
    AppDownloadsSettings downloads;
    downloads.AdviseWifiSpaceSizeInMb = 7;
    // The part is an empty pointer here, so CopyFrom receives null and has to accept it.
    downloads.CopyFrom(answer.Downloads.get());
    EXPECT_EQ(downloads.AdviseWifiSpaceSizeInMb, 7);
}

TEST(AppRuntimeSettingsTest, DownloadsSettingsTellWhenTheyWereUpdated) {
    AppDownloadsSettings app;
    int updates = 0;
    auto subscription = app.OnUpdated().Subscribe([&] { ++updates; });
    // Null changes nothing and therefore must not notify either.
    app.CopyFrom(nullptr);
    EXPECT_EQ(updates, 0);

    AppDownloadsSettings answer;
    answer.RefreshAutomaticallyIntervalInMin = 30;
    answer.DiskFullAlertIntervalInSec = 0;
    // One copy raises one notification. The 30 is taken over, while the 0 leaves the built-in
    // alert interval of 60 seconds.
    app.CopyFrom(&answer);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(app.RefreshAutomaticallyIntervalInMin, 30);
    EXPECT_EQ(app.DiskFullAlertIntervalInSec, 60);

    // A copy has the values, not the listeners.
    AppDownloadsSettings copy = app;
    // This changes the copy, so the listener of the original must stay silent and the count
    // remains 1. Sharing the subscribers between copies would make it 2.
    copy.CopyFrom(&answer);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(copy.RefreshAutomaticallyIntervalInMin, 30);
    // The listener refers to the local counter, so the subscription ends before the test does.
    subscription->Dispose();
}

TEST(AppRuntimeSettingsTest, DownloadsSettingsReadBackWhatWasWrittenStartingFromTheBuiltInValues) {
    AppDownloadsSettings settings;
    // The seven values all differ, so two members that swapped their keys would show up in the
    // JSON below.
    settings.AdviseWifiSpaceSizeInMb = 120;
    settings.RefreshAutomaticallyIntervalInMin = 60;
    settings.RefreshAppResumeThresholdInMin = 15;
    settings.RefreshFailedRetryDelayInSec = 30;
    settings.RefreshNoInternetRetryDelayInSec = 10;
    settings.RefreshDownloadsPageVisitIntervalInSec = 300;
    settings.DiskFullAlertIntervalInSec = 90;
    const std::string json = Serializer().Serialize(settings);
    EXPECT_EQ(Parsed(json), Parsed(R"({"adviseWifiSizeMb":120,"refreshAutoIntervalMin":60,
        "refreshAppResumeIntervalMin":15,"refreshErrorDelaySec":30,"refreshNoInternetDelaySec":10,
        "refreshSectionVisitIntervalSec":300,"diskFullAlertIntervalSec":90})"));
    const auto back = Serializer().Deserialize<AppDownloadsSettings>(json);
    // Comparing the text written again covers every written member at once, without a list of them
    // here.
    EXPECT_EQ(Serializer().Serialize(back), json);

    // Reading never keeps what the target held before: what the JSON leaves out is built in.
    AppRuntimeSettingsResponse response;
    // The target starts with the values from above, 90 seconds for the disk alert and 30 for the
    // retry delay. Reading JSON that names just the size must give 60 and 0, the built-in values,
    // not those left over.
    response.Downloads = std::make_shared<AppDownloadsSettings>(settings);
    Serializer().Mapper().Read(nlohmann::json::parse(R"({"downloads":{"adviseWifiSizeMb":5}})"), response);
    ASSERT_TRUE(response.Downloads);
    EXPECT_EQ(response.Downloads->AdviseWifiSpaceSizeInMb, 5);
    EXPECT_EQ(response.Downloads->DiskFullAlertIntervalInSec, 60);
    EXPECT_EQ(response.Downloads->RefreshFailedRetryDelayInSec, 0);
}

}  // namespace
}  // namespace korvan
