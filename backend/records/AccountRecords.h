#pragma once
// The account calls' requests and answers: e-mail login and sign-up, the anonymous-account
// upgrade, and the two web addresses the login pages open.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/engine/Guid.h"
#include "platform/json/JsonRecord.h"

namespace korvan {

class AccountLoginRequest {
public:
    AccountLoginRequest() = default;
    AccountLoginRequest(std::string email, std::string password);

    std::string Email;
    std::string Password;

    static void Describe(JsonFields<AccountLoginRequest>& fields);
};

class AccountCreateRequest {
public:
    AccountCreateRequest() = default;
    // Without a name, the display name is the e-mail's text before its first "@" (all of it
    // when it has none).
    AccountCreateRequest(std::string email, std::string password, std::optional<std::string> name = std::nullopt);

    std::string Email;
    std::string Password;
    std::string Name;  // the display name

    static void Describe(JsonFields<AccountCreateRequest>& fields);
};

class AnonymousAccountUpgradeRequest {
public:
    std::string AnonEmail;
    Guid AnonUserId;
    // The anonymous account's access token: never part of the body, it authorises the upgrade
    // call itself.
    std::string AccessToken;

    static void Describe(JsonFields<AnonymousAccountUpgradeRequest>& fields);
};

class AccountLoginResponse {
public:
    std::string AccessToken;
    std::string RefreshToken;
    std::string TokenType;
    std::int32_t ExpiresInSeconds = 0;  // lifetime of the access token

    static void Describe(JsonFields<AccountLoginResponse>& fields);
};

// The page that starts the Apple sign-in.
class AccountAppleSignInUrlResponse {
public:
    std::string Url;

    static void Describe(JsonFields<AccountAppleSignInUrlResponse>& fields);
};

// The page where the user resets the password.
class AccountPasswordResetUrlResponse {
public:
    std::string Url;

    static void Describe(JsonFields<AccountPasswordResetUrlResponse>& fields);
};

}  // namespace korvan
