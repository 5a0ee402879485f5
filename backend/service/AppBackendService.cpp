#include "backend/service/AppBackendService.h"

#include <stdexcept>

#include "backend/http/KorvanBackendException.h"
#include "backend/http/UnauthorizedAccessException.h"
#include "core/extensions/StringExtensions.h"
#include "platform/engine/Log.h"
#include "platform/rx/Combining.h"
#include "platform/rx/Creation.h"
#include "platform/rx/ErrorOperators.h"
#include "platform/rx/Errors.h"
#include "platform/web/UrlEscape.h"

namespace korvan {
namespace {

}  // namespace

// What a refresh yields: a new access token, and with a new login also a new refresh token.
struct AppBackendService::Tokens {
    std::string accessToken;
    std::optional<std::string> refreshToken;
};

AppBackendService::AppBackendService(std::shared_ptr<Api> api, std::shared_ptr<AppBackendSettings> settings,
                                     std::shared_ptr<IBackendProtectedSpacePincodeHandler> spacePincodeHandler,
                                     ShaderPlatformSource shaderPlatform)
    : api_(std::move(api)),
      settings_(std::move(settings)),
      spacePincodeHandler_(std::move(spacePincodeHandler)),
      shaderPlatform_(std::move(shaderPlatform)),
      headers_(std::make_shared<RequestHeaders>(RequestHeaders{{"Content-Type", "application/json; charset=utf-8"},
                                                               {"Accept", "application/json; charset=utf-8"}})) {}

// ---- Shared headers

std::optional<std::string> AppBackendService::LanguageCode() const { return headers_->Get("accept-language"); }

void AppBackendService::SetLanguageCode(std::string_view languageCode) { headers_->SetOrRemove("accept-language", languageCode); }

std::optional<std::string> AppBackendService::AccessToken() const { return headers_->BearerToken(); }

void AppBackendService::SetAccessToken(std::string_view accessToken) { headers_->SetBearerToken(accessToken); }

// ---- The call wrapper and the shared refresh

template <class T>
rx::Observable<T> AppBackendService::CallWithErrorHandling(std::function<rx::Observable<T>()> call, int reruns) {
    rx::Observable<T> request = call();
    std::weak_ptr<AppBackendService> weak = weak_from_this();
    return request.Catch([weak, call, reruns](std::exception_ptr error) -> rx::Observable<T> {
        auto self = weak.lock();
        // A call refused again after a successful refresh is not refreshed for again: a server
        // that keeps refusing it would make it repeat without end.
        if (!self || reruns > 0 || !rx::IsError<UnauthorizedAccessException>(error)) return rx::Throw<T>(error);
        return self->JoinRefresh(error).SelectMany([weak, call, reruns](const rx::Unit&) -> rx::Observable<T> {
            auto self = weak.lock();
            if (!self) return rx::Empty<T>();
            return self->CallWithErrorHandling(call, reruns + 1);
        });
    });
}

rx::ReplaySubject<rx::Unit> AppBackendService::JoinRefresh(std::exception_ptr unauthorized) {
    if (handleUnauthorizedSubject_) return *handleUnauthorizedSubject_;
    rx::ReplaySubject<rx::Unit> signal(1);
    handleUnauthorizedSubject_ = signal;  // before the refresh starts: calls refused meanwhile join it

    std::weak_ptr<AppBackendService> weak = weak_from_this();
    auto delivered = std::make_shared<bool>(false);
    auto end = [weak] {
        if (auto self = weak.lock()) self->handleUnauthorizedSubject_.reset();
    };
    // Kept, never cancelled: the refresh outlives the calls that started it.
    refreshSubscription_ = RefreshSource(unauthorized)
        .Take(1)
        .Subscribe(
            [weak, signal, delivered, end](const Tokens& tokens) {
                *delivered = true;
                if (auto self = weak.lock()) {
                    self->SetAccessToken(tokens.accessToken);
                    if (tokens.refreshToken) self->refreshToken_ = *tokens.refreshToken;
                    self->onTokensRefreshed_.OnNext(rx::Unit{});
                }
                end();
                signal.OnNext(rx::Unit{});
                signal.OnCompleted();
            },
            [signal, end](std::exception_ptr failure) {
                end();
                signal.OnError(failure);
            },
            [signal, delivered, end, unauthorized] {
                if (*delivered) return;
                // A refresh that ends without tokens would leave the waiting calls hanging.
                Log::Warning("The access token refresh ended without a token");
                end();
                signal.OnError(unauthorized);
            });
    return signal;
}

rx::Observable<AppBackendService::Tokens> AppBackendService::RefreshSource(std::exception_ptr unauthorized) {
    if (handleRefreshAccessToken_) {
        rx::Observable<std::string> fresh;
        try {
            fresh = handleRefreshAccessToken_();
        } catch (...) {
            return rx::Throw<Tokens>(std::current_exception());
        }
        if (!fresh) return rx::Throw<Tokens>(unauthorized);
        return fresh.Select([](const std::string& token) { return Tokens{token, std::nullopt}; });
    }
    if (refreshToken_.empty()) return SessionExpired(unauthorized);
    std::weak_ptr<AppBackendService> weak = weak_from_this();
    return SendRefreshToken(refreshToken_)
        .Select([](const AccountLoginResponse& login) {
            return Tokens{login.AccessToken, login.RefreshToken};
        })
        .Catch([weak](std::exception_ptr failure) -> rx::Observable<Tokens> {
            auto self = weak.lock();
            if (!self || !rx::IsError<KorvanBackendException>(failure)) return rx::Throw<Tokens>(failure);
            return self->SessionExpired(failure);
        });
}

rx::Observable<AppBackendService::Tokens> AppBackendService::SessionExpired(std::exception_ptr fallback) {
    if (!handleSessionExpired_) return rx::Throw<Tokens>(fallback);
    rx::Observable<AccountLoginResponse> login;
    try {
        login = handleSessionExpired_();
    } catch (...) {
        return rx::Throw<Tokens>(std::current_exception());
    }
    if (!login) return rx::Throw<Tokens>(fallback);
    return login.Select([](const AccountLoginResponse& response) {
        return Tokens{response.AccessToken, response.RefreshToken};
    });
}

// ---- Space runtime calls

rx::Observable<SpaceResponse> AppBackendService::LoadSpace(
    const Guid& guid, std::shared_ptr<IProtectedSpacePincodeInputProvider> pincodeInputProvider) {
    std::weak_ptr<AppBackendService> weak = weak_from_this();
    const std::string url = Url("/Space/" + guid.ToString());
    std::function<rx::Observable<SpaceResponse>(const IBackendProtectedSpacePincodeHandler::Pincode&)> load =
        [weak, url](const IBackendProtectedSpacePincodeHandler::Pincode& pincode) -> rx::Observable<SpaceResponse> {
        auto self = weak.lock();
        if (!self) return rx::Empty<SpaceResponse>();
        return self->CallWithErrorHandling<SpaceResponse>([weak, url, pincode]() -> rx::Observable<SpaceResponse> {
            auto self = weak.lock();
            if (!self) return rx::Empty<SpaceResponse>();
            // A copy per request, so a re-run after a refresh carries the new token.
            auto headers = self->CopyHeaders();
            headers->SetOrRemove("pincode", pincode.value_or(""));
            return self->api_->Get<SpaceResponse>(url, headers);
        });
    };
    return spacePincodeHandler_->HandleSpaceProtectedPincode<SpaceResponse>(guid.ToString(), std::move(load),
                                                                            std::move(pincodeInputProvider));
}

rx::Observable<ShadersResponse> AppBackendService::LoadShaders(const std::optional<std::string>&) {
    auto url = ShadersUrl(Uri(), shaderPlatform_);
    return CallWithErrorHandling<ShadersResponse>(
        [api = api_, url, headers = headers_] { return api->Get<ShadersResponse>(url, headers); });
}

// ---- Account and app endpoints

rx::Observable<AccountLoginResponse> AppBackendService::AccountLogin(const AccountLoginRequest& request) {
    return CallWithErrorHandling<AccountLoginResponse>(
        [api = api_, url = Url("/Account/LoginAccount"), headers = headers_, request] {
            return api->Post<AccountLoginResponse>(url, headers, request);
        });
}

rx::Observable<rx::Unit> AppBackendService::AccountCreate(const AccountCreateRequest& request) {
    return CallWithErrorHandling<rx::Unit>([api = api_, url = Url("/Account/CreateAccount"), headers = headers_, request] {
        return AsUnit(api->PostRaw(url, headers, request));
    });
}

rx::Observable<AccountLoginResponse> AppBackendService::SendRefreshToken(const std::string& refreshToken) {
    return api_->Post<AccountLoginResponse>(Url("/Account/RefreshToken?refreshToken=" + web::EscapeQueryValue(refreshToken)),
                                            headers_);
}

rx::Observable<AccountLoginResponse> AppBackendService::AccountRefreshToken(const std::string& refreshToken) {
    std::weak_ptr<AppBackendService> weak = weak_from_this();
    return CallWithErrorHandling<AccountLoginResponse>([weak, refreshToken]() -> rx::Observable<AccountLoginResponse> {
        auto self = weak.lock();
        if (!self) return rx::Empty<AccountLoginResponse>();
        return self->SendRefreshToken(refreshToken);
    });
}

rx::Observable<AccountPasswordResetUrlResponse> AppBackendService::AccountGetPasswordResetUrl() {
    return CallWithErrorHandling<AccountPasswordResetUrlResponse>(
        [api = api_, url = Url("/Account/PasswordResetUrl"), headers = headers_] {
            return api->Get<AccountPasswordResetUrlResponse>(url, headers);
        });
}

rx::Observable<AccountAppleSignInUrlResponse> AppBackendService::AccountGetAppleSignInUrl(const std::string& nonce) {
    return CallWithErrorHandling<AccountAppleSignInUrlResponse>(
        [api = api_, url = Url("/Account/AppleSignInUrl?nonce=" + web::EscapeQueryValue(nonce)), headers = headers_] {
            return api->Get<AccountAppleSignInUrlResponse>(url, headers);
        });
}

rx::Observable<rx::Unit> AppBackendService::AccountResendValidationEmail(const std::string& email) {
    return CallWithErrorHandling<rx::Unit>(
        [api = api_, url = Url("/Account/ResendValidationEmail?email=" + web::EscapeQueryValue(email)), headers = headers_] {
            return AsUnit(api->GetRaw(url, headers));
        });
}

rx::Observable<rx::Unit> AppBackendService::AccountDelete() {
    // The phrase's space must arrive as "%20", which path escaping gives (query escaping would
    // write "+").
    return CallWithErrorHandling<rx::Unit>(
        [api = api_,
         url = Url("/Account/DeleteAccount?validator=" + web::EscapePathSegment(settings_->AccountDeleteValidator)),
         headers = headers_] { return AsUnit(api->DeleteRaw(url, headers)); });
}

rx::Observable<rx::Unit> AppBackendService::AccountAnonymousUpgrade(const AnonymousAccountUpgradeRequest& request) {
    std::weak_ptr<AppBackendService> weak = weak_from_this();
    return CallWithErrorHandling<rx::Unit>([weak, url = Url("/Account/UpgradeAnonymousAccount"),
                                            request]() -> rx::Observable<rx::Unit> {
        auto self = weak.lock();
        if (!self) return rx::Empty<rx::Unit>();
        auto headers = self->CopyHeaders();
        headers->SetBearerToken(request.AccessToken);
        return AsUnit(self->api_->PostRaw(url, headers, request));
    });
}

rx::Observable<AppRuntimeSettingsResponse> AppBackendService::GetAppSettings() {
    return CallWithErrorHandling<AppRuntimeSettingsResponse>([api = api_, url = Url("/AppSettings"), headers = headers_] {
        return api->Get<AppRuntimeSettingsResponse>(url, headers);
    });
}

rx::Observable<AppVersionResponse> AppBackendService::GetAppVersion(const std::string& platform) {
    if (!StringExtensions::IsNotNullOrWhiteSpace(platform)) throw std::logic_error("platform cannot be null or empty");
    return CallWithErrorHandling<AppVersionResponse>(
        [api = api_, url = Url("/AppVersion/" + web::EscapePathSegment(platform)), headers = headers_] {
            return api->Get<AppVersionResponse>(url, headers);
        });
}

// ---- What the endpoint groups build their calls with

template rx::Observable<std::string> AppBackendService::CallWithErrorHandling<std::string>(
    std::function<rx::Observable<std::string>()> call, int reruns);

rx::Observable<std::string> AppBackendService::Call(Send send, HeaderEdit edit) {
    std::weak_ptr<AppBackendService> weak = weak_from_this();
    return CallWithErrorHandling<std::string>([weak, send = std::move(send),
                                               edit = std::move(edit)]() -> rx::Observable<std::string> {
        auto self = weak.lock();
        if (!self) return rx::Empty<std::string>();
        Api::Headers headers = self->headers_;
        if (edit) {
            auto copy = self->CopyHeaders();
            edit(*copy);
            headers = std::move(copy);
        }
        return send(*self->api_, headers);
    });
}

rx::Observable<std::string> AppBackendService::GetText(std::string url, HeaderEdit edit) {
    return Call([url = std::move(url)](const Api& api, const Api::Headers& headers) { return api.GetRaw(url, headers); },
                std::move(edit));
}

rx::Observable<std::string> AppBackendService::DeleteText(std::string url, HeaderEdit edit) {
    return Call(
        [url = std::move(url)](const Api& api, const Api::Headers& headers) { return api.DeleteRaw(url, headers); },
        std::move(edit));
}

rx::Observable<std::string> AppBackendService::PostText(std::string url, RequestBody body, HeaderEdit edit) {
    return Call([url = std::move(url), body = std::move(body)](const Api& api, const Api::Headers& headers) {
        return api.PostRaw(url, headers, body);
    },
                std::move(edit));
}

rx::Observable<std::string> AppBackendService::PatchText(std::string url, RequestBody body, HeaderEdit edit) {
    return Call([url = std::move(url), body = std::move(body)](const Api& api, const Api::Headers& headers) {
        return api.PatchRaw(url, headers, body);
    },
                std::move(edit));
}

rx::Observable<std::string> AppBackendService::CustomGetText(std::string_view relativeUrl) {
    const auto start = relativeUrl.find_first_not_of('/');
    const std::string path(start == std::string_view::npos ? std::string_view() : relativeUrl.substr(start));
    return CallWithErrorHandling<std::string>(
        [api = api_, url = Uri() + "/" + path, headers = headers_] { return api->GetRaw(url, headers); });
}

rx::Observable<std::string> AppBackendService::CustomPostText(std::string_view relativeUrl, RequestBody postBody) {
    const auto start = relativeUrl.find_first_not_of('/');
    const std::string path(start == std::string_view::npos ? std::string_view() : relativeUrl.substr(start));
    return CallWithErrorHandling<std::string>([api = api_, url = Uri() + "/" + path, headers = headers_, postBody] {
        return api->PostRaw(url, headers, postBody);
    });
}

}  // namespace korvan
