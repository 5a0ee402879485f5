// The account and app endpoints of the app's REST client: what each sends and how the answer
// comes back; and the installer that makes one instance serve both service interfaces.

#include <gmock/gmock.h>

#include "backend/service/AppBackendInstaller.h"
#include "backend/service/BackendInstaller.h"
#include "backend/service/KorvanAppBackendInstaller.h"
#include "backend/tests/service/AppServiceSupport.h"
#include "platform/di/DiContainer.h"

namespace korvan::backendtests {
namespace {

using ::testing::ElementsAre;

// Pairs a canned answer with the request it provoked. A test registers answers first, awaits the
// call, and then inspects what the server recorded.
class AccountEndpointsTest : public AppServiceTest {
protected:
    // The one request the server got; answered 200 with `answer`.
    RecordedRequest Sent(const char* method, const std::string& path) {
        // Uses EXPECT because ASSERT cannot be used in a function that returns a value. With no
        // request recorded it returns an empty one, so later checks fail normally instead of
        // calling back() on an empty list.
        auto requests = Requests(method, path);
        EXPECT_EQ(requests.size(), 1u) << method << " " << path;
        return requests.empty() ? RecordedRequest{} : requests.back();
    }
    void Answer(const char* method, const std::string& path, std::string answer = "") {
        // Adds the version prefix that the client puts before its paths, so tests name only the
        // part after it. One registration can serve several requests, as the refresh token test
        // relies on.
        server_.On(method, "/api/v2" + path).Reply(200, std::move(answer), "application/json");
    }
};

TEST_F(AccountEndpointsTest, LoginPostsTheCredentialsAndReadsTheTokens) {
    Answer("POST", "/Account/LoginAccount",
           R"({"access_token":"a1","refresh_token":"r1","token_type":"Bearer","expires_in":3600})");
    auto outcome = Await(service_->AccountLogin(AccountLoginRequest("ann@example.com", "s3cret")));
    ASSERT_EQ(outcome.values.size(), 1u) << outcome.ErrorText();
    EXPECT_EQ(outcome.values[0].AccessToken, "a1");
    EXPECT_EQ(outcome.values[0].RefreshToken, "r1");
    EXPECT_EQ(outcome.values[0].TokenType, "Bearer");
    // The lifetime is kept as the plain number of seconds from the answer and is not turned into a
    // point in time.
    EXPECT_EQ(outcome.values[0].ExpiresInSeconds, 3600);
    auto sent = Sent("POST", "/Account/LoginAccount");
    // Both sides are parsed before comparing, so key order and spacing in the body do not matter.
    EXPECT_EQ(nlohmann::json::parse(sent.Body), nlohmann::json::parse(R"({"email":"ann@example.com","password":"s3cret"})"));
    EXPECT_EQ(sent.Header("Content-Type"), std::optional<std::string>("application/json; charset=utf-8"));
    EXPECT_EQ(sent.Header("Accept"), std::optional<std::string>("application/json; charset=utf-8"));
    // The endpoint does not store what it received.
    EXPECT_EQ(service_->AccessToken(), std::nullopt);
}

TEST_F(AccountEndpointsTest, UnitCallsDropTheAnswerAndDeliverOneValue) {
    Answer("POST", "/Account/CreateAccount", R"({"ignored":true})");
    Answer("GET", "/Account/ResendValidationEmail");
    // This answer is not valid JSON although it is labelled as such. The call must still succeed,
    // which shows that the body is never parsed.
    Answer("DELETE", "/Account/DeleteAccount", "deleted");

    auto created = Await(service_->AccountCreate(AccountCreateRequest("bob@example.com", "pw")));
    auto resent = Await(service_->AccountResendValidationEmail("bob+1@example.com"));
    auto deleted = Await(service_->AccountDelete());
    // Each call ends the same way, with exactly one value followed by completion, whether its
    // answer was JSON, empty or plain text.
    for (const auto* outcome : {&created, &resent, &deleted}) {
        EXPECT_EQ(outcome->values.size(), 1u) << outcome->ErrorText();
        EXPECT_TRUE(outcome->completed);
    }
    // The test gave only an address and a password. The display name in the body equals the part
    // of the address before the @ sign.
    EXPECT_EQ(nlohmann::json::parse(Sent("POST", "/Account/CreateAccount").Body),
              nlohmann::json::parse(R"({"email":"bob@example.com","password":"pw","displayName":"bob"})"));
    // The plus sign must be escaped as %2B, because servers commonly read a bare plus in a query
    // as a space, which would turn this into a different address.
    EXPECT_EQ(Sent("GET", "/Account/ResendValidationEmail").Query, "email=bob%2B1%40example.com");
    auto deletion = Sent("DELETE", "/Account/DeleteAccount");
    // The confirmation phrase is supplied by the client, since the caller passes nothing. No body
    // and no pincode header go with it.
    EXPECT_EQ(deletion.Query, "validator=delete%20account");
    EXPECT_EQ(deletion.Body, "");
    EXPECT_FALSE(deletion.Header("pincode").has_value());
}

TEST_F(AccountEndpointsTest, TheRefreshTokenTravelsInTheQueryWithoutABody) {
    Answer("POST", "/Account/RefreshToken", R"({"access_token":"a2","refresh_token":"r2"})");
    Await(service_->AccountRefreshToken("r1/+="));
    Await(service_->AccountRefreshToken(""));
    auto requests = Requests("POST", "/Account/RefreshToken");
    ASSERT_EQ(requests.size(), 2u);
    // Each reserved character of the token is escaped: the slash becomes %2F, the plus %2B and the
    // equals sign %3D, so "r1/+=" reaches the server whole.
    EXPECT_EQ(requests[0].Query, "refreshToken=r1%2F%2B%3D");
    // An empty token is not refused on the client. The parameter is sent with nothing after the
    // equals sign.
    EXPECT_EQ(requests[1].Target, "/api/v2/Account/RefreshToken?refreshToken=");
    EXPECT_EQ(requests[1].Body, "");
    EXPECT_EQ(service_->RefreshToken(), "");  // not stored by the endpoint
}

TEST_F(AccountEndpointsTest, TheAnonymousUpgradeRunsWithTheRequestsOwnToken) {
    Answer("POST", "/Account/UpgradeAnonymousAccount");
    Answer("GET", "/Account/PasswordResetUrl", R"({"url":"https://example.com/reset"})");
    // Sets a different token on the service so the two can be told apart in the Authorization
    // headers below.
    service_->SetAccessToken("current");
    AnonymousAccountUpgradeRequest upgrade;
    upgrade.AnonEmail = "anon@example.com";
    upgrade.AnonUserId = Guid::Parse("c0ffee00-0000-4000-8000-000000000001");
    upgrade.AccessToken = "anonymous-token";

    EXPECT_EQ(Await(service_->AccountAnonymousUpgrade(upgrade)).values.size(), 1u);
    // Made after the upgrade on purpose: its header shows whether the upgrade's token leaked into
    // later calls.
    auto reset = Await(service_->AccountGetPasswordResetUrl());
    ASSERT_EQ(reset.values.size(), 1u) << reset.ErrorText();
    EXPECT_EQ(reset.values[0].Url, "https://example.com/reset");

    auto sent = Sent("POST", "/Account/UpgradeAnonymousAccount");
    EXPECT_EQ(sent.Header("Authorization"), std::optional<std::string>("Bearer anonymous-token"));
    // The access token is part of the request object but travels only in the header, so the body
    // has just the address and the user id.
    EXPECT_EQ(nlohmann::json::parse(sent.Body),
              nlohmann::json::parse(R"({"email":"anon@example.com","userId":"c0ffee00-0000-4000-8000-000000000001"})"));
    // The next call is back on the service's own token, and the stored token is unchanged as well,
    // so the override lasts for one request.
    EXPECT_EQ(Sent("GET", "/Account/PasswordResetUrl").Header("Authorization"), std::optional<std::string>("Bearer current"));
    EXPECT_EQ(service_->AccessToken(), std::optional<std::string>("current"));
}

TEST_F(AccountEndpointsTest, AppleSignInPassesTheNonceThrough) {
    Answer("GET", "/Account/AppleSignInUrl", R"({"url":"https://appleid.example/start"})");
    auto outcome = Await(service_->AccountGetAppleSignInUrl("n0nce with space"));
    ASSERT_EQ(outcome.values.size(), 1u) << outcome.ErrorText();
    EXPECT_EQ(outcome.values[0].Url, "https://appleid.example/start");
    // Reads the parameter back in decoded form, so the spaces have to survive the round trip
    // through the query.
    EXPECT_EQ(Sent("GET", "/Account/AppleSignInUrl").Param("nonce"), std::optional<std::string>("n0nce with space"));
}

TEST_F(AccountEndpointsTest, AppVersionNeedsAPlatformBeforeAnythingIsSent) {
    Answer("GET", "/AppVersion/Ios", R"({"CurrentVersion":{"Major":2,"Minor":3,"Build":0},"MinimumVersion":{"Major":2,"Minor":0}})");
    // A name made only of spaces counts as empty too, not just a string of length zero.
    for (const char* blank : {"", "   "}) {
        try {
            // The refusal is thrown by the call itself, before there is a stream to await. The
            // line after it is reached only when nothing was thrown.
            service_->GetAppVersion(blank);
            ADD_FAILURE() << "expected a failure for '" << blank << "'";
        } catch (const std::logic_error& error) {
            EXPECT_STREQ(error.what(), "platform cannot be null or empty");
        }
    }
    // Checked before the valid call below, which would add a request of its own.
    EXPECT_TRUE(server_.Requests().empty());

    auto outcome = Await(service_->GetAppVersion("Ios"));
    ASSERT_EQ(outcome.values.size(), 1u) << outcome.ErrorText();
    EXPECT_EQ(outcome.values[0].CurrentVersion, Version(2, 3, 0));
    // The answer gives no build number here, so the result is the two-part version 2.0, while the
    // current version above keeps its explicit build of 0.
    EXPECT_EQ(outcome.values[0].MinimumVersion, Version(2, 0));
}

TEST_F(AccountEndpointsTest, AppSettingsLeaveOutWhatTheAnswerLeavesOut) {
    Answer("GET", "/AppSettings", R"({"usage":{"likeScore":5},"downloads":{"adviseWifiSizeMb":50}})");
    auto outcome = Await(service_->GetAppSettings());
    ASSERT_EQ(outcome.values.size(), 1u) << outcome.ErrorText();
    const auto& settings = outcome.values[0];
    // Both sections must be present before they are dereferenced below, so a missing one ends the
    // test here.
    ASSERT_TRUE(settings.AppUsageStats && settings.Downloads);
    EXPECT_EQ(settings.AppUsageStats->LikeSpaceScore, 5);
    EXPECT_EQ(settings.Downloads->AdviseWifiSpaceSizeInMb, 50);
    // The downloads section came without this field, so 60 is the record's default. A missing
    // field falls back to a default, whereas a missing section stays unset, as the next three
    // checks show.
    EXPECT_EQ(settings.Downloads->DiskFullAlertIntervalInSec, 60);
    EXPECT_FALSE(settings.UserEngagement);
    EXPECT_FALSE(settings.UserStories);
    EXPECT_FALSE(settings.UserProfile);
}

TEST_F(AccountEndpointsTest, CustomCallsUseTheBaseAddressAndTheSharedHeaders) {
    // A caller's own type works as an answer as long as it describes its fields, here by mapping
    // the JSON name "count" to the member.
    struct Reply {
        int Count = 0;
        static void Describe(JsonFields<Reply>& fields) { fields("count", &Reply::Count); }
    };
    Answer("GET", "/Feed/Custom", R"({"count":3})");
    Answer("POST", "/Feed/Custom", R"({"count":4})");
    // Set before the calls, because the language header is expected on the custom GET that
    // follows.
    service_->SetLanguageCode("fr");
    // Leading slashes are dropped: three here and none in the next call both end up under the same
    // base address, where the answers are registered.
    auto got = Await(service_->CustomGet<Reply>("///Feed/Custom"));
    auto posted = Await(service_->CustomPost<Reply>("Feed/Custom", std::string("raw")));
    ASSERT_EQ(got.values.size(), 1u) << got.ErrorText();
    ASSERT_EQ(posted.values.size(), 1u) << posted.ErrorText();
    EXPECT_EQ(got.values[0].Count, 3);
    EXPECT_EQ(posted.values[0].Count, 4);
    // A string body goes out as it is. Encoded as JSON it would have arrived with quotes around
    // it.
    EXPECT_EQ(Sent("POST", "/Feed/Custom").Body, "raw");
    EXPECT_EQ(Sent("GET", "/Feed/Custom").Header("accept-language"), std::optional<std::string>("fr"));
}

TEST_F(AccountEndpointsTest, TokenAndLanguageFollowTheirProperties) {
    service_->SetAccessToken("v");
    EXPECT_EQ(service_->AccessToken(), std::optional<std::string>("v"));
    // Setting an empty string clears the value: it reads back as no value at all, not as an empty
    // one. The language code below follows the same rule.
    service_->SetAccessToken("");
    EXPECT_EQ(service_->AccessToken(), std::nullopt);
    service_->SetLanguageCode("nl");
    EXPECT_EQ(service_->LanguageCode(), std::optional<std::string>("nl"));
    service_->SetLanguageCode("");
    EXPECT_EQ(service_->LanguageCode(), std::nullopt);
}

TEST_F(AccountEndpointsTest, TheInstallersMakeOneInstanceServeBothInterfaces) {
    auto container = di::DiContainer::Create();
    // The test supplies the pincode manager and the settings itself, before the installers run.
    container->Bind<IProtectedSpacePincodeInputProviderManager>().To<ProtectedSpacePincodeInputProviderManager>().AsSingle();
    container->Bind<AppBackendSettings>().FromInstance(appSettings_);
    // The core installer runs first; the app's client then takes over IBackendService. The
    // project installer asset binds it once, however often it is installed.
    container->Install<BackendInstaller>();
    auto asset = std::make_shared<KorvanAppBackendInstaller>();
    container->Install(*asset);
    // The same installer object is installed a second time to show that repeating it adds no
    // second binding.
    container->Install(*asset);
    // Resolving starts only after all bindings are in place and the container has been
    // initialized.
    container->ResolveRoots();
    container->Initialize();
    auto app = container->Resolve<IAppBackendService>();
    // Compares pointers, so the core interface must lead to the app's client itself and not to a
    // second service with its own tokens. The next check does the same for the concrete type.
    EXPECT_EQ(std::static_pointer_cast<IBackendService>(app), container->Resolve<IBackendService>());
    EXPECT_EQ(std::dynamic_pointer_cast<AppBackendService>(app), container->Resolve<AppBackendService>());
    EXPECT_EQ(container->Resolve<AppBackendSettings>(), appSettings_);
    // The core converters, then the app records' seven.
    EXPECT_EQ(container->Resolve<IJsonSerializer>()->Mapper().GetConverters().size(), CoreJsonConverters().size() + 7);

    // Sends one real request through the resolved client, which shows that it was built with the
    // bound settings and reaches the test server.
    Answer("GET", "/AppSettings", R"({"userStories":{"messageCharLimit":280}})");
    auto outcome = Await(app->GetAppSettings());
    ASSERT_EQ(outcome.values.size(), 1u) << outcome.ErrorText();
    EXPECT_EQ(outcome.values[0].UserStories->MessageCharacterLimit, 280);
    container->Dispose();
}

}  // namespace
}  // namespace korvan::backendtests
