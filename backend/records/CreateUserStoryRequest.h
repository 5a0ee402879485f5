#pragma once
// The first of a user story's two uploads: the story with its thumbnail. The user story endpoint
// puts the values into the URL, a header and the uploaded body; never written as JSON.

#include <functional>
#include <string>
#include <utility>

#include "backend/records/UserStoryPrivacyModes.h"
#include "platform/engine/Guid.h"

namespace korvan {

class CreateUserStoryRequest final {
public:
    CreateUserStoryRequest() = default;
    CreateUserStoryRequest(std::string thumbFilePath, std::string thumbFileContentType, std::string message,
                           const Guid& spaceUuid, UserStoryPrivacyModes privacyMode,
                           std::function<void(float)> onProgress)
        : ThumbnailPath(std::move(thumbFilePath)),
          ThumbnailFileType(std::move(thumbFileContentType)),
          Message(std::move(message)),
          SpaceUuid(spaceUuid),
          PrivacyMode(privacyMode),
          OnProgress(std::move(onProgress)) {}

    std::string ThumbnailPath;      // the thumbnail image file on the device
    std::string ThumbnailFileType;  // its content type, sent as the request's content type
    std::string Message;            // may be empty
    Guid SpaceUuid;                 // the space the story was made in
    UserStoryPrivacyModes PrivacyMode = UserStoryPrivacyModes::Private;
    std::function<void(float)> OnProgress;  // upload progress 0..1; may be empty
};

}  // namespace korvan
