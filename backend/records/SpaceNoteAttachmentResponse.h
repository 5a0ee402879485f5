#pragma once
// A file attached to a space note. URLs are taken as they come.

#include <string>

#include "platform/engine/Guid.h"
#include "platform/json/JsonRecord.h"

namespace korvan {

class SpaceNoteAttachmentResponse final {
public:
    Guid Id;
    std::string Url;

    // True until the file was uploaded (the backend gives it an id then).
    bool IsNew() const { return Id.IsEmpty(); }

    static void Describe(JsonFields<SpaceNoteAttachmentResponse>& fields);
};

}  // namespace korvan
