/*
 * Drives FirebaseAuthController from start to disposal against fakes of the sign-in services, and
 * checks what it asks of them and what it logs. Each fake records a request and keeps its
 * callback; a test then answers it, from a second thread for most services, and ticks the runtime
 * so that the answer is handled. The fixture gathers the log lines that begin with "[AUTH] ", and
 * these are the main evidence of what the controller did. Values a test needs at start-up, such as
 * the signed-in user, must be set before Start. After each test the gathered lines are searched
 * for user ids, names, addresses, tokens and the password.
 */
#include <gtest/gtest.h>

#include <thread>

#include "app/security/SignInNonce.h"
#include "app/signin/FirebaseAuthController.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/native/fakes/FakeNative.h"
#include "platform/testing/TestRuntime.h"

namespace korvan::app::signin {
namespace {

// Local stand-ins of the outside services: they keep each request's callback for the test to
// answer, and record what they were asked.
struct FakeAuth final : IAuthClient {
    AuthUserPtr current;
    std::function<void()> changed;
    std::vector<AuthCredential> credentials;
    std::vector<FederatedOAuthProvider> providers;
    std::vector<std::string> calls;
    // One slot serves the credential, provider, email, create and anonymous requests, so a newer
    // request replaces the callback of an unanswered one. A test that wants both answers has to
    // answer the first before it causes the second.
    Callback<AuthUserPtr> pendingSignIn;
    Callback<std::string> pendingToken;
    int tokenRequests = 0;

