/*
 * Lets a developer pick a sign-in method from a dialog and runs it against the authentication
 * client, writing the outcome to the log. Initialize subscribes to the authentication state before
 * showing the dialog; the Google, Facebook and native or direct-link Apple flows then fetch a
 * token and hand it over as an AuthCredential, while the other sign-ins go to the authentication
 * client directly. Whichever way a user signs in or out, the change arrives in AuthStateChanged,
 * which keeps user_ and refreshes the token. Callbacks hold a weak copy of alive_, which Dispose
 * resets, so answers that come late are dropped.
 */
#include "app/signin/FirebaseAuthController.h"

#include <utility>
#include <vector>

#include "app/l10n/AppTerms.h"
#include "app/security/SignInNonce.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Runtime.h"
#include "platform/l10n/TermStore.h"
#include "platform/native/Native.h"
#include "platform/native/OptionsDialog.h"
#include "platform/web/UrlEscape.h"

namespace korvan::app::signin {
namespace {

// LoginWithEmail looks for this text inside the error message and registers the test account only
// when it is found, so the wording must match the service's message exactly.
constexpr const char* kNoUserRecord = "There is no user record corresponding to this identifier";
constexpr const char* kAppleProvider = "apple.com";

void Info(const std::string& line) { Log::Write(LogLevel::Info, line); }
void Error(const std::string& line) { Log::Write(LogLevel::Error, line); }

// Which of the named values were given, without the values: "e-mail, full name given".
std::string Given(std::initializer_list<std::pair<const char*, bool>> fields) {
    // With id and email present but name missing, the result is "id, email given"; with none
    // present it is "nothing given".
    std::string names;
    for (const auto& [name, present] : fields) {
        if (!present) continue;
        if (!names.empty()) names += ", ";
        names += name;
    }
    return names.empty() ? "nothing given" : names + " given";
}

// A token described by what it allows and how long, never by the token itself or whose it is.
std::string Describe(const FacebookAccessToken& token) {
    // The separator is chosen before the append, while the string is still empty for the first
    // permission, so two entries give "public_profile, email" without a leading comma.
    std::string permissions;
    for (const auto& permission : token.permissions) permissions += (permissions.empty() ? "" : ", ") + permission;
    return "expires " + (token.expiration.empty() ? std::string("(unknown)") : token.expiration) + ", permissions [" +
           permissions + "]";
}

// Copies the bytes one for one without checking the encoding; an empty vector gives an empty
// string.
std::string Utf8Text(const std::vector<unsigned char>& bytes) { return std::string(bytes.begin(), bytes.end()); }

}  // namespace

FirebaseAuthController::FirebaseAuthController(std::shared_ptr<IAuthClient> auth, std::shared_ptr<IGoogleSignIn> google,
                                               std::shared_ptr<IFacebookClient> facebook,
                                               std::shared_ptr<IAppleSignInPlatform> apple,
                                               std::shared_ptr<SignInHarnessSettings> settings)
    : auth_(std::move(auth)),
      google_(std::move(google)),
      facebook_(std::move(facebook)),
      apple_(std::move(apple)),
      settings_(std::move(settings)) {}

// The queue is fetched when the request is made, so the returned callback can be called on another
// thread and only posts. Whether the harness still lives is checked inside the posted action, not
// before posting, because Dispose may run while the action waits in the queue. Actions may
// therefore capture `this` without a check of their own.
template <class T>
Callback<T> FirebaseAuthController::OnMain(std::function<void(Outcome<T>)> action) {
    auto queue = engine::Runtime::Current().Queue();
    std::weak_ptr<int> alive = alive_;
    return [queue, alive, action = std::move(action)](Outcome<T> outcome) {
        queue->Post([alive, action, outcome = std::move(outcome)] {
            if (!alive.expired()) action(outcome);
        });
    };
}

void FirebaseAuthController::Initialize() {
    // State tracking must be in place before a method can be chosen, or the first sign-in could go
    // unnoticed.
    InitializeFirebase();

    struct Method {
        const char* name;
        void (FirebaseAuthController::*run)();
    };
    // The dialog answers with an index into this table, so names and handlers stay paired by
    // sharing a row. It is static because the dialog's callback reads it after Initialize has
    // returned.
    static const Method methods[] = {
        {"Google", &FirebaseAuthController::LoginWithGoogle},
        {"Facebook", &FirebaseAuthController::LoginWithFacebook},
        {"Apple", &FirebaseAuthController::LoginWithApple},
        {"Apple Direct URL", &FirebaseAuthController::LoginWithAppleWithDirectUrl},
        {"Email", &FirebaseAuthController::LoginWithEmail},
        {"Anonymous", &FirebaseAuthController::LoginAnonymously},
        {"Log out", &FirebaseAuthController::LogOut},
    };
    std::vector<std::string> names;
    for (const auto& method : methods) names.emplace_back(method.name);
    std::weak_ptr<int> alive = alive_;
    native::OptionsDialog("Firebase Authentication",
                          [this, alive](int index) {
                              // The liveness check comes first since the dialog can outlast the
                              // harness. With seven rows, indexes 0 to 6 run a method; -1 or 7 is
                              // ignored.
                              if (alive.expired() || index < 0 || index >= static_cast<int>(std::size(methods))) return;
                              (this->*methods[index].run)();
                          })
        .SetiOSMessage("Choose login method")
        .SetItems(std::move(names))
        .SetCancelButton("Cancel", {})
        .Show();
}

void FirebaseAuthController::InitializeFirebase() {
    auto queue = engine::Runtime::Current().Queue();
    std::weak_ptr<int> alive = alive_;
    // The listener hears only of later changes, so the direct call below picks up a user who is
    // already signed in. Subscribing first leaves no gap between the two in which a change could
    // be lost.
    AddTo(auth_->OnStateChanged([this, queue, alive] {
              queue->Post([this, alive] {
                  if (!alive.expired()) AuthStateChanged();
              });
          }),
          disposables_);
    AuthStateChanged();
}

void FirebaseAuthController::Tick() {
    // There is no client until LoginWithApple creates one. It is kept after its answer, so updates
    // continue until a new attempt replaces it.
    if (appleSignInClient_) appleSignInClient_->Update();
}

// The destructor calls this too, so it has to tolerate a second run: the listener is checked for
// null and resetting an empty alive_ does nothing. Resetting alive_ is what silences requests
// still under way, as they cannot be cancelled here.
void FirebaseAuthController::Dispose() {
    disposables_.Dispose();
    if (linkListener_) linkListener_->Dispose();
    linkListener_ = nullptr;
    alive_.reset();
}

void FirebaseAuthController::DebugLog(const std::string& message) { Info(message); }

void FirebaseAuthController::AuthStateChanged() {
    const AuthUserPtr current = auth_->CurrentUser();
    Info(std::string("[AUTH] State changed: ") + (user_ ? "<user>" : "<null>") + " to " + (current ? "<user>" : "<null>"));
    // Users are compared by id, not by pointer: a new object for the same id counts as unchanged
    // and user_ keeps the old one. Two nulls are also the same.
    const bool same = (!current && !user_) || (current && user_ && current->userId == user_->userId);
    if (!same) {
        // Logged only when nobody is signed in afterwards; a direct switch from one user to
        // another logs just the new sign-in.
        if (!current && user_) Info("[AUTH] Signed out");
        user_ = current;
        if (current)
            Info("[AUTH] Signed in, " + Given({{"id", !current->userId.empty()},
                                                {"name", !current->displayName.empty()},
                                                {"email", !current->email.empty()}}));
    }
    // This runs for an unchanged user as well. The flag keeps refreshes from overlapping, so a
    // state change raised during a refresh does not start another one.
    if (current && !refreshingToken_) {
        Info("[AUTH] Token refresh start..");
        refreshingToken_ = true;
        auth_->GetIdToken(*current, true, OnMain<std::string>([this](const Outcome<std::string>& outcome) {
            // Cleared before the outcome is looked at, because a cancelled or failed refresh must
            // also let the next state change try again.
            refreshingToken_ = false;
            if (outcome.Cancelled())
                Info("[AUTH] Token refresh cancelled");
            else if (outcome.Failed())
                Info("[AUTH] Token refresh error: " + outcome.error);
            else
                Info("[AUTH] Token refresh result: ");
        }));
    }
}

void FirebaseAuthController::LoginWithGoogle() {
    // The two flags request the e-mail address and the ID token; the ID token is what the
    // credential below is built from.
    google_->Configure({settings_->googleWebClientId, true, true});
    google_->SignIn(OnMain<std::string>([this](const Outcome<std::string>& outcome) {
        if (!outcome.Succeeded()) return;
        AuthCredential credential;
        credential.providerId = "google.com";
        credential.idToken = outcome.value;
        // The empty callback leaves the result to AuthStateChanged, which logs the new user.
        auth_->SignInWithCredential(credential, [](Outcome<AuthUserPtr>) {});
    }));
}

void FirebaseAuthController::LoginWithFacebook() {
    const bool initialized = facebook_->IsInitialized();
    Info(std::string("[AUTH] FB init: ") + (initialized ? "True" : "False") + " = " + facebook_->AppId());
    // The client has to be initialised before a login. A second attempt finds it ready and goes
    // straight to FacebookLogin.
    if (initialized) {
        FacebookLogin();
        return;
    }
    auto queue = engine::Runtime::Current().Queue();
    std::weak_ptr<int> alive = alive_;
    // This callback carries no Outcome, so OnMain does not fit and its posting and liveness check
    // are written out here.
    facebook_->Initialize([this, queue, alive] {
        queue->Post([this, alive] {
            if (alive.expired()) return;
            Info("[AUTH] FB init");
            FacebookLogin();
        });
    });
}

void FirebaseAuthController::FacebookLogin() {
    // The refresh is only logged. The login below starts without waiting for it and does not
    // depend on its result, so their log lines can come in either order.
    facebook_->RefreshCurrentAccessToken(OnMain<FacebookAccessToken>([](const Outcome<FacebookAccessToken>& outcome) {
        if (outcome.Cancelled())
            Info("[AUTH] FB token refresh: cancelled");
        else if (outcome.Failed())
            Info("[AUTH] FB: token refresh error: " + outcome.error);
        else
            Info("[AUTH] FB: token refresh: " + Describe(outcome.value));
    }));
    facebook_->LogInWithReadPermissions(
        {"public_profile", "email"}, OnMain<FacebookAccessToken>([this](const Outcome<FacebookAccessToken>& outcome) {
            if (outcome.Cancelled()) {
                Info("[AUTH] FB: cancelled");
                return;
            }
            if (!outcome.error.empty()) {
                Info("[AUTH] FB: error: " + outcome.error);
                return;
            }
            Info("[AUTH] FB: " + Describe(outcome.value));
            AuthCredential credential;
            credential.providerId = "facebook.com";
            // Facebook's credential carries an access token, where Google's and Apple's carry an
            // ID token.
            credential.accessToken = outcome.value.tokenString;
            auth_->SignInWithCredential(credential, OnMain<AuthUserPtr>([](const Outcome<AuthUserPtr>& signedIn) {
                if (signedIn.Cancelled())
                    Info("[AUTH] FB login cancelled");
                else if (signedIn.Failed())
                    Info("[AUTH] FB: login error: " + signedIn.error);
                else
                    Info("[AUTH] FB: login success");
            }));
        }));
}

void FirebaseAuthController::LoginWithApple() {
    if (!apple_->IsCurrentPlatformSupported()) {
        Info("[AUTH] Sign in with Apple has no native client on this platform; using the provider flow");
        LoginWithAppleWithAuthProvider();
        return;
    }
    // Held in a member because Tick must keep updating it for the answer to arrive; a local client
    // would be gone when this method returns.
    appleSignInClient_ = apple_->CreateClient();
    // Apple receives only the hash and places it in the identity token. The authentication service
    // later gets the raw value, hashes it and compares, which ties the token to this request.
    // Sending the raw value to Apple, or the hash to the service, would make the comparison fail.
    const std::string rawNonce = SignInNonce::GenerateRandomString(32);
    const std::string nonce = SignInNonce::GenerateSHA256NonceFromRawNonce(rawNonce);
    std::weak_ptr<int> alive = alive_;
    // The native client answers from its per-frame update, on the main thread.
    appleSignInClient_->LoginWithAppleId(true, true, nonce, {}, [this, alive, rawNonce](const AppleLoginResult& result) {
        if (alive.expired()) return;
        if (result.errorCode) {
            Info("[AUTH] Apple - login error: " + *result.errorCode);
            return;
        }
        if (!result.credential) {
            Info("[AUTH] Apple - login credential is null");
            return;
        }
        const auto& credential = *result.credential;
        Info("[AUTH] Apple - login credential received");
        // Stored before the authentication service is asked, so the id remains even if that
        // sign-in fails.
        engine::PlayerPrefs::SetString("AppleUserId", credential.userId);
        const std::string identityToken = Utf8Text(credential.identityToken);
        const std::string authorizationCode = Utf8Text(credential.authorizationCode);
        Info("[AUTH] Apple - login credentials: " + Given({{"user id", !credential.userId.empty()},
                                                            {"email", !credential.email.empty()},
                                                            {"full name", !credential.fullName.empty()}}));
        SignInWithApple(identityToken, rawNonce, authorizationCode);
    });
}

// The native and direct-link flows meet here. rawNonce must be the value whose hash went out with
// the same request; the strings are passed on as they are, even when empty.
void FirebaseAuthController::SignInWithApple(const std::string& identityToken, const std::string& rawNonce,
                                             const std::string& authorizationCode) {
    AuthCredential credential;
    credential.providerId = kAppleProvider;
    credential.idToken = identityToken;
    credential.rawNonce = rawNonce;
    credential.authorizationCode = authorizationCode;
    auth_->SignInWithCredential(credential, OnMain<AuthUserPtr>([](const Outcome<AuthUserPtr>& outcome) {
        if (outcome.Cancelled())
            Info("[AUTH] Apple - login cancelled");
        else if (outcome.Failed())
            Info("[AUTH] Apple - login failed: " + outcome.error);
        else
            Info("[AUTH] Apple - login: success");
    }));
}

void FirebaseAuthController::LoginWithAppleWithAuthProvider() {
    // The authentication client runs this whole flow itself, so no nonce, state or credential is
    // prepared here.
    FederatedOAuthProvider provider;
    provider.providerId = kAppleProvider;
    provider.scopes = {"email", "name"};
    EnsureAppTermsLoaded();  // the app's languages decide the current one
    // Keeps the first two characters, so a code such as "pt-BR" becomes "pt"; a shorter code is
    // left as it is.
    provider.customParameters["language"] = l10n::TermStore::CurrentLanguageCode().substr(0, 2);
    auth_->SignInWithProvider(provider, OnMain<AuthUserPtr>([](const Outcome<AuthUserPtr>& outcome) {
        if (outcome.Cancelled())
            Error("[AUTH] Apple; the provider sign-in was cancelled");
        else if (outcome.Failed())
            Error("[AUTH] Apple; the provider sign-in failed: " + outcome.error);
        else
            Info("[AUTH] Apple; the provider sign-in succeeded");
    }));
}

void FirebaseAuthController::LoginWithAppleWithDirectUrl() {
    const std::string rawNonce = SignInNonce::GenerateRandomString(32);
    const std::string nonce = SignInNonce::GenerateSHA256NonceFromRawNonce(rawNonce);
    // The returning link must carry this; a link made up by someone else does not.
    const std::string state = SignInNonce::GenerateRandomString(32);

    // A new attempt ends the previous one's listener, so a link that still answers the older
    // request finds no listener with its state.
    if (linkListener_) linkListener_->Dispose();
    std::weak_ptr<int> alive = alive_;
    // The sign-in page sends the browser back to the app through a link of its own scheme.
    linkListener_ = native::Native::Links().Listen([this, alive, rawNonce, state](const native::LinkActivation& link) {
        if (alive.expired()) return;
        const auto query = link.QueryString();
        const auto action = query.find("action");
        // Other links of the app pass through here too. They are skipped without ending the wait.
        if (action == query.end() || action->second != "applesignin") return;
        const auto returned = query.find("state");
        // A missing or different state leaves the listener in place, so the genuine answer can
        // still arrive afterwards.
        if (returned == query.end() || returned->second != state) {
            Log::Write(LogLevel::Warning, "[AUTH] Apple - a sign-in link without this request's state was ignored");
            return;
        }
        // One answer per request.
        if (linkListener_) linkListener_->Dispose();
        const auto idToken = query.find("id_token");
        const auto code = query.find("code");
        Info("[AUTH] Apple - login credentials: " + Given({{"identity token", idToken != query.end()},
                                                            {"authorisation code", code != query.end()}}));
        // A parameter absent from the link becomes an empty string; the authentication service
        // then decides on the incomplete credential.
        SignInWithApple(idToken != query.end() ? idToken->second : std::string(), rawNonce,
                        code != query.end() ? code->second : std::string());
    });

    // Apple requires form_post when name or email is requested, so the answer is posted to the
    // redirect address rather than to the app. The page there has to open an app link with
    // action=applesignin, the same state, and the id_token and code. The query carries the hashed
    // nonce; the raw one stays in the listener.
    const std::string url = settings_->appleAuthorizeEndpoint + "?client_id=" +
                            web::EscapeQueryValue(settings_->appleServiceId) +
                            "&response_type=code%20id_token&response_mode=form_post&scope=name%20email&redirect_uri=" +
                            web::EscapeQueryValue(settings_->appleRedirectUrl) + "&nonce=" + nonce + "&state=" + state;
    // Opened last, so the listener is already waiting when the browser returns.
    native::Native::Urls().OpenUrl(url);
}

void FirebaseAuthController::LoginWithEmail() {
    const std::string email = settings_->testAccountEmail;
    const std::string password = settings_->testAccountPassword;
    if (email.empty() || password.empty()) {
        Error("[AUTH] Email login needs the test account's e-mail address and password in the settings");
        return;
    }
    // The address and password are captured by value because the registration below may need the
    // same pair after this method has returned.
    auth_->SignInWithEmailAndPassword(email, password, OnMain<AuthUserPtr>([this, email, password](const Outcome<AuthUserPtr>& outcome) {
        if (outcome.Cancelled()) {
            Info("[AUTH] Email login cancelled");
            return;
        }
        if (outcome.Succeeded()) {
            Info("[AUTH] Email login success");
            return;
        }
        Info("[AUTH] Email login error: " + outcome.error);
        // Only an unknown account leads to registration. Other errors, such as a wrong password,
        // stop here, so no account is created for them.
        if (outcome.error.find(kNoUserRecord) == std::string::npos) return;
        auth_->CreateUserWithEmailAndPassword(email, password, OnMain<AuthUserPtr>([](const Outcome<AuthUserPtr>& created) {
            if (created.Cancelled())
                Info("[AUTH] Email register cancelled");
            else if (created.Failed())
                Info("[AUTH] Email register error: " + created.error);
            else
                Info("[AUTH] Email register success");
        }));
    }));
}

void FirebaseAuthController::LoginAnonymously() {
    auth_->SignInAnonymously(OnMain<AuthUserPtr>([](const Outcome<AuthUserPtr>& outcome) {
        if (outcome.Cancelled())
            Error("[AUTH] Anonymous signin was canceled.");
        else if (outcome.Failed())
            Error("[AUTH] Anonymous signin failed: " + outcome.error);
        else
            Info("[AUTH] Anonymous signin: success");
    }));
}

// Sign-out has no callback; AuthStateChanged logs it and clears user_ when the client reports the
// change.
void FirebaseAuthController::LogOut() { auth_->SignOut(); }

}  // namespace korvan::app::signin
