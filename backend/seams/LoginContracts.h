#pragma once
// What the app shell hands the login and profile pages, and what a login answers: the login
// page's parameters, the login methods of a session and the answer of a successful login. The
// login pages own their behaviour; the shell reads only the navigation-bar behaviour.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "backend/seams/AppPages.h"
#include "backend/records/UserProfileResponse.h"

namespace korvan::app {

// How the current session was opened.
enum class BackendLoginMethods : int32_t { None = 0, Email = 1, Google = 2, Facebook = 3, Apple = 4 };

// The answer of a successful login.
struct LoginSuccessResponse {
    std::string AccessToken;
    std::string RefreshToken;
    std::shared_ptr<UserProfileResponse> UserProfile;  // the account that logged in; may be missing
};

struct LoginPageParams {
    enum class LoginTypes : int32_t { None = 0, Google = 1, Facebook = 2, Apple = 3, EmailSignin = 4, EmailSignup = 5 };
    // Called at most once: false when the user leaves without logging in or a login was refused
    // by the validator; true once a login is stored.
    using LoginResultDelegate = std::function<void(bool loggedIn)>;
    // Asked after a successful login; false refuses it (the session is not stored, the page closes).
    using ValidateLoginResult = std::function<bool(BackendLoginMethods method, const LoginSuccessResponse& response)>;

    std::string PageTitle;
    LoginTypes PreferredLoginType = LoginTypes::None;
    LoginTypes ForceLoginType = LoginTypes::None;
    LoginResultDelegate OnLoginResult;
    ValidateLoginResult OnValidateLoginResult;
    bool IgnoreUserProfile = false;
    NavigationMenuBehaviour NavMenuBehaviour = NavigationMenuBehaviour::Show;
    std::optional<std::string> AnalyticsPageName;
};

// The login type that opens a session of `loginMethod`; `defaultLoginType` for None.
constexpr LoginPageParams::LoginTypes ToLoginType(BackendLoginMethods loginMethod,
                                                  LoginPageParams::LoginTypes defaultLoginType) {
    switch (loginMethod) {
        case BackendLoginMethods::Email: return LoginPageParams::LoginTypes::EmailSignin;
        case BackendLoginMethods::Google: return LoginPageParams::LoginTypes::Google;
        case BackendLoginMethods::Facebook: return LoginPageParams::LoginTypes::Facebook;
        case BackendLoginMethods::Apple: return LoginPageParams::LoginTypes::Apple;
        default: return defaultLoginType;
    }
}

struct UpdateProfilePageParams {
    NavigationMenuBehaviour NavMenuBehaviour = NavigationMenuBehaviour::Show;
};

}  // namespace korvan::app
