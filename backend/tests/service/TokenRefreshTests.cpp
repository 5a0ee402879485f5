// The one shared token refresh of the app's REST client: calls refused as unauthorized wait for
// it and are sent again with the new token.

#include <gmock/gmock.h>

#include "backend/http/KorvanBackendException.h"
#include "backend/http/NoInternetConnectionException.h"
#include "backend/http/UnauthorizedAccessException.h"
#include "backend/http/WebRequestErrorException.h"
#include "backend/tests/service/AppServiceSupport.h"
#include "platform/rx/Creation.h"
#include "platform/rx/Subject.h"

namespace korvan::backendtests {
namespace {

using ::testing::ElementsAre;

// Adds a "/me" endpoint guarded by a bearer token, a scripted refresh endpoint, and a counter of
// the service's refresh notifications. A test sets the tokens or handlers, calls "/me", and then
// compares how often each endpoint was asked.
class TokenRefreshTest : public AppServiceTest {
protected:
    // "/me" answers only the bearer token `accepted`; every other call is refused as unauthorized.
    void AcceptOnly(const std::string& accepted) {
        // The token is captured by value because the handler runs later, when requests arrive,
        // long after this function has returned.
        server_.On("GET", "/api/v2/me").Handle([accepted](const RecordedRequest& request, LoopbackReply& reply) {
            const bool ok = request.Header("Authorization") == "Bearer " + accepted;
            reply.Status = ok ? 200 : 401;
            // The empty body of the 401 matters: a 401 that carries a JSON error record is
            // reported as a backend refusal and starts no refresh.
            reply.Body = ok ? "hello " + accepted : "";
        });
    }
    // Called without a delay it answers at once. A delay holds the refresh open, so that further
    // refused calls can join it.
    void RefreshAnswers(int status, std::string body, std::chrono::milliseconds delay = 0ms) {
        server_.On("POST", "/api/v2/Account/RefreshToken").Delay(delay).Reply(status, std::move(body), "application/json");
    }
    size_t RefreshRequests() { return Requests("POST", "/Account/RefreshToken").size(); }
    size_t MeRequests() { return Requests("GET", "/me").size(); }

    int TokensRefreshed() const { return *refreshed_; }

