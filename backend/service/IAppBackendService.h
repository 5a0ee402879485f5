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
#include <vector>

#include "backend/http/RequestBody.h"
#include "backend/records/AccountRecords.h"
#include "backend/records/AppRuntimeSettingsResponse.h"
#include "backend/records/AppVersionResponse.h"
#include "backend/service/FlagReasons.h"
#include "backend/service/IBackendService.h"
#include "core/json/IJsonSerializer.h"
#include "platform/rx/Operators.h"
#include "platform/rx/Unit.h"

namespace korvan {

class CategoryResponse;
class CompanyPageResponse;
class CreateUserStoryRequest;
class LoadFeedCardsPageResponse;
class MyHomePageResponse;
class SpaceCardResponse;
class SpaceNoteIconResponse;
class SpaceNoteResponse;
class SpaceNotebookResponse;
class UpdateUserProfileRequest;
class UpdateUserStoryRequest;
class UploadAvatarRequest;
class UploadSpaceNoteAttachmentRequest;
class UserDetailPageResponse;
class UserProfileResponse;
class UserProfileSettingsResponse;
class UserStoryCardResponse;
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

    // ---- Spaces, cards and feeds. Pages are numbered from 1; every page answer is a
    // LoadFeedCardsPageResponse, its cards stored in the card repository while it is read.

    // The space's JSON text as the backend sent it, with the pincode flow of LoadSpace.
    virtual rx::Observable<std::string> LoadSpaceRaw(
        const Guid& guid, std::shared_ptr<IProtectedSpacePincodeInputProvider> pincodeInputProvider = nullptr) = 0;
    // Saves the poses of the space's spots (only its spot list is sent); the answer is the space.
    virtual rx::Observable<SpaceResponse> UpdateSpace(const SpaceResponse& space) = 0;
    // None when the card of `uuid` is not a space card.
    virtual rx::Observable<std::shared_ptr<SpaceCardResponse>> LoadSpaceCard(const Guid& uuid) = 0;
    virtual rx::Observable<std::string> LoadSpaceCardRaw(const Guid& uuid) = 0;
    virtual rx::Observable<std::shared_ptr<SpaceCardResponse>> LoadSpaceCardByCode(const std::string& code) = 0;
    virtual rx::Observable<std::shared_ptr<LoadFeedCardsPageResponse>> LoadSearchSpaceCards(const std::string& term,
                                                                                            int page) = 0;
    virtual rx::Observable<std::shared_ptr<LoadFeedCardsPageResponse>> LoadCardsOfCategory(const Guid& categoryId,
                                                                                           int page) = 0;
    virtual rx::Observable<std::shared_ptr<LoadFeedCardsPageResponse>> LoadCardsOfCompany(const Guid& companyId,
                                                                                          int page) = 0;
    // The spaces of the selected team's company ("companyId" header), else the user's own.
    virtual rx::Observable<std::shared_ptr<LoadFeedCardsPageResponse>> LoadMySpaces(int page) = 0;
    virtual rx::Observable<std::shared_ptr<LoadFeedCardsPageResponse>> LoadHistory(int page) = 0;
    virtual rx::Observable<std::shared_ptr<LoadFeedCardsPageResponse>> LoadBookmarks(int page) = 0;
    virtual rx::Observable<std::shared_ptr<LoadFeedCardsPageResponse>> LoadUserLikes(int page) = 0;
    virtual rx::Observable<std::shared_ptr<LoadFeedCardsPageResponse>> LoadSubscribedCompanies(int page) = 0;
    virtual rx::Observable<std::shared_ptr<LoadFeedCardsPageResponse>> LoadSubscriptions(int page) = 0;
    virtual rx::Observable<std::shared_ptr<CompanyPageResponse>> LoadCompanyData(const Guid& uuid) = 0;
    // `platformType` is the app's platform type ("iOS", "Android"; empty elsewhere).
    virtual rx::Observable<MyHomePageResponse> LoadMyHomePage(const std::string& platformType) = 0;
    virtual rx::Observable<MyHomePageResponse> LoadMyHomePage(const Guid& homePageId,
                                                              const std::string& platformType) = 0;
    virtual rx::Observable<std::vector<std::shared_ptr<CategoryResponse>>> LoadCategories() = 0;

