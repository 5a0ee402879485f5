#pragma once
// The app's single REST client: IAppBackendService and, for the space runtime, IBackendService.
// Chooses method, URL, headers and body of each endpoint; the request pipeline (Api) does the
// HTTP work. See IAppBackendService.h for the shared headers and the token refresh.
//
// Created once by the container and always held by a std::shared_ptr (calls keep it alive while
// they run). Disposal releases nothing: a running refresh goes on. Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "backend/http/Api.h"
#include "backend/http/RequestHeaders.h"
#include "backend/pincodes/IBackendProtectedSpacePincodeHandler.h"
#include "backend/service/AppBackendSettings.h"
#include "backend/service/BackendService.h"
#include "backend/service/IAppBackendService.h"
#include "platform/di/Inject.h"
#include "platform/rx/Disposable.h"
#include "platform/rx/ReplaySubject.h"
#include "platform/rx/Subject.h"

namespace korvan {

class AppBackendService final : public IAppBackendService,
                                public IDisposable,
                                public std::enable_shared_from_this<AppBackendService> {
public:
    using Interfaces = di::Interfaces<IAppBackendService, IBackendService>;
    using Inject = di::Inject<Api, AppBackendSettings, IBackendProtectedSpacePincodeHandler>;
    AppBackendService(std::shared_ptr<Api> api, std::shared_ptr<AppBackendSettings> settings,
                      std::shared_ptr<IBackendProtectedSpacePincodeHandler> spacePincodeHandler,
                      ShaderPlatformSource shaderPlatform = RunningShaderPlatform());

    const std::string& Uri() const { return settings_->Uri(); }

    // IBackendService
    std::optional<std::string> LanguageCode() const override;
    void SetLanguageCode(std::string_view languageCode) override;
    std::optional<std::string> AccessToken() const override;
    void SetAccessToken(std::string_view accessToken) override;
    rx::Observable<SpaceResponse> LoadSpace(const Guid& guid,
                                            std::shared_ptr<IProtectedSpacePincodeInputProvider> pincodeInputProvider) override;
    rx::Observable<ShadersResponse> LoadShaders(const std::optional<std::string>& platform) override;

    // IAppBackendService
    const std::string& RefreshToken() const override { return refreshToken_; }
    void SetRefreshToken(std::string refreshToken) override { refreshToken_ = std::move(refreshToken); }
    const RefreshAccessTokenHandler& HandleRefreshAccessToken() const override { return handleRefreshAccessToken_; }
    void SetHandleRefreshAccessToken(RefreshAccessTokenHandler handler) override {
        handleRefreshAccessToken_ = std::move(handler);
    }
    const SessionExpiredHandler& HandleSessionExpired() const override { return handleSessionExpired_; }
    void SetHandleSessionExpired(SessionExpiredHandler handler) override { handleSessionExpired_ = std::move(handler); }
    rx::Observable<rx::Unit> OnTokensRefreshed() const override { return onTokensRefreshed_.AsObservable(); }
    std::shared_ptr<UserTeamResponse> SelectedTeam() const override { return selectedTeam_; }
    void SetSelectedTeam(std::shared_ptr<UserTeamResponse> team) override { selectedTeam_ = std::move(team); }

    rx::Observable<AccountLoginResponse> AccountLogin(const AccountLoginRequest& request) override;
    rx::Observable<rx::Unit> AccountCreate(const AccountCreateRequest& request) override;
    rx::Observable<AccountLoginResponse> AccountRefreshToken(const std::string& refreshToken) override;
    rx::Observable<AccountPasswordResetUrlResponse> AccountGetPasswordResetUrl() override;
    rx::Observable<AccountAppleSignInUrlResponse> AccountGetAppleSignInUrl(const std::string& nonce) override;
    rx::Observable<rx::Unit> AccountResendValidationEmail(const std::string& email) override;
    rx::Observable<rx::Unit> AccountDelete() override;
    rx::Observable<rx::Unit> AccountAnonymousUpgrade(const AnonymousAccountUpgradeRequest& request) override;
    rx::Observable<AppRuntimeSettingsResponse> GetAppSettings() override;
    rx::Observable<AppVersionResponse> GetAppVersion(const std::string& platform) override;
    rx::Observable<std::string> CustomGetText(std::string_view relativeUrl) override;
    rx::Observable<std::string> CustomPostText(std::string_view relativeUrl, RequestBody postBody) override;

    void Dispose() override {}

protected:
    std::shared_ptr<const IJsonSerializer> AnswerSerializer() const override { return api_->JsonSerializer(); }

private:
    struct Tokens;

    // The call wrapper: `call` builds one request; an unauthorized failure waits for the shared
    // refresh, then `call` runs once more.
    template <class T>
    rx::Observable<T> CallWithErrorHandling(std::function<rx::Observable<T>()> call, int reruns = 0);
    rx::ReplaySubject<rx::Unit> JoinRefresh(std::exception_ptr unauthorized);
    rx::Observable<Tokens> RefreshSource(std::exception_ptr unauthorized);
    rx::Observable<Tokens> SessionExpired(std::exception_ptr fallback);
    // The refresh-token request itself, without the wrapper.
    rx::Observable<AccountLoginResponse> SendRefreshToken(const std::string& refreshToken);
    std::string Url(std::string_view path) const { return settings_->Uri() + std::string(path); }
    std::shared_ptr<RequestHeaders> CopyHeaders() const { return std::make_shared<RequestHeaders>(*headers_); }

    std::shared_ptr<Api> api_;
    std::shared_ptr<AppBackendSettings> settings_;
    std::shared_ptr<IBackendProtectedSpacePincodeHandler> spacePincodeHandler_;
    ShaderPlatformSource shaderPlatform_;
    std::shared_ptr<RequestHeaders> headers_;
    std::optional<rx::ReplaySubject<rx::Unit>> handleUnauthorizedSubject_;  // the refresh in progress
    DisposablePtr refreshSubscription_;
    rx::Subject<rx::Unit> onTokensRefreshed_;
    std::shared_ptr<UserTeamResponse> selectedTeam_;
    RefreshAccessTokenHandler handleRefreshAccessToken_;
    SessionExpiredHandler handleSessionExpired_;
    std::string refreshToken_;
};

}  // namespace korvan