    void SetUp() override {
        // The callback holds its own shared pointer to the counter instead of the fixture's
        // address.
        subscription_ = service_->OnTokensRefreshed().Subscribe([count = refreshed_] { ++*count; });
    }
    void TearDown() override { subscription_->Dispose(); }

private:
    std::shared_ptr<int> refreshed_ = std::make_shared<int>(0);
    DisposablePtr subscription_;
};

// The main case: three calls with a stale token get three refusals but cause one refresh, and each
// call then finishes with its own answer as if nothing had happened.
TEST_F(TokenRefreshTest, CallsRefusedTogetherShareOneRefreshAndAreSentAgainWithTheNewToken) {
    AcceptOnly("fresh");
    // The refresh answers late enough for all three refusals to have arrived.
    RefreshAnswers(200, R"({"access_token":"fresh","refresh_token":"refresh-2","expires_in":3600})", 300ms);
    service_->SetAccessToken("stale");
    service_->SetRefreshToken("refresh-1");

    // Leading "/" of a relative address are dropped: all three ask for the same one.
    auto a = Start(service_->CustomGetText("me"));
    auto b = Start(service_->CustomGetText("/me"));
    auto c = Start(service_->CustomGetText("//me"));
    ASSERT_TRUE(RunUntil([&] { return a->Done() && b->Done() && c->Done(); }));

    EXPECT_EQ(RefreshRequests(), 1u);
    EXPECT_EQ(Requests("POST", "/Account/RefreshToken")[0].Param("refreshToken"), std::optional<std::string>("refresh-1"));
    for (const auto* outcome : {a.get(), b.get(), c.get()})
        EXPECT_THAT(outcome->values, ElementsAre("hello fresh")) << outcome->ErrorText();
    const auto me = Requests("GET", "/me");
    // Three refused requests and three repeated ones. The refresh is held back for 300 ms, so the
    // refusals fill indexes 0 to 2 and the repeats 3 to 5.
    ASSERT_EQ(me.size(), 6u);
    for (size_t i = 3; i < 6; ++i) EXPECT_EQ(me[i].Header("Authorization"), std::optional<std::string>("Bearer fresh"));
    // The notification is sent once per refresh, not once per waiting call.
    EXPECT_EQ(TokensRefreshed(), 1);
    EXPECT_EQ(service_->AccessToken(), std::optional<std::string>("fresh"));
    // The answer brings a new refresh token too, and it has to replace the one just used.
    EXPECT_EQ(service_->RefreshToken(), "refresh-2");
}

// Both ways to refresh are available here, and the handler is preferred: the refresh endpoint
// isn't asked at all.
TEST_F(TokenRefreshTest, TheLoginsOwnRefreshHandlerWinsOverTheRefreshToken) {
    AcceptOnly("from-provider");
    int asked = 0;
    service_->SetRefreshToken("unused");
    // The handler supplies an access token alone, which is why the stored refresh token is still
    // "unused" at the end.
    service_->SetHandleRefreshAccessToken([&] {
        ++asked;
        return rx::Return(std::string("from-provider"));
    });
    auto outcome = Await(service_->CustomGetText("me"));
    EXPECT_THAT(outcome.values, ElementsAre("hello from-provider")) << outcome.ErrorText();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(RefreshRequests(), 0u);
    EXPECT_EQ(service_->RefreshToken(), "unused");
    // Listeners are told about a handler's token in the same way as about one from the refresh
    // endpoint.
    EXPECT_EQ(TokensRefreshed(), 1);
}

// Follows the longest way to a new token: "/me" answers 401, the refresh is refused with 400 and
// an error record, the session-expired handler logs in again, and "/me" is repeated with
// "relogged".
TEST_F(TokenRefreshTest, ARefusedRefreshTokenLeadsToTheSessionExpiredLogin) {
    AcceptOnly("relogged");
    RefreshAnswers(400, R"({"status":400,"title":"invalid_grant"})");
    service_->SetRefreshToken("revoked");
    service_->SetHandleSessionExpired([] {
        AccountLoginResponse login;
        login.AccessToken = "relogged";
        login.RefreshToken = "refresh-new";
        return rx::Return(login);
    });
    auto outcome = Await(service_->CustomGetText("me"));
    EXPECT_THAT(outcome.values, ElementsAre("hello relogged")) << outcome.ErrorText();
    // Both tokens of the login are taken over, so the next refresh starts from "refresh-new" and
    // not from the refused token.
    EXPECT_EQ(service_->RefreshToken(), "refresh-new");
    EXPECT_EQ(service_->AccessToken(), std::optional<std::string>("relogged"));
}

// Tells apart the reasons for which a refresh can fail. A refusal by the backend means the token
// is no longer good, so a new login makes sense; a failure without an error record says nothing
// about the token, so the user isn't asked.
TEST_F(TokenRefreshTest, TheSessionExpiredLoginStandsInOnlyWithoutARefreshTokenOrAfterABackendRefusal) {
    struct Case {
        std::string name;
        std::string refreshToken;
        // 0 means that no refresh route is set up, as in the case without a refresh token, where
        // no such request is expected.
        int refreshStatus;  // the refresh-token request's answer
        std::string refreshBody;
        bool handler;  // a session-expired handler is installed
        const char* outcome;  // "relogged", "backend" (the refresh's refusal) or "web"
    };
    const Case cases[] = {
        {"no refresh token", "", 0, "", true, "relogged"},
        {"refresh refused by the backend", "revoked", 400, R"({"status":400,"title":"invalid_grant"})", true, "relogged"},
        {"refresh refused, no handler", "revoked", 400, R"({"status":400,"title":"invalid_grant"})", false, "backend"},
        {"refresh failed without a record", "refresh-1", 500, "<html/>", true, "web"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets its own server and service, so request counts start at zero and no token
        // or handler carries over from the case before.
        LoopbackServer server;
        auto settings = std::make_shared<AppBackendSettings>();
        settings->ProductionUri = server.Url("/api/v2");
        auto service = std::make_shared<AppBackendService>(
            api_, settings,
            std::make_shared<BackendProtectedSpacePincodeHandler>(std::make_shared<EmptyProtectedSpacePincodeCache>(),
                                                                  manager_));
        // The same guard as AcceptOnly, written out again because that helper sets up the
        // fixture's server and not this one.
        server.On("GET", "/api/v2/me").Handle([](const RecordedRequest& request, LoopbackReply& reply) {
            const bool ok = request.Header("Authorization") == "Bearer relogged";
            reply.Status = ok ? 200 : 401;
            reply.Body = ok ? "hello relogged" : "";
        });
        if (c.refreshStatus != 0)
            server.On("POST", "/api/v2/Account/RefreshToken").Reply(c.refreshStatus, c.refreshBody, "application/json");
        service->SetRefreshToken(c.refreshToken);
        int asked = 0;
        if (c.handler)
            service->SetHandleSessionExpired([&asked] {
                ++asked;
                AccountLoginResponse login;
                login.AccessToken = "relogged";
                login.RefreshToken = "refresh-new";
                return rx::Return(login);
            });

        auto outcome = Await(service->CustomGetText("me"));
        const std::string expected = c.outcome;
        // An empty refresh token must skip the request altogether; any other token is sent exactly
        // once, even when the answer is a 500.
        EXPECT_EQ(server.Requests("POST", "/api/v2/Account/RefreshToken").size(), c.refreshToken.empty() ? 0u : 1u);
        if (expected == "relogged") {
            EXPECT_THAT(outcome.values, ElementsAre("hello relogged")) << outcome.ErrorText();
            EXPECT_EQ(asked, 1);
            EXPECT_EQ(service->RefreshToken(), "refresh-new");
        } else if (expected == "backend") {
            // The refusal of the refresh, not the call's own unauthorized failure.
            outcome.CheckError<KorvanBackendException>(
                [](const KorvanBackendException& refusal) { EXPECT_EQ(refusal.Title, "invalid_grant"); });
        } else {
            // The 500 with "<html/>" has no error record, so it surfaces as a web request error.
            // The login handler stays unasked and the refresh token is kept for another try.
            EXPECT_TRUE(outcome.ErrorIs<WebRequestErrorException>()) << outcome.ErrorText();
            EXPECT_EQ(asked, 0);
            EXPECT_EQ(service->RefreshToken(), c.refreshToken);
        }
    }
}

// With neither a refresh token nor a handler there is nothing to wait for, so the refusal goes
// straight to the caller after a single request.
TEST_F(TokenRefreshTest, WithoutAnyWayToRefreshTheCallFailsAsUnauthorizedAtOnce) {
    AcceptOnly("never");
    auto outcome = Await(service_->CustomGetText("me"));
    EXPECT_TRUE(outcome.ErrorIs<UnauthorizedAccessException>()) << outcome.ErrorText();
    EXPECT_EQ(MeRequests(), 1u);
    EXPECT_EQ(RefreshRequests(), 0u);

    // A handler that offers nothing is no way either.
    service_->SetHandleSessionExpired([] { return rx::Observable<AccountLoginResponse>(); });
    EXPECT_TRUE(Await(service_->CustomGetText("me")).ErrorIs<UnauthorizedAccessException>());
    EXPECT_EQ(TokensRefreshed(), 0);
}

// Checks that a failure reaches every call that waited and that the shared refresh is then
// cleared. If the failed one were kept, later calls would get its old error again.
TEST_F(TokenRefreshTest, AFailedRefreshFailsEveryWaitingCallAndTheNextRefusalStartsAnother) {
    AcceptOnly("fresh");
    // Answers the first refresh only; the second one gets the reply set up on the next line. The
    // delay gives both calls time to be refused and to share the failing refresh.
    server_.On("POST", "/api/v2/Account/RefreshToken").Delay(300ms).Reply(500, "<html/>").Times(1);
    RefreshAnswers(200, R"({"access_token":"fresh","refresh_token":"refresh-2"})");
    service_->SetRefreshToken("refresh-1");

    auto a = Start(service_->CustomGetText("me"));
    auto b = Start(service_->CustomGetText("me"));
    ASSERT_TRUE(RunUntil([&] { return a->Done() && b->Done(); }));
    for (const auto* outcome : {a.get(), b.get()})
        EXPECT_TRUE(outcome->ErrorIs<WebRequestErrorException>()) << outcome->ErrorText();
    EXPECT_EQ(RefreshRequests(), 1u);  // one refresh for both, and a POST is never sent twice
    // A server error leaves the refresh token in place, and that is what allows the later call to
    // succeed.
    EXPECT_EQ(service_->RefreshToken(), "refresh-1");

    // Sent after the failure has been delivered: it is refused, starts the second refresh, and is
    // repeated with "fresh".
    auto later = Await(service_->CustomGetText("me"));
    EXPECT_THAT(later.values, ElementsAre("hello fresh")) << later.ErrorText();
    EXPECT_EQ(RefreshRequests(), 2u);
}

// The refresh request is itself answered with a bare 401. If it were treated like any other
// refused call, it would wait for the refresh that it is part of and never finish.
TEST_F(TokenRefreshTest, ARefreshRefusedAsUnauthorizedEndsTheWaitInsteadOfHanging) {
    AcceptOnly("fresh");
    RefreshAnswers(401, "");
    service_->SetRefreshToken("refresh-1");
    auto outcome = Await(service_->CustomGetText("me"));
    EXPECT_TRUE(outcome.ErrorIs<UnauthorizedAccessException>()) << outcome.ErrorText();
    EXPECT_EQ(RefreshRequests(), 1u);
    // The original call isn't repeated, because there is no new token to send.
    EXPECT_EQ(MeRequests(), 1u);
    // Idle again: the next refusal refreshes anew.
    Await(service_->CustomGetText("me"));
    EXPECT_EQ(RefreshRequests(), 2u);
}

// Guards against an endless loop of refusal and refresh.
TEST_F(TokenRefreshTest, ACallRefusedAgainAfterASuccessfulRefreshIsSentOnlyOnceMore) {
    // No token in this test matches "nobody", so the repeat with "fresh" is refused as well. That
    // gives two "/me" requests around one refresh, and then the failure is final.
    AcceptOnly("nobody");
    RefreshAnswers(200, R"({"access_token":"fresh","refresh_token":"refresh-2"})");
    service_->SetRefreshToken("refresh-1");
    auto outcome = Await(service_->CustomGetText("me"));
    EXPECT_TRUE(outcome.ErrorIs<UnauthorizedAccessException>()) << outcome.ErrorText();
    EXPECT_EQ(MeRequests(), 2u);
    EXPECT_EQ(RefreshRequests(), 1u);
}

// A refresh needs a 401 without an error record; either half alone isn't enough.
TEST_F(TokenRefreshTest, OtherFailuresNeverStartARefresh) {
    // The right status but with a record, so it is reported as a backend refusal with its own
    // title.
    server_.On("GET", "/api/v2/refused").Reply(401, R"({"status":401,"title":"Account locked"})");
    // An empty body but the wrong status, so it stays a plain web request error.
    server_.On("GET", "/api/v2/broken").Reply(403, "");
    service_->SetRefreshToken("refresh-1");
    EXPECT_TRUE(Await(service_->CustomGetText("refused")).ErrorIs<KorvanBackendException>());
    EXPECT_TRUE(Await(service_->CustomGetText("broken")).ErrorIs<WebRequestErrorException>());
    EXPECT_EQ(RefreshRequests(), 0u);
}

TEST_F(TokenRefreshTest, ARefreshThatEndsWithoutATokenFailsTheWaitingCalls) {
    AcceptOnly("fresh");
    // Completes without a value and without an error. The waiting call has to notice the
    // completion, or it would wait for a token that isn't coming.
    service_->SetHandleRefreshAccessToken([] { return rx::Empty<std::string>(); });
    auto outcome = Await(service_->CustomGetText("me"));
    EXPECT_TRUE(outcome.ErrorIs<UnauthorizedAccessException>()) << outcome.ErrorText();
    // Without a new token there is nothing to announce.
    EXPECT_EQ(TokensRefreshed(), 0);
}

// Combines the two kinds of repeat, one for the token and one for the pincode, and checks that
// neither undoes the other.
TEST_F(TokenRefreshTest, AProtectedSpaceLoadIsSentAgainWithTheNewTokenAndItsPincode) {
    const Guid space = Guid::NewGuid();
    server_.On("GET", "/api/v2/Space/" + space.ToString())
        .Handle([space](const RecordedRequest& request, LoopbackReply& reply) {
            // The token is checked before the pincode, so a stale token gives 401 whatever else is
            // sent. The 403 that leads to the pincode question can appear only once the token is
            // fresh.
            if (request.Header("Authorization") != "Bearer fresh") {
                reply.Status = 401;
            } else if (request.Header("pincode") != "1234") {
                reply.Status = 403;
                reply.Body = R"({"status":403,"title":"Forbidden"})";
            } else {
                reply.Status = 200;
                reply.Body = R"({"id":")" + space.ToString() + R"(","name":"Vault"})";
            }
        });
    RefreshAnswers(200, R"({"access_token":"fresh","refresh_token":"refresh-2"})");
    service_->SetAccessToken("stale");
    service_->SetRefreshToken("refresh-1");
    // Gives the same pincode each time it is asked, without any user input.
    struct Pin final : IProtectedSpacePincodeInputProvider {
        rx::Observable<ProtectedSpacePincodeInput> GetProtectedSpacePincodeInput(const std::optional<std::string>&) override {
            return rx::Return(ProtectedSpacePincodeInput{"1234", false});
        }
    };
    auto outcome = Await(service_->LoadSpace(space, std::make_shared<Pin>()));
    ASSERT_EQ(outcome.values.size(), 1u) << outcome.ErrorText();
    EXPECT_EQ(outcome.values[0].Title, "Vault");
    const auto loads = Requests("GET", "/Space/" + space.ToString());
    ASSERT_EQ(loads.size(), 3u);  // refused as stale, refused as protected, served
    // The last request needs both headers to be served: the fresh token from the refresh and the
    // pincode from the provider.
    EXPECT_EQ(loads[2].Header("pincode"), std::optional<std::string>("1234"));
}

}  // namespace
}  // namespace korvan::backendtests
