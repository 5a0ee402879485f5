#include "backend/records/AccountRecords.h"

#include "platform/json/JsonFields.h"

namespace korvan {

AccountLoginRequest::AccountLoginRequest(std::string email, std::string password)
    : Email(std::move(email)), Password(std::move(password)) {}

void AccountLoginRequest::Describe(JsonFields<AccountLoginRequest>& fields) {
    fields("email", &AccountLoginRequest::Email);
    fields("password", &AccountLoginRequest::Password);
}

AccountCreateRequest::AccountCreateRequest(std::string email, std::string password, std::optional<std::string> name)
    : Email(std::move(email)), Password(std::move(password)) {
    Name = name ? std::move(*name) : Email.substr(0, Email.find('@'));
}

void AccountCreateRequest::Describe(JsonFields<AccountCreateRequest>& fields) {
    fields("email", &AccountCreateRequest::Email);
    fields("password", &AccountCreateRequest::Password);
    fields("displayName", &AccountCreateRequest::Name);
}

void AnonymousAccountUpgradeRequest::Describe(JsonFields<AnonymousAccountUpgradeRequest>& fields) {
    fields("email", &AnonymousAccountUpgradeRequest::AnonEmail);
    fields("userId", &AnonymousAccountUpgradeRequest::AnonUserId);
}

void AccountLoginResponse::Describe(JsonFields<AccountLoginResponse>& fields) {
    fields("access_token", &AccountLoginResponse::AccessToken);
    fields("refresh_token", &AccountLoginResponse::RefreshToken);
    fields("token_type", &AccountLoginResponse::TokenType);
    fields("expires_in", &AccountLoginResponse::ExpiresInSeconds);
}

void AccountAppleSignInUrlResponse::Describe(JsonFields<AccountAppleSignInUrlResponse>& fields) {
    fields("url", &AccountAppleSignInUrlResponse::Url);
}

void AccountPasswordResetUrlResponse::Describe(JsonFields<AccountPasswordResetUrlResponse>& fields) {
    fields("url", &AccountPasswordResetUrlResponse::Url);
}

}  // namespace korvan
