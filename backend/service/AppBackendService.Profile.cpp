// The profile, team and notification endpoints.

#include <algorithm>
#include <cctype>

#include "backend/records/UpdateUserProfileRequest.h"
#include "backend/records/UploadAvatarRequest.h"
#include "backend/records/UserDetailPageResponse.h"
#include "backend/records/UserProfileResponse.h"
#include "backend/records/UserProfileSettingsResponse.h"
#include "backend/records/UserTeamResponse.h"
#include "backend/service/AppBackendService.h"
#include "platform/json/JsonRecord.h"
#include "platform/web/UrlEscape.h"

namespace korvan {

// Wraps the token so that the body is a JSON object and not a bare string: the token "abc" is sent
// as {"Token":"abc"}.
struct AppBackendService::RegisterDevicePushTokenBody {
    std::string Token;

    static void Describe(JsonFields<RegisterDevicePushTokenBody>& fields) {
        fields("Token", &RegisterDevicePushTokenBody::Token);
    }
};

rx::Observable<std::shared_ptr<UserProfileResponse>> AppBackendService::LoadUserProfile(
    const std::string& overrideToken) {
    // The edit stays empty unless a token is given, and the request then uses the shared headers
    // as they are. With a token, Authorization is set for this call alone, which lets a caller
    // load the profile of a login that is not the service's current one.
    HeaderEdit edit;
    if (!overrideToken.empty()) {
        edit = [authorization = "Bearer " + overrideToken](RequestHeaders& headers) {
            headers.Set("Authorization", authorization);
        };
    }
    return Read<std::shared_ptr<UserProfileResponse>>(GetText(Url("/Profile"), std::move(edit)));
}

rx::Observable<std::shared_ptr<UserProfileResponse>> AppBackendService::UpdateUserProfile(
    const UpdateUserProfileRequest& request) {
    return Read<std::shared_ptr<UserProfileResponse>>(PostText(Url("/Profile"), request));
}

rx::Observable<std::shared_ptr<UserProfileResponse>> AppBackendService::UploadAvatar(const UploadAvatarRequest& request) {
    // Every type other than JPG is sent as PNG. The extension feeds both the file name and the
    // part's type: JPG gives "avatar.jpg" with "image/jpg", the rest "avatar.png" with
    // "image/png". A further image type needs its own case here.
    const std::string extension = request.ImageType == UploadAvatarRequest::ImageTypes::JPG ? "jpg" : "png";
    // "image/jpg", not the registered "image/jpeg": what the backend expects of the part.
    RequestBody form(std::vector<web::MultipartFormSection>{
        web::MultipartFormSection::File("file", request.ImageData, "avatar." + extension, "image/" + extension)});
    // Without the shared JSON content type the request carries the form's own, with its boundary.
    return Read<std::shared_ptr<UserProfileResponse>>(Call(
        [url = Url("/Profile/UploadAvatar"), form = std::move(form), onProgress = request.OnProgress](
            const Api& api, const Api::Headers& headers) { return api.PostRaw(url, headers, form, onProgress); },
        [](RequestHeaders& headers) { headers.Remove("Content-Type"); }));
}

rx::Observable<std::shared_ptr<UserProfileResponse>> AppBackendService::UpdateUserProfileSettings(
    const UserProfileSettingsResponse& settings) {
    // A copy of the record always gets a notifications record of its own; a change that leaves
    // the notification choices absent must not send an empty one in their place.
    auto body = std::make_shared<UserProfileSettingsResponse>(settings);
    // The test reads the caller's record, since the copy has a notifications record in either
    // case. Only the copy is changed.
    if (!settings.Notifications) body->Notifications.reset();
    return Read<std::shared_ptr<UserProfileResponse>>(PostText(Url("/Profile/Settings"), RequestBody(body)));
}

rx::Observable<std::shared_ptr<UserDetailPageResponse>> AppBackendService::LoadUserDetailPageData(const Guid& userId) {
    // Shares the /Profile root with LoadUserProfile, but names a user in the path and reads a
    // different record from the reply.
    return Read<std::shared_ptr<UserDetailPageResponse>>(GetText(Url("/Profile/" + userId.ToString())));
}

rx::Observable<std::vector<UserTeamResponse>> AppBackendService::LoadMyTeams() {
    return Read<std::vector<UserTeamResponse>>(GetText(Url("/Team")));
}

rx::Observable<rx::Unit> AppBackendService::RegisterDevicePushToken(const std::string& token) {
    // The token travels in the body, so it needs no query escaping, unlike the notification ids
    // below.
    return AsUnit(PostText(Url("/Profile/RegisterDevicePushToken"), RegisterDevicePushTokenBody{token}));
}

rx::Observable<rx::Unit> AppBackendService::MarkNotficationsAsRead() {
    // Names no notification: the request has neither an id nor a body, in contrast to the two
    // calls that follow.
    return AsUnit(PostText(Url("/Profile/MarkNotificationsAsRead")));
}

// The id is a plain string and not a Guid, so it may hold characters with a meaning in a query and
// is escaped.
rx::Observable<rx::Unit> AppBackendService::MarkNotificationAsOpened(const std::string& notificationId) {
    return AsUnit(
        PostText(Url("/Profile/MarkNotificationAsOpened?userNotificationId=" + web::EscapeQueryValue(notificationId))));
}

// Read and opened are separate endpoints with the same query. This call sends only the read mark,
// so a caller that wants both must make both calls.
rx::Observable<rx::Unit> AppBackendService::MarkNotificationAsRead(const std::string& notificationId) {
    return AsUnit(
        PostText(Url("/Profile/MarkNotificationAsRead?userNotificationId=" + web::EscapeQueryValue(notificationId))));
}

}  // namespace korvan
