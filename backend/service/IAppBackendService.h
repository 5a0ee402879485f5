#pragma once
// The app's REST client: every endpoint of the app, and the runtime's IBackendService. One
// instance serves both interfaces.
//
// All calls share one header set (content type, accept, and the bearer token and language while
// set). A call refused as unauthorized (401 without an error record) waits for the one shared
// token refresh: the refresh handler of the login (HandleRefreshAccessToken) when installed, else
// the stored refresh token, else the session-expired flow (HandleSessionExpired). Every call
// refused while that refresh runs is sent again once with the new token; a call refused again
// after a successful refresh fails as unauthorized, and a failed refresh fails every waiting call
// with its error. The other failure kinds reach the caller unchanged.
//
// Every call returns a cold stream (nothing is sent before subscription) that delivers one value
// and completes, or fails. Argument checks fail at the call itself, before any stream exists.
// Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "backend/http/RequestBody.h"
#include "backend/records/AccountRecords.h"
#include "backend/records/AppRuntimeSettingsResponse.h"
#include "backend/records/AppVersionResponse.h"
#include "backend/service/IBackendService.h"
#include "core/json/IJsonSerializer.h"
#include "platform/rx/Operators.h"
#include "platform/rx/Unit.h"

namespace korvan {

class UserTeamResponse;

class IAppBackendService : public IBackendService {
public:
    // Installed by the login while its provider renews tokens itself: one fresh access token.
    // Returning an empty handle counts as a failed refresh.
    using RefreshAccessTokenHandler = std::function<rx::Observable<std::string>()>;
    // Installed by the login: the login the user is asked to make when the session has expired.
    // Returning an empty handle counts as a failed refresh.
    using SessionExpiredHandler = std::function<rx::Observable<AccountLoginResponse>()>;

    // Never sent as a header; used to refresh the access token.
    virtual const std::string& RefreshToken() const = 0;
    virtual void SetRefreshToken(std::string refreshToken) = 0;
    virtual const RefreshAccessTokenHandler& HandleRefreshAccessToken() const = 0;
    virtual void SetHandleRefreshAccessToken(RefreshAccessTokenHandler handler) = 0;
    virtual const SessionExpiredHandler& HandleSessionExpired() const = 0;
    virtual void SetHandleSessionExpired(SessionExpiredHandler handler) = 0;
    // One value after every successful refresh, once the new tokens are stored; nothing replayed.
    virtual rx::Observable<rx::Unit> OnTokensRefreshed() const = 0;
    // The company team the user works in; none by default.
    virtual std::shared_ptr<UserTeamResponse> SelectedTeam() const = 0;
    virtual void SetSelectedTeam(std::shared_ptr<UserTeamResponse> team) = 0;

    virtual rx::Observable<AccountLoginResponse> AccountLogin(const AccountLoginRequest& request) = 0;
    virtual rx::Observable<rx::Unit> AccountCreate(const AccountCreateRequest& request) = 0;
    // The caller stores the tokens it receives.
    virtual rx::Observable<AccountLoginResponse> AccountRefreshToken(const std::string& refreshToken) = 0;
    virtual rx::Observable<AccountPasswordResetUrlResponse> AccountGetPasswordResetUrl() = 0;
    virtual rx::Observable<AccountAppleSignInUrlResponse> AccountGetAppleSignInUrl(const std::string& nonce) = 0;
    virtual rx::Observable<rx::Unit> AccountResendValidationEmail(const std::string& email) = 0;
    // Deletes the account of the current bearer token.
    virtual rx::Observable<rx::Unit> AccountDelete() = 0;
    // Runs with the anonymous account's token of `request`, not the current one.
    virtual rx::Observable<rx::Unit> AccountAnonymousUpgrade(const AnonymousAccountUpgradeRequest& request) = 0;
    virtual rx::Observable<AppRuntimeSettingsResponse> GetAppSettings() = 0;
    // `platform` ("Ios", "Android"); blank fails at once with std::logic_error.
    virtual rx::Observable<AppVersionResponse> GetAppVersion(const std::string& platform) = 0;

    // GET and POST of the base address, "/" and `relativeUrl` without its leading "/".
    virtual rx::Observable<std::string> CustomGetText(std::string_view relativeUrl) = 0;
    virtual rx::Observable<std::string> CustomPostText(std::string_view relativeUrl, RequestBody postBody) = 0;
    // The same, the answer read as T.
    template <class T>
    rx::Observable<T> CustomGet(std::string_view relativeUrl) {
        return ReadAs<T>(CustomGetText(relativeUrl));
    }
    template <class T>
    rx::Observable<T> CustomPost(std::string_view relativeUrl, RequestBody postBody) {
        return ReadAs<T>(CustomPostText(relativeUrl, std::move(postBody)));
    }

protected:
    virtual std::shared_ptr<const IJsonSerializer> AnswerSerializer() const = 0;

private:
    template <class T>
    rx::Observable<T> ReadAs(rx::Observable<std::string> text) const {
        return text.Select([serializer = AnswerSerializer()](const std::string& answer) {
            return serializer->template Deserialize<T>(answer);
        });
    }
};

}  // namespace korvan
