#pragma once
// The card of a user story: a photo or a video that a user made in a space.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "backend/records/FeedCardResponse.h"
#include "backend/records/UserProfileResponse.h"
#include "backend/records/UserStoryPrivacyModes.h"

namespace korvan {

class UserStoryCardResponse final : public FeedCardResponse {
public:
    static constexpr std::int32_t CONTENT_TYPE = 4;

    UserStoryCardResponse() = default;
    explicit UserStoryCardResponse(const Guid& uuid) : FeedCardResponse(uuid) {}

    Guid SpaceUuid;  // the space the story was made in
    std::string Message;
    std::string ShareUrl;
    std::int32_t ViewsCount = 0;
    std::int32_t LikesCount = 0;
    bool IsLiked = false;
    std::string ThumbnailUrl;
    std::string PhotoUrl;     // for a photo story
    std::string VideoUrl;     // for a video story
    std::string PublishDate;  // as the backend writes it
    std::optional<UserStoryPrivacyModes> PrivacyMode;
    std::shared_ptr<UserProfileResponse> User;  // the author
    bool SpaceHasRestrictedContent = false;

    const JsonContract& DynamicJsonContract() const override;
    static void Describe(JsonFields<UserStoryCardResponse>& fields);
};

}  // namespace korvan
