// The user story endpoints: the two uploads that make a story, its likes, visits and shares,
// loading and deleting one, and the story feeds.

#include <stdexcept>

#include "backend/records/CreateUserStoryRequest.h"
#include "backend/records/LoadFeedCardsPageResponse.h"
#include "backend/records/UpdateUserStoryRequest.h"
#include "backend/records/UserStoryCardResponse.h"
#include "backend/service/AppBackendService.h"
#include "platform/rx/Creation.h"
#include "platform/web/UrlEscape.h"

namespace korvan {
namespace {

std::string PageQuery(int page) { return "?PageNr=" + std::to_string(page); }

}  // namespace

rx::Observable<std::shared_ptr<UserStoryCardResponse>> AppBackendService::UserStoryCreate(
    const CreateUserStoryRequest& request) {
    const std::string url = Url("/UserStory/UsingRequestBody?spaceId=" + request.SpaceUuid.ToString() +
                                "&message=" + web::EscapeQueryValue(request.Message) +
                                "&privacyMode=" + std::to_string(static_cast<std::int32_t>(request.PrivacyMode)));
    return Read<std::shared_ptr<UserStoryCardResponse>>(
        UploadFile(url, request.ThumbnailPath, request.ThumbnailFileType, request.OnProgress));
}

rx::Observable<std::shared_ptr<UserStoryCardResponse>> AppBackendService::UserStoryAddContent(
    const UpdateUserStoryRequest& request) {
    const std::string url = Url("/UserStory/" + request.UserStoryUuid.ToString() + "/AddContentUsingRequestBody");
    return Read<std::shared_ptr<UserStoryCardResponse>>(
        UploadFile(url, request.FilePath, request.FileContentType, request.OnProgress));
}

rx::Observable<std::string> AppBackendService::UploadFile(std::string url, const std::string& filePath,
                                                          std::optional<std::string> contentType,
                                                          std::function<void(float)> onProgress,
                                                          HeaderEdit edit) {
    // An empty path would make the pipeline send the JSON of its file record instead of a file.
    if (filePath.empty()) {
        return rx::Throw<std::string>(std::invalid_argument("the file to upload has no path"));
    }
    if (contentType) {
        edit = [type = std::move(*contentType), edit = std::move(edit)](RequestHeaders& headers) {
            if (edit) edit(headers);
            headers.Set("Content-Type", type);
        };
    }
    return Call([url = std::move(url), body = RequestBody(PostFileUploadBody(filePath)),
                 onProgress = std::move(onProgress)](const Api& api, const Api::Headers& headers) {
        return api.PostRaw(url, headers, body, onProgress);
    },
                std::move(edit));
}

rx::Observable<rx::Unit> AppBackendService::DeleteUserStory(const Guid& uuid) {
    return AsUnit(DeleteText(Url("/UserStory/" + uuid.ToString())));
}

rx::Observable<std::shared_ptr<UserStoryCardResponse>> AppBackendService::LoadUserStory(const Guid& uuid) {
    return Read<std::shared_ptr<FeedCardResponse>>(GetText(Url("/UserStory/" + uuid.ToString())))
        .Select([](const std::shared_ptr<FeedCardResponse>& card) {
            return std::dynamic_pointer_cast<UserStoryCardResponse>(card);
        });
}

rx::Observable<rx::Unit> AppBackendService::AddUserStoryLike(const Guid& uuid) {
    return AsUnit(PostText(Url("/UserStory/" + uuid.ToString() + "/Like")));
}

rx::Observable<rx::Unit> AppBackendService::RemoveUserStoryLike(const Guid& uuid) {
    return AsUnit(DeleteText(Url("/UserStory/" + uuid.ToString() + "/Like")));
}

rx::Observable<rx::Unit> AppBackendService::AddUserStoryVisit(const Guid& uuid) {
    return AsUnit(PostText(Url("/UserStory/" + uuid.ToString() + "/Visit")));
}

rx::Observable<rx::Unit> AppBackendService::AddUserStoryShared(const Guid& uuid) {
    return AsUnit(PostText(Url("/UserStory/" + uuid.ToString() + "/Shared")));
}

rx::Observable<std::shared_ptr<LoadFeedCardsPageResponse>> AppBackendService::LoadMyUserStories(int page) {
    return Read<std::shared_ptr<LoadFeedCardsPageResponse>>(GetText(Url("/Feed/My/UserStories" + PageQuery(page))));
}

rx::Observable<std::shared_ptr<LoadFeedCardsPageResponse>> AppBackendService::LoadSpaceUserStories(
    const Guid& spaceId, int page) {
    return Read<std::shared_ptr<LoadFeedCardsPageResponse>>(
        GetText(Url("/Feed/" + spaceId.ToString() + "/SpaceUserStories" + PageQuery(page))));
}

rx::Observable<std::shared_ptr<LoadFeedCardsPageResponse>> AppBackendService::LoadUserUserStories(const Guid& userId,
                                                                                                  int page) {
    return Read<std::shared_ptr<LoadFeedCardsPageResponse>>(
        GetText(Url("/Feed/" + userId.ToString() + "/UserStories" + PageQuery(page))));
}

rx::Observable<std::shared_ptr<LoadFeedCardsPageResponse>> AppBackendService::LoadUserSubscribedCreators(
    const Guid& userId, int page) {
    return Read<std::shared_ptr<LoadFeedCardsPageResponse>>(
        GetText(Url("/Feed/" + userId.ToString() + "/SubscribedCompanies" + PageQuery(page))));
}

}  // namespace korvan