    // ---- Relations, reports and visits: each delivers one unit once the server accepted it.

    virtual rx::Observable<rx::Unit> AddSpaceBookmark(const Guid& uuid) = 0;
    virtual rx::Observable<rx::Unit> RemoveSpaceBookmark(const Guid& uuid) = 0;
    virtual rx::Observable<rx::Unit> AddSpaceLike(const Guid& uuid) = 0;
    virtual rx::Observable<rx::Unit> RemoveSpaceLike(const Guid& uuid) = 0;
    virtual rx::Observable<rx::Unit> SubscribeToCompany(const Guid& uuid) = 0;
    virtual rx::Observable<rx::Unit> UnsubscribeFromCompany(const Guid& uuid) = 0;
    virtual rx::Observable<rx::Unit> SubscribeToUser(const Guid& uuid) = 0;
    virtual rx::Observable<rx::Unit> UnsubscribeFromUser(const Guid& uuid) = 0;
    virtual rx::Observable<rx::Unit> EnableSubscriptionNotifications(const Guid& uuid) = 0;
    virtual rx::Observable<rx::Unit> DisableSubscriptionNotifications(const Guid& uuid) = 0;
    virtual rx::Observable<rx::Unit> BlockSpace(const Guid& spaceId) = 0;
    virtual rx::Observable<rx::Unit> UnblockSpace(const Guid& spaceId) = 0;
    virtual rx::Observable<rx::Unit> BlockCompany(const Guid& companyId) = 0;
    virtual rx::Observable<rx::Unit> UnblockCompany(const Guid& companyId) = 0;
    virtual rx::Observable<rx::Unit> BlockUser(const Guid& userId) = 0;
    virtual rx::Observable<rx::Unit> UnblockUser(const Guid& userId) = 0;
    virtual rx::Observable<rx::Unit> BlockUserStory(const Guid& userStoryId) = 0;
    virtual rx::Observable<rx::Unit> UnblockUserStory(const Guid& userStoryId) = 0;
    // `email` is the reporter's address; empty sends an empty value.
    virtual rx::Observable<rx::Unit> FlagSpace(const Guid& uuid, SpaceFlagReasons reason, const std::string& email) = 0;
    virtual rx::Observable<rx::Unit> FlagUserStory(const Guid& uuid, UserStoryFlagReasons reason) = 0;
    virtual rx::Observable<rx::Unit> FlagUser(const Guid& uuid, UserFlagReasons reason) = 0;
    virtual rx::Observable<rx::Unit> FlagCompany(const Guid& uuid, CompanyFlagReasons reason) = 0;
    virtual rx::Observable<rx::Unit> AddSpaceVisit(const Guid& uuid) = 0;
    virtual rx::Observable<rx::Unit> AddSpacePageVisit(const Guid& uuid, const std::string& platformType) = 0;
    virtual rx::Observable<rx::Unit> AddHomePageBannerVisit(const Guid& uuid, const std::string& platformType) = 0;
    virtual rx::Observable<rx::Unit> ReportQuestionSpotAnswer(const Guid& questionUuid, const Guid& answerUuid) = 0;

    // ---- User stories. A story is made in two uploads: UserStoryCreate with the thumbnail, then
    // UserStoryAddContent with the photo or video under the new story's Uuid.

