#pragma once
// The app's single REST client: IAppBackendService and, for the space runtime, IBackendService.
// Chooses method, URL, headers and body of each endpoint; the request pipeline (Api) does the
// HTTP work. See IAppBackendService.h for the shared headers and the token refresh.
//
// Created once by the container and always held by a std::shared_ptr (calls keep it alive while
// they run). Disposal releases nothing: a running refresh goes on. Main thread only.

#include <cstdint>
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

    // The feed kinds of the generic feed query ("Type"); numbered for that query only, unlike
    // korvan::FeedTypes.
    enum class FeedTypes : std::int32_t {
        All = 0,
        Category = 4,
        Search = 5,
    };

    // Spaces, cards and feeds (AppBackendService.Spaces.cpp)
    rx::Observable<std::string> LoadSpaceRaw(
        const Guid& guid, std::shared_ptr<IProtectedSpacePincodeInputProvider> pincodeInputProvider) override;
    rx::Observable<SpaceResponse> UpdateSpace(const SpaceResponse& space) override;
    rx::Observable<std::shared_ptr<SpaceCardResponse>> LoadSpaceCard(const Guid& uuid) override;
    rx::Observable<std::string> LoadSpaceCardRaw(const Guid& uuid) override;
    rx::Observable<std::shared_ptr<SpaceCardResponse>> LoadSpaceCardByCode(const std::string& code) override;
    rx::Observable<std::shared_ptr<LoadFeedCardsPageResponse>> LoadSearchSpaceCards(const std::string& term,
                                                                                    int page) override;
    rx::Observable<std::shared_ptr<LoadFeedCardsPageResponse>> LoadCardsOfCategory(const Guid& categoryId,
                                                                                   int page) override;
    rx::Observable<std::shared_ptr<LoadFeedCardsPageResponse>> LoadCardsOfCompany(const Guid& companyId,
                                                                                  int page) override;
    rx::Observable<std::shared_ptr<LoadFeedCardsPageResponse>> LoadMySpaces(int page) override;
    rx::Observable<std::shared_ptr<LoadFeedCardsPageResponse>> LoadHistory(int page) override;
    rx::Observable<std::shared_ptr<LoadFeedCardsPageResponse>> LoadBookmarks(int page) override;
    rx::Observable<std::shared_ptr<LoadFeedCardsPageResponse>> LoadUserLikes(int page) override;
    rx::Observable<std::shared_ptr<LoadFeedCardsPageResponse>> LoadSubscribedCompanies(int page) override;
    rx::Observable<std::shared_ptr<LoadFeedCardsPageResponse>> LoadSubscriptions(int page) override;
    rx::Observable<std::shared_ptr<CompanyPageResponse>> LoadCompanyData(const Guid& uuid) override;
    rx::Observable<MyHomePageResponse> LoadMyHomePage(const std::string& platformType) override;
    rx::Observable<MyHomePageResponse> LoadMyHomePage(const Guid& homePageId, const std::string& platformType) override;
    rx::Observable<std::vector<std::shared_ptr<CategoryResponse>>> LoadCategories() override;

    // Relations, reports and visits (AppBackendService.Social.cpp)
    rx::Observable<rx::Unit> AddSpaceBookmark(const Guid& uuid) override;
    rx::Observable<rx::Unit> RemoveSpaceBookmark(const Guid& uuid) override;
    rx::Observable<rx::Unit> AddSpaceLike(const Guid& uuid) override;
    rx::Observable<rx::Unit> RemoveSpaceLike(const Guid& uuid) override;
    rx::Observable<rx::Unit> SubscribeToCompany(const Guid& uuid) override;
    rx::Observable<rx::Unit> UnsubscribeFromCompany(const Guid& uuid) override;
    rx::Observable<rx::Unit> SubscribeToUser(const Guid& uuid) override;
    rx::Observable<rx::Unit> UnsubscribeFromUser(const Guid& uuid) override;
    rx::Observable<rx::Unit> EnableSubscriptionNotifications(const Guid& uuid) override;
    rx::Observable<rx::Unit> DisableSubscriptionNotifications(const Guid& uuid) override;
    rx::Observable<rx::Unit> BlockSpace(const Guid& spaceId) override;
    rx::Observable<rx::Unit> UnblockSpace(const Guid& spaceId) override;
    rx::Observable<rx::Unit> BlockCompany(const Guid& companyId) override;
    rx::Observable<rx::Unit> UnblockCompany(const Guid& companyId) override;
    rx::Observable<rx::Unit> BlockUser(const Guid& userId) override;
    rx::Observable<rx::Unit> UnblockUser(const Guid& userId) override;
    rx::Observable<rx::Unit> BlockUserStory(const Guid& userStoryId) override;
    rx::Observable<rx::Unit> UnblockUserStory(const Guid& userStoryId) override;
    rx::Observable<rx::Unit> FlagSpace(const Guid& uuid, SpaceFlagReasons reason, const std::string& email) override;
    rx::Observable<rx::Unit> FlagUserStory(const Guid& uuid, UserStoryFlagReasons reason) override;
    rx::Observable<rx::Unit> FlagUser(const Guid& uuid, UserFlagReasons reason) override;
    rx::Observable<rx::Unit> FlagCompany(const Guid& uuid, CompanyFlagReasons reason) override;
    rx::Observable<rx::Unit> AddSpaceVisit(const Guid& uuid) override;
    rx::Observable<rx::Unit> AddSpacePageVisit(const Guid& uuid, const std::string& platformType) override;
    rx::Observable<rx::Unit> AddHomePageBannerVisit(const Guid& uuid, const std::string& platformType) override;
    rx::Observable<rx::Unit> ReportQuestionSpotAnswer(const Guid& questionUuid, const Guid& answerUuid) override;

    // User stories (AppBackendService.UserStories.cpp)
    rx::Observable<std::shared_ptr<UserStoryCardResponse>> UserStoryCreate(const CreateUserStoryRequest& request) override;
    rx::Observable<std::shared_ptr<UserStoryCardResponse>> UserStoryAddContent(
        const UpdateUserStoryRequest& request) override;
    rx::Observable<rx::Unit> DeleteUserStory(const Guid& uuid) override;
    rx::Observable<std::shared_ptr<UserStoryCardResponse>> LoadUserStory(const Guid& uuid) override;
    rx::Observable<rx::Unit> AddUserStoryLike(const Guid& uuid) override;
    rx::Observable<rx::Unit> RemoveUserStoryLike(const Guid& uuid) override;
    rx::Observable<rx::Unit> AddUserStoryVisit(const Guid& uuid) override;
    rx::Observable<rx::Unit> AddUserStoryShared(const Guid& uuid) override;
    rx::Observable<std::shared_ptr<LoadFeedCardsPageResponse>> LoadMyUserStories(int page) override;
    rx::Observable<std::shared_ptr<LoadFeedCardsPageResponse>> LoadSpaceUserStories(const Guid& spaceId,
                                                                                    int page) override;
    rx::Observable<std::shared_ptr<LoadFeedCardsPageResponse>> LoadUserUserStories(const Guid& userId,
                                                                                   int page) override;
    rx::Observable<std::shared_ptr<LoadFeedCardsPageResponse>> LoadUserSubscribedCreators(const Guid& userId,
                                                                                          int page) override;

    // Profile, teams and notifications (AppBackendService.Profile.cpp)
    rx::Observable<std::shared_ptr<UserProfileResponse>> LoadUserProfile(const std::string& overrideToken) override;
    rx::Observable<std::shared_ptr<UserProfileResponse>> UpdateUserProfile(
        const UpdateUserProfileRequest& request) override;
    rx::Observable<std::shared_ptr<UserProfileResponse>> UploadAvatar(const UploadAvatarRequest& request) override;
    rx::Observable<std::shared_ptr<UserProfileResponse>> UpdateUserProfileSettings(
        const UserProfileSettingsResponse& settings) override;
    rx::Observable<std::shared_ptr<UserDetailPageResponse>> LoadUserDetailPageData(const Guid& userId) override;
    rx::Observable<std::vector<UserTeamResponse>> LoadMyTeams() override;
    rx::Observable<rx::Unit> RegisterDevicePushToken(const std::string& token) override;
    rx::Observable<rx::Unit> MarkNotficationsAsRead() override;
    rx::Observable<rx::Unit> MarkNotificationAsOpened(const std::string& notificationId) override;
    rx::Observable<rx::Unit> MarkNotificationAsRead(const std::string& notificationId) override;

    // Notebooks and notes (AppBackendService.Notes.cpp)
    rx::Observable<std::vector<SpaceNoteIconResponse>> LoadSpaceNoteIcons() override;
    rx::Observable<SpaceNotebookResponse> CreateSpaceNotebook(const Guid& spaceId, const std::string& name,
                                                              const std::string& password) override;
    rx::Observable<SpaceNotebookResponse> LoadSpaceNotebook(const Guid& spaceId, const Guid& notebookId,
                                                            const std::string& password) override;
    rx::Observable<SpaceNotebookResponse> LoadSpaceNotebookByCode(const Guid& spaceId, const std::string& code,
                                                                  const std::string& password) override;
    rx::Observable<SpaceNoteResponse> CreateSpaceNote(const SpaceNoteResponse& spaceNote,
                                                      const std::string& password) override;
    rx::Observable<SpaceNoteResponse> UpdateSpaceNote(const SpaceNoteResponse& spaceNote,
                                                      const std::string& password) override;
    rx::Observable<rx::Unit> DeleteSpaceNote(const SpaceNoteResponse& spaceNote, const std::string& password) override;
    rx::Observable<SpaceNoteResponse> UploadSpaceNoteAttachment(const UploadSpaceNoteAttachmentRequest& request) override;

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

    // What the endpoint groups build their calls with. `send` makes one request on the pipeline
    // with the headers it is given: the shared set, or, with `edit`, a copy of it changed by
    // `edit`, made afresh for each send so that a re-run after a token refresh carries the new
    // token. Every send goes through the call wrapper; the answer is the body text.
    using Send = std::function<rx::Observable<std::string>(const Api& api, const Api::Headers& headers)>;
    using HeaderEdit = std::function<void(RequestHeaders& headers)>;
    rx::Observable<std::string> Call(Send send, HeaderEdit edit = {});
    rx::Observable<std::string> GetText(std::string url, HeaderEdit edit = {});
    rx::Observable<std::string> DeleteText(std::string url, HeaderEdit edit = {});
    // An empty POST unless a body is given.
    rx::Observable<std::string> PostText(std::string url, RequestBody body = {}, HeaderEdit edit = {});
    rx::Observable<std::string> PatchText(std::string url, RequestBody body = {}, HeaderEdit edit = {});
    // POSTs the file at `filePath` as the raw body with upload progress; `contentType`, when
    // given, replaces the shared "Content-Type" in the call's copy. An empty path fails the stream.
    rx::Observable<std::string> UploadFile(std::string url, const std::string& filePath,
                                           std::optional<std::string> contentType,
                                           std::function<void(float)> onProgress, HeaderEdit edit = {});
    // The answer read as T, after the call wrapper (a reading failure is no unauthorized failure).
    template <class T>
    rx::Observable<T> Read(rx::Observable<std::string> text) const {
        return text.Select([serializer = api_->JsonSerializer()](const std::string& answer) {
            return serializer->template Deserialize<T>(answer);
        });
    }
    // The answer dropped: one unit.
    static rx::Observable<rx::Unit> AsUnit(rx::Observable<std::string> text) {
        return text.Select([](const std::string&) { return rx::Unit{}; });
    }
    struct RegisterDevicePushTokenBody;
    struct CreateSpaceNotebookBody;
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

extern template rx::Observable<std::string> AppBackendService::CallWithErrorHandling<std::string>(
    std::function<rx::Observable<std::string>()> call, int reruns);

}  // namespace korvan
