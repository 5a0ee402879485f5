#pragma once
// A developer tool for trying each sign-in provider against the authentication service by hand.
// On start it offers the sign-in methods in an option sheet and signs in with the chosen one,
// writing each step to the log with the prefix "[AUTH] ". It talks only to the outside sign-in
// services: it never calls the app's backend or touches the app's own session. No installer of
// the app binds it; a developer build binds it as a single service.
//
// The log names no user: ids, names, e-mail addresses and tokens stay out of it. Every answer of
// an outside service is handled on the main thread. The browser flow of Sign in with Apple sends a
// random state along and accepts only the returning link that carries it, once.

#include <memory>
#include <optional>
#include <string>

#include "app/signin/SignInProviders.h"
#include "platform/di/Inject.h"
#include "platform/di/Lifecycle.h"
#include "platform/rx/CompositeDisposable.h"

namespace korvan::app::signin {

// The developer's own values; none is built in.
struct SignInHarnessSettings {
    std::string googleWebClientId;         // OAuth web client of the Google sign-in project
    std::string appleServiceId;            // Sign in with Apple service identifier
    std::string appleRedirectUrl;          // receives Apple's form post and links back to the app
    std::string appleAuthorizeEndpoint = "https://appleid.apple.com/auth/authorize";
    std::string testAccountEmail;          // the e-mail method's test account
    std::string testAccountPassword;
};

class FirebaseAuthController final : public di::IInitializable, public di::ITickable, public IDisposable {
public:
    using Inject = di::Inject<IAuthClient, IGoogleSignIn, IFacebookClient, IAppleSignInPlatform,
                              SignInHarnessSettings>;
    FirebaseAuthController(std::shared_ptr<IAuthClient> auth, std::shared_ptr<IGoogleSignIn> google,
                           std::shared_ptr<IFacebookClient> facebook, std::shared_ptr<IAppleSignInPlatform> apple,
                           std::shared_ptr<SignInHarnessSettings> settings);
    ~FirebaseAuthController() override { Dispose(); }

    // Follows the authentication state, then shows the sheet of methods.
    void Initialize() override;
    // Lets the native Apple client deliver its pending answers.
    void Tick() override;
    void Dispose() override;

    // The sheet's methods, in its order.
    void LoginWithGoogle();
    void LoginWithFacebook();
    void LoginWithApple();
    void LoginWithAppleWithDirectUrl();
    void LoginWithEmail();
    void LoginAnonymously();
    void LogOut();
    // Where the native client does not run.
    void LoginWithAppleWithAuthProvider();

    static void DebugLog(const std::string& message);
    bool IsRefreshingToken() const { return refreshingToken_; }

private:
    void InitializeFirebase();
    void AuthStateChanged();
    void FacebookLogin();
    void SignInWithApple(const std::string& identityToken, const std::string& rawNonce,
                         const std::string& authorizationCode);
    // Runs `action` on the main thread with the outcome, unless this harness is gone by then.
    template <class T>
    Callback<T> OnMain(std::function<void(Outcome<T>)> action);

    std::shared_ptr<IAuthClient> auth_;
    std::shared_ptr<IGoogleSignIn> google_;
    std::shared_ptr<IFacebookClient> facebook_;
    std::shared_ptr<IAppleSignInPlatform> apple_;
    std::shared_ptr<SignInHarnessSettings> settings_;

    AuthUserPtr user_;
    bool refreshingToken_ = false;
    std::shared_ptr<IAppleSignInClient> appleSignInClient_;
    DisposablePtr linkListener_;
    CompositeDisposable disposables_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace korvan::app::signin