    virtual rx::Observable<std::shared_ptr<UserStoryCardResponse>> UserStoryCreate(
        const CreateUserStoryRequest& request) = 0;
    virtual rx::Observable<std::shared_ptr<UserStoryCardResponse>> UserStoryAddContent(
        const UpdateUserStoryRequest& request) = 0;
    virtual rx::Observable<rx::Unit> DeleteUserStory(const Guid& uuid) = 0;
    // None when the card of `uuid` is not a user story.
    virtual rx::Observable<std::shared_ptr<UserStoryCardResponse>> LoadUserStory(const Guid& uuid) = 0;
    virtual rx::Observable<rx::Unit> AddUserStoryLike(const Guid& uuid) = 0;
    virtual rx::Observable<rx::Unit> RemoveUserStoryLike(const Guid& uuid) = 0;
    virtual rx::Observable<rx::Unit> AddUserStoryVisit(const Guid& uuid) = 0;
    virtual rx::Observable<rx::Unit> AddUserStoryShared(const Guid& uuid) = 0;
    virtual rx::Observable<std::shared_ptr<LoadFeedCardsPageResponse>> LoadMyUserStories(int page) = 0;
    virtual rx::Observable<std::shared_ptr<LoadFeedCardsPageResponse>> LoadSpaceUserStories(const Guid& spaceId,
                                                                                            int page) = 0;
    virtual rx::Observable<std::shared_ptr<LoadFeedCardsPageResponse>> LoadUserUserStories(const Guid& userId,
                                                                                           int page) = 0;
    // The creators `userId` subscribes to.
    virtual rx::Observable<std::shared_ptr<LoadFeedCardsPageResponse>> LoadUserSubscribedCreators(const Guid& userId,
                                                                                                  int page) = 0;

    // ---- Profile, teams and notifications.

    // With a non-empty `overrideToken` the call runs with that bearer token instead of the current one.
    virtual rx::Observable<std::shared_ptr<UserProfileResponse>> LoadUserProfile(
        const std::string& overrideToken = {}) = 0;
    virtual rx::Observable<std::shared_ptr<UserProfileResponse>> UpdateUserProfile(
        const UpdateUserProfileRequest& request) = 0;
    virtual rx::Observable<std::shared_ptr<UserProfileResponse>> UploadAvatar(const UploadAvatarRequest& request) = 0;
    virtual rx::Observable<std::shared_ptr<UserProfileResponse>> UpdateUserProfileSettings(
        const UserProfileSettingsResponse& settings) = 0;
    virtual rx::Observable<std::shared_ptr<UserDetailPageResponse>> LoadUserDetailPageData(const Guid& userId) = 0;
    virtual rx::Observable<std::vector<UserTeamResponse>> LoadMyTeams() = 0;
    virtual rx::Observable<rx::Unit> RegisterDevicePushToken(const std::string& token) = 0;
    virtual rx::Observable<rx::Unit> MarkNotficationsAsRead() = 0;
    // `notificationId` is the server's id of the user's notification, from the push message.
    virtual rx::Observable<rx::Unit> MarkNotificationAsOpened(const std::string& notificationId) = 0;
    virtual rx::Observable<rx::Unit> MarkNotificationAsRead(const std::string& notificationId) = 0;

    // ---- Notebooks and notes. A non-empty password travels in the call's own "Password" header.

    virtual rx::Observable<std::vector<SpaceNoteIconResponse>> LoadSpaceNoteIcons() = 0;
    // An empty `password` makes a notebook without one.
    virtual rx::Observable<SpaceNotebookResponse> CreateSpaceNotebook(const Guid& spaceId, const std::string& name,
                                                                      const std::string& password) = 0;
    virtual rx::Observable<SpaceNotebookResponse> LoadSpaceNotebook(const Guid& spaceId, const Guid& notebookId,
                                                                    const std::string& password) = 0;
    virtual rx::Observable<SpaceNotebookResponse> LoadSpaceNotebookByCode(const Guid& spaceId, const std::string& code,
                                                                          const std::string& password) = 0;
    virtual rx::Observable<SpaceNoteResponse> CreateSpaceNote(const SpaceNoteResponse& spaceNote,
                                                              const std::string& password) = 0;
    virtual rx::Observable<SpaceNoteResponse> UpdateSpaceNote(const SpaceNoteResponse& spaceNote,
                                                              const std::string& password) = 0;
    virtual rx::Observable<rx::Unit> DeleteSpaceNote(const SpaceNoteResponse& spaceNote,
                                                     const std::string& password) = 0;
    // Streams the file at the request's FilePath; the answer is the note with its attachments.
    virtual rx::Observable<SpaceNoteResponse> UploadSpaceNoteAttachment(
        const UploadSpaceNoteAttachmentRequest& request) = 0;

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
