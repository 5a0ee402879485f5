#pragma once
// A file to attach to a note. Never written as JSON: the upload streams the file.

#include <functional>
#include <string>
#include <utility>

#include "backend/records/SpaceNoteResponse.h"

namespace korvan {

class UploadSpaceNoteAttachmentRequest final {
public:
    UploadSpaceNoteAttachmentRequest() = default;
    UploadSpaceNoteAttachmentRequest(SpaceNoteResponse spaceNote, std::string filePath,
                                     std::function<void(float)> onProgress, std::string password)
        : SpaceNote(std::move(spaceNote)),
          FilePath(std::move(filePath)),
          Password(std::move(password)),
          OnProgress(std::move(onProgress)) {}

    SpaceNoteResponse SpaceNote;
    std::string FilePath;                   // the local file
    std::string Password;                   // the notebook's password
    std::function<void(float)> OnProgress;  // upload progress 0..1; may be empty
};

}  // namespace korvan
