#pragma once
// The outside sign-in services the sign-in harness talks to: the authentication service's client
// and the Google, Facebook and Sign in with Apple clients, plus the source of incoming deep links.
// Platform builds put the real clients behind these; tests use local fakes. Every answer may
// arrive on any thread; the harness brings it back to the main thread.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/rx/Disposable.h"

namespace korvan::app::signin {

// How a request of an outside service ended.
template <class T>
struct Outcome {
    enum class Status { Succeeded, Cancelled, Failed };
    Status status = Status::Succeeded;
    T value{};
    std::string error;  // the failure's text

    static Outcome Success(T value) { return {Status::Succeeded, std::move(value), {}}; }
    static Outcome Cancel() { return {Status::Cancelled, T{}, {}}; }
    static Outcome Failure(std::string error) { return {Status::Failed, T{}, std::move(error)}; }
    bool Succeeded() const { return status == Status::Succeeded; }
    bool Cancelled() const { return status == Status::Cancelled; }
    bool Failed() const { return status == Status::Failed; }
};
template <class T>
using Callback = std::function<void(Outcome<T>)>;

struct AuthUser {
    std::string userId;
    std::string displayName;
    std::string email;
    bool isAnonymous = false;
};
using AuthUserPtr = std::shared_ptr<const AuthUser>;

// What a provider gave, for signing in to the authentication service.
struct AuthCredential {
    std::string providerId;  // "google.com", "facebook.com", "apple.com"
    std::string idToken;
    std::string accessToken;
    std::string rawNonce;
    std::string authorizationCode;
};

// A provider signed in to through the authentication service's own flow.
struct FederatedOAuthProvider {
    std::string providerId;
    std::vector<std::string> scopes;
    std::map<std::string, std::string> customParameters;
};

class IAuthClient {
public:
    virtual ~IAuthClient() = default;
    // The signed-in user, or null.
    virtual AuthUserPtr CurrentUser() const = 0;
    // Calls `listener` after every change of the current user until the result is disposed.
    [[nodiscard]] virtual DisposablePtr OnStateChanged(std::function<void()> listener) = 0;
    virtual void SignInWithCredential(const AuthCredential& credential, Callback<AuthUserPtr> done) = 0;
    virtual void SignInWithProvider(const FederatedOAuthProvider& provider, Callback<AuthUserPtr> done) = 0;
    virtual void SignInWithEmailAndPassword(const std::string& email, const std::string& password,
                                            Callback<AuthUserPtr> done) = 0;
    virtual void CreateUserWithEmailAndPassword(const std::string& email, const std::string& password,
                                                Callback<AuthUserPtr> done) = 0;
    virtual void SignInAnonymously(Callback<AuthUserPtr> done) = 0;
    virtual void SignOut() = 0;
    // The user's ID token; a forced refresh asks the service for a new one.
    virtual void GetIdToken(const AuthUser& user, bool forceRefresh, Callback<std::string> done) = 0;
};

struct GoogleSignInConfiguration {
    std::string webClientId;
    bool requestEmail = false;
    bool requestIdToken = false;
};

class IGoogleSignIn {
public:
    virtual ~IGoogleSignIn() = default;
    virtual void Configure(const GoogleSignInConfiguration& configuration) = 0;
    // The interactive sign-in; its value is the ID token.
    virtual void SignIn(Callback<std::string> done) = 0;
};

struct FacebookAccessToken {
    std::string tokenString;
    std::string userId;
    std::string expiration;  // as the client gives it
    std::vector<std::string> permissions;
};

class IFacebookClient {
public:
    virtual ~IFacebookClient() = default;
    virtual bool IsInitialized() const = 0;
    virtual std::string AppId() const = 0;
    virtual void Initialize(std::function<void()> done) = 0;
    virtual void RefreshCurrentAccessToken(Callback<FacebookAccessToken> done) = 0;
    virtual void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                          Callback<FacebookAccessToken> done) = 0;
};

struct AppleIdCredential {
    std::string userId;
    std::string email;
    std::string fullName;
    std::vector<unsigned char> identityToken;      // UTF-8
    std::vector<unsigned char> authorizationCode;  // UTF-8
};

// One native Sign in with Apple answer: an error code's name, or a credential (none: the
// credential was not an Apple ID one).
struct AppleLoginResult {
    std::optional<std::string> errorCode;
    std::shared_ptr<const AppleIdCredential> credential;
};

class IAppleSignInClient {
public:
    virtual ~IAppleSignInClient() = default;
    // Delivers pending native answers; called every frame.
    virtual void Update() = 0;
    virtual void LoginWithAppleId(bool requestFullName, bool requestEmail, const std::string& nonce,
                                  const std::string& state, std::function<void(AppleLoginResult)> done) = 0;
};

class IAppleSignInPlatform {
public:
    virtual ~IAppleSignInPlatform() = default;
    virtual bool IsCurrentPlatformSupported() const = 0;
    virtual std::shared_ptr<IAppleSignInClient> CreateClient() = 0;
};

}  // namespace korvan::app::signin