    AuthUserPtr CurrentUser() const override { return current; }
    DisposablePtr OnStateChanged(std::function<void()> listener) override {
        changed = std::move(listener);
        // Clears the listener when the subscription is disposed, which lets the disposal test see
        // through `changed` that the controller let go.
        return Disposable::Create([this] { changed = nullptr; });
    }
    void SignInWithCredential(const AuthCredential& credential, Callback<AuthUserPtr> done) override {
        credentials.push_back(credential);
        pendingSignIn = std::move(done);
    }
    void SignInWithProvider(const FederatedOAuthProvider& provider, Callback<AuthUserPtr> done) override {
        providers.push_back(provider);
        pendingSignIn = std::move(done);
    }
    void SignInWithEmailAndPassword(const std::string& email, const std::string& password,
                                    Callback<AuthUserPtr> done) override {
        calls.push_back("signin " + email + " " + password);
        pendingSignIn = std::move(done);
    }
    void CreateUserWithEmailAndPassword(const std::string& email, const std::string& password,
                                        Callback<AuthUserPtr> done) override {
        calls.push_back("create " + email + " " + password);
        pendingSignIn = std::move(done);
    }
    void SignInAnonymously(Callback<AuthUserPtr> done) override {
        calls.push_back("anonymous");
        pendingSignIn = std::move(done);
    }
    void SignOut() override {
        calls.push_back("signout");
        // The user goes before the listener is told, because a listener that reads CurrentUser
        // during the call must already find null. The listener itself may be gone after disposal,
        // hence the test of `changed`.
        current = nullptr;
        if (changed) changed();
    }
    // A request for a cached token fails the test, since the controller is expected to force the
    // refresh each time it asks.
    void GetIdToken(const AuthUser&, bool forceRefresh, Callback<std::string> done) override {
        EXPECT_TRUE(forceRefresh);
        ++tokenRequests;
        pendingToken = std::move(done);
    }
    // The service's own thread answers.
    template <class T>
    static void AnswerFromWorker(Callback<T>& pending, Outcome<T> outcome) {
        // With no request outstanding the test is marked failed and the helper returns before
        // calling an empty callback. ASSERT only leaves this function, so the calling test carries
        // on.
        ASSERT_TRUE(pending);
        // The slot is emptied into a local first, so a request that the callback itself might
        // cause can store its own callback there without being overwritten.
        auto callback = std::move(pending);
        // Joining means the callback has returned on the worker when this ends. What the
        // controller put off to the main thread is still undone, so tests call runtime.Tick()
        // next.
        std::thread([callback, outcome] { callback(outcome); }).join();
    }
};

struct FakeGoogle final : IGoogleSignIn {
    GoogleSignInConfiguration configuration;
    Callback<std::string> pending;
    void Configure(const GoogleSignInConfiguration& c) override { configuration = c; }
    void SignIn(Callback<std::string> done) override { pending = std::move(done); }
};

struct FakeFacebook final : IFacebookClient {
    bool initialized = false;
    std::function<void()> pendingInit;
    Callback<FacebookAccessToken> pendingRefresh, pendingLogin;
    std::vector<std::string> permissions;
    bool IsInitialized() const override { return initialized; }
    std::string AppId() const override { return "fb-app-1"; }
    // Leaves `initialized` as it is and only keeps the callback. Initialisation counts as finished
    // when the test calls pendingInit, and the controller must go on from that call.
    void Initialize(std::function<void()> done) override { pendingInit = std::move(done); }
    void RefreshCurrentAccessToken(Callback<FacebookAccessToken> done) override { pendingRefresh = std::move(done); }
    void LogInWithReadPermissions(const std::vector<std::string>& p, Callback<FacebookAccessToken> done) override {
        permissions = p;
        pendingLogin = std::move(done);
    }
};

struct FakeAppleClient final : IAppleSignInClient {
    std::string nonce;
    // Set by the test at any time after the login; it waits here until both an answer and a
    // pending login exist.
    std::optional<AppleLoginResult> answer;  // delivered by the next Update
    std::function<void(AppleLoginResult)> pending;
    int updates = 0;
    void Update() override {
        ++updates;
        // Both exchanges finish before the callback's body runs, so an answer is delivered once,
        // and a login started from inside the callback keeps its own pending entry.
        if (answer && pending) std::exchange(pending, nullptr)(*std::exchange(answer, std::nullopt));
    }
    void LoginWithAppleId(bool fullName, bool email, const std::string& n, const std::string& state,
                          std::function<void(AppleLoginResult)> done) override {
        EXPECT_TRUE(fullName && email);
        // The native flow sends no state; its answer is tied to the request by the nonce alone.
        // The browser flow sends both.
        EXPECT_TRUE(state.empty());
        // This is the value as sent, which is the hash. The test hashes the raw nonce of the later
        // credential and compares it with this one.
        nonce = n;
        pending = std::move(done);
    }
};

struct FakeApple final : IAppleSignInPlatform {
    bool supported = true;
    // Null until the controller asks for a client, so a test has to check it before use.
    std::shared_ptr<FakeAppleClient> client;
    bool IsCurrentPlatformSupported() const override { return supported; }
    std::shared_ptr<IAppleSignInClient> CreateClient() override {
        client = std::make_shared<FakeAppleClient>();
        return client;
    }
};

// A user whose every identifying value must stay out of the log.
AuthUserPtr Someone() { return std::make_shared<AuthUser>(AuthUser{"uid-4711", "Ada Lovelace", "ada@example.org", false}); }

// Members are destroyed in reverse order, so the controller goes first and the runtime last.
// `lines` also has to stand before `listening`, whose callback appends to it.
struct Harness : ::testing::Test {
    korvan::testing::TestRuntime runtime;
    native::fakes::FakeNative fake;
    std::shared_ptr<FakeAuth> auth = std::make_shared<FakeAuth>();
    std::shared_ptr<FakeGoogle> google = std::make_shared<FakeGoogle>();
    std::shared_ptr<FakeFacebook> facebook = std::make_shared<FakeFacebook>();
    std::shared_ptr<FakeApple> apple = std::make_shared<FakeApple>();
    std::shared_ptr<SignInHarnessSettings> settings = std::make_shared<SignInHarnessSettings>(SignInHarnessSettings{
        "google-web-client", "org.korvan.signin", "https://auth.example.org/apple?x=1&y=2",
        "https://appleid.example.org/auth/authorize", "tester@example.org", "secret-pass"});
    std::vector<std::string> lines;
    DisposablePtr listening = Log::OnMessage([this](const LogMessage& m) {
        // rfind with position 0 only matches at the very start, so messages that merely contain
        // the tag further on are left out.
        if (m.text.rfind("[AUTH] ", 0) == 0) lines.push_back(m.text);
    });
    std::shared_ptr<FirebaseAuthController> harness;

