#pragma once
// The second of a user story's two uploads: the photo or video of a created story. Never written
// as JSON.

#include <functional>
#include <string>
#include <utility>

#include "platform/engine/Guid.h"

namespace korvan {

class UpdateUserStoryRequest final {
public:
    UpdateUserStoryRequest() = default;
    UpdateUserStoryRequest(const Guid& userStoryUuid, std::string filePath, std::string fileContentType,
                           std::function<void(float)> onProgress)
        : UserStoryUuid(userStoryUuid),
          FilePath(std::move(filePath)),
          FileContentType(std::move(fileContentType)),
          OnProgress(std::move(onProgress)) {}

    Guid UserStoryUuid;  // as the create call returned it
    std::string FilePath;
    std::string FileContentType;
    std::function<void(float)> OnProgress;  // upload progress 0..1; may be empty
};

}  // namespace korvan