    // Called by each test rather than from SetUp, because Initialize reads the current user at
    // once and some tests put one in place first.
    void Start() {
        harness = std::make_shared<FirebaseAuthController>(auth, google, facebook, apple, settings);
        harness->Initialize();
    }
    void TearDown() override {
        // Disposal comes before the search so that lines logged while disposing are searched too.
        // The disposal test has already called Dispose by then, so a second call has to do no
        // harm.
        if (harness) harness->Dispose();
        for (const auto& line : lines)
            for (const char* secret : {"uid-4711", "Ada", "ada@", "tester@", "secret-pass", "apple-uid", "tok-"})
                EXPECT_EQ(line.find(secret), std::string::npos) << "logged: " << line;
    }
    // The app opened through a link, as the system does it.
    void Open(const std::string& url) {
        // The link goes through the native fake's link service rather than straight to the
        // controller, so the controller's own subscription is tested as well.
        native::Native::Links().Activate(url);
        runtime.Tick();
    }
    // The lines written since `from`.
    std::vector<std::string> Since(size_t from) const { return {lines.begin() + static_cast<long>(from), lines.end()}; }
};

TEST_F(Harness, StartingSignedInLogsTheChangeThenRefreshesTheTokenOnce) {
    auth->current = Someone();
    Start();
    // These three lines are there without a tick: Initialize itself notices the user, describes
    // which fields are given without their values, and starts the refresh.
    EXPECT_EQ(lines, (std::vector<std::string>{"[AUTH] State changed: <null> to <user>",
                                               "[AUTH] Signed in, id, name, email given", "[AUTH] Token refresh start.."}));
    EXPECT_EQ(auth->tokenRequests, 1);

    // A change while the refresh runs starts no second one.
    auth->changed();
    runtime.Tick();
    EXPECT_EQ(auth->tokenRequests, 1);
    EXPECT_TRUE(harness->IsRefreshingToken());

    const size_t before = lines.size();
    FakeAuth::AnswerFromWorker(auth->pendingToken, Outcome<std::string>::Cancel());
    EXPECT_TRUE(harness->IsRefreshingToken()) << "handled on the main thread, not the service's";
    runtime.Tick();
    // Comparing the whole list, not just its last line, also shows that the cancel is reported
    // once.
    EXPECT_EQ(Since(before), std::vector<std::string>{"[AUTH] Token refresh cancelled"});
    EXPECT_FALSE(harness->IsRefreshingToken());

    // Log out: the state handler reports the sign-out and refreshes nothing.
    harness->LogOut();
    // The fake's SignOut has already called the listener with a null user by now; the tick runs
    // whatever that put off.
    runtime.Tick();
    EXPECT_EQ(lines.back(), "[AUTH] Signed out");
    EXPECT_EQ(auth->tokenRequests, 1);
}

TEST_F(Harness, TokenRefreshOutcomesAreLoggedWithoutTheToken) {
    struct Case {
        Outcome<std::string> outcome;
        std::string line;
    };
    // The success line stops right after the colon and space. As the whole line is compared, a
    // token printed behind it would fail here, before TearDown looks for "tok-".
    const Case cases[] = {
        {Outcome<std::string>::Failure("network down"), "[AUTH] Token refresh error: network down"},
        {Outcome<std::string>::Success("tok-secret"), "[AUTH] Token refresh result: "},
    };
    auth->current = Someone();
    Start();
    for (const auto& c : cases) {
        const size_t before = lines.size();
        FakeAuth::AnswerFromWorker(auth->pendingToken, c.outcome);
        runtime.Tick();
        EXPECT_EQ(Since(before), std::vector<std::string>{c.line});
        auth->changed();  // the next change starts the next refresh
        runtime.Tick();
    }
    // One request from Start and one from the change at the end of each of the two cases: 1 + 2 =
    // 3. The third is left unanswered.
    EXPECT_EQ(auth->tokenRequests, 3);
}

TEST_F(Harness, TheSheetOffersTheMethodsInOrderAndRunsTheChosenOne) {
    Start();
    // Initialize shows the sheet by itself; no login method has been called yet.
    ASSERT_EQ(fake.optionSheets->ShownCount(), 1);
    const auto& sheet = fake.optionSheets->All().back().Sheet;
    EXPECT_EQ(sheet.Title, "Firebase Authentication");
    EXPECT_EQ(sheet.Message, "Choose login method");
    EXPECT_EQ(sheet.Entries, (std::vector<std::string>{"Google", "Facebook", "Apple", "Apple Direct URL", "Email",
                                                       "Anonymous", "Log out", "Cancel"}));
    // Chosen by its label, not its index. The request reaches the fake within this call, so
    // `calls` can be read without a tick.
    fake.optionSheets->ChooseText("Anonymous");
    EXPECT_EQ(auth->calls, std::vector<std::string>{"anonymous"});
    FakeAuth::AnswerFromWorker(auth->pendingSignIn, Outcome<AuthUserPtr>::Cancel());
    runtime.Tick();
    EXPECT_EQ(lines.back(), "[AUTH] Anonymous signin was canceled.");
}

TEST_F(Harness, TheBrowserFlowAcceptsOnlyItsOwnReturningLinkOnce) {
    Start();
    harness->LoginWithAppleWithDirectUrl();
    ASSERT_EQ(fake.urls->Opened().size(), 1u);
    const std::string opened = fake.urls->Opened()[0];
    // The redirect address holds its own "?x=1&y=2". It must arrive encoded as %3Fx%3D1%26y%3D2,
    // or "&y=2" would be read as a parameter of the authorize address instead.
    const std::string prefix =
        "https://appleid.example.org/auth/authorize?client_id=org.korvan.signin&response_type=code%20id_token"
        "&response_mode=form_post&scope=name%20email&redirect_uri=https%3A%2F%2Fauth.example.org%2Fapple%3Fx%3D1%26y%3D2"
        "&nonce=";
    ASSERT_EQ(opened.rfind(prefix, 0), 0u) << opened;
    const std::string rest = opened.substr(prefix.size());
    // The nonce runs up to "&state=" and the state is everything behind those 7 characters, so the
    // state has to be the last parameter.
    const auto stateAt = rest.find("&state=");
    ASSERT_NE(stateAt, std::string::npos);
    const std::string nonce = rest.substr(0, stateAt);
    const std::string state = rest.substr(stateAt + 7);
    // A SHA-256 hash is 32 bytes, written as 64 hex digits, so the address carries the hashed
    // nonce and not the raw one.
    EXPECT_EQ(nonce.size(), 64u);
    EXPECT_EQ(state.size(), 32u);

    const std::string tail = "&id_token=tok-id&code=tok-code";
    // Each link lacks one thing: the action, the right action, the state, the right state. The
    // tokens are present in all four, so only those checks can turn them away.
    for (const std::string& ignored : {"korvan://open?id_token=tok-id&code=tok-code&state=" + state,
                                       "korvan://open?action=share&state=" + state + tail,
                                       "korvan://open?action=applesignin" + tail,
                                       "korvan://open?action=applesignin&state=forged" + tail}) {
        Open(ignored);
        EXPECT_TRUE(auth->credentials.empty()) << ignored;
    }
    // This link bears the same state as two of the ignored ones, so it also shows that a rejected
    // link does not use up the pending login.
    Open("korvan://open?action=applesignin&state=" + state + tail);
    ASSERT_EQ(auth->credentials.size(), 1u);
    const auto& credential = auth->credentials[0];
    EXPECT_EQ(credential.providerId, "apple.com");
    EXPECT_EQ(credential.idToken, "tok-id");
    EXPECT_EQ(credential.authorizationCode, "tok-code");
    // The service needs the raw nonce to compare its hash with the one inside the identity token,
    // so the controller has to keep the raw form until the link returns.
    EXPECT_EQ(SignInNonce::GenerateSHA256NonceFromRawNonce(credential.rawNonce), nonce) << "the raw form of the sent nonce";
    EXPECT_EQ(lines.back(), "[AUTH] Apple - login credentials: identity token, authorisation code given");

    Open("korvan://open?action=applesignin&state=" + state + tail);
    EXPECT_EQ(auth->credentials.size(), 1u) << "a replayed link signs in no second time";
    FakeAuth::AnswerFromWorker(auth->pendingSignIn, Outcome<AuthUserPtr>::Failure("invalid nonce"));
    runtime.Tick();
    EXPECT_EQ(lines.back(), "[AUTH] Apple - login failed: invalid nonce");
}

TEST_F(Harness, NativeAppleSignInKeepsTheUserIdAndSendsTheRawNonce) {
    Start();
    harness->LoginWithApple();
    auto client = apple->client;
    ASSERT_TRUE(client);
    auto credential = std::make_shared<AppleIdCredential>();
    credential->userId = "apple-uid-9";
    credential->email = "ada@example.org";
    // Both tokens arrive as bytes and must reach the credential as the plain strings "tok-i" and
    // "tok-c".
    credential->identityToken = {'t', 'o', 'k', '-', 'i'};
    credential->authorizationCode = {'t', 'o', 'k', '-', 'c'};
    client->answer = AppleLoginResult{std::nullopt, credential};
    EXPECT_TRUE(auth->credentials.empty()) << "answers come with the frame's update";
    // The controller's Tick calls the client's Update, which runs the callback on this thread, so
    // no runtime tick is needed before the checks.
    harness->Tick();
    ASSERT_EQ(auth->credentials.size(), 1u);
    EXPECT_EQ(auth->credentials[0].idToken, "tok-i");
    EXPECT_EQ(auth->credentials[0].authorizationCode, "tok-c");
    EXPECT_EQ(SignInNonce::GenerateSHA256NonceFromRawNonce(auth->credentials[0].rawNonce), client->nonce);
    EXPECT_EQ(engine::PlayerPrefs::GetString("AppleUserId"), "apple-uid-9");
    EXPECT_EQ(lines.back(), "[AUTH] Apple - login credentials: user id, email given");

    // Without the native client: the service's provider flow in the current language.
    apple->supported = false;
    // The platform is asked at each login, not once at the start: the same controller now takes
    // the other path though its first login was native.
    harness->LoginWithApple();
    ASSERT_EQ(auth->providers.size(), 1u);
    EXPECT_EQ(auth->providers[0].providerId, "apple.com");
    EXPECT_EQ(auth->providers[0].scopes, (std::vector<std::string>{"email", "name"}));
    EXPECT_EQ(auth->providers[0].customParameters.at("language"), "en");
}

TEST_F(Harness, EmailSignInWithTheSettingsAccountCreatesItWhenMissing) {
    Start();
    harness->LoginWithEmail();
    // A Failure is built from a text alone, so the controller has to recognise the missing account
    // by this message. Changing the wording here changes which path is tested.
    FakeAuth::AnswerFromWorker(auth->pendingSignIn, Outcome<AuthUserPtr>::Failure(
                                                        "There is no user record corresponding to this identifier. The "
                                                        "user may have been deleted."));
    runtime.Tick();
    EXPECT_EQ(auth->calls, (std::vector<std::string>{"signin tester@example.org secret-pass",
                                                     "create tester@example.org secret-pass"}));
    FakeAuth::AnswerFromWorker(auth->pendingSignIn, Outcome<AuthUserPtr>::Success(Someone()));
    runtime.Tick();
    EXPECT_EQ(lines.back(), "[AUTH] Email register success");

    // Another failure creates nothing; without an account in the settings nothing is asked.
    auth->calls.clear();
    harness->LoginWithEmail();
    FakeAuth::AnswerFromWorker(auth->pendingSignIn, Outcome<AuthUserPtr>::Failure("wrong password"));
    runtime.Tick();
    // The one call is the sign-in itself; a create would have made it two.
    EXPECT_EQ(auth->calls.size(), 1u);
    // The controller holds this same settings object, so clearing the password here takes effect
    // on its next login without a restart.
    settings->testAccountPassword.clear();
    harness->LoginWithEmail();
    EXPECT_EQ(auth->calls.size(), 1u);
    EXPECT_NE(lines.back().find("settings"), std::string::npos) << lines.back();
}

TEST_F(Harness, FacebookInitialisesFirstAndDescribesTokensWithoutThem) {
    Start();
    harness->LoginWithFacebook();
    EXPECT_EQ(lines.back(), "[AUTH] FB init: False = fb-app-1");
    ASSERT_TRUE(facebook->pendingInit);
    // Initialisation ends on another thread, as with the service. The login request is expected
    // only after the tick below, on the main thread.
    std::thread(facebook->pendingInit).join();
    runtime.Tick();
    EXPECT_EQ(lines.back(), "[AUTH] FB init");
    EXPECT_EQ(facebook->permissions, (std::vector<std::string>{"public_profile", "email"}));
    // The token text and the user id are both among the values that TearDown looks for, so logging
    // either one fails the test.
    const FacebookAccessToken token{"tok-fb", "uid-4711", "2027-01-01", {"email"}};
    FakeAuth::AnswerFromWorker(facebook->pendingLogin, Outcome<FacebookAccessToken>::Success(token));
    runtime.Tick();
    EXPECT_EQ(lines.back(), "[AUTH] FB: expires 2027-01-01, permissions [email]");
    // The Facebook answer is only half of the way: its token has to be passed on to the auth
    // service as a credential.
    ASSERT_EQ(auth->credentials.size(), 1u);
    EXPECT_EQ(auth->credentials[0].accessToken, "tok-fb");
}

TEST_F(Harness, AnswersAfterDisposalDoNothing) {
    auth->current = Someone();
    Start();
    // Two requests are now open, the token refresh begun by Start for the signed-in user and this
    // sign-in.
    harness->LoginAnonymously();
    harness->Dispose();
    const size_t before = lines.size();
    // The fake still holds both callbacks after disposal, so the answers really do reach the
    // controller's code, which must then neither log nor fail.
    FakeAuth::AnswerFromWorker(auth->pendingToken, Outcome<std::string>::Success("tok-x"));
    FakeAuth::AnswerFromWorker(auth->pendingSignIn, Outcome<AuthUserPtr>::Success(Someone()));
    runtime.Tick();
    EXPECT_EQ(lines.size(), before);
    EXPECT_FALSE(auth->changed) << "the state listener ended";
}

}  // namespace
}  // namespace korvan::app::signin
