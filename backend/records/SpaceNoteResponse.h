#pragma once
// A note placed at a point of a space: a message with an icon and attachments. Read from the
// notebook endpoints and written as the body of the note create and update calls. The notes
// feature edits copies (a copy owns copies of the attachments) and sends them.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "backend/records/SpaceNoteAttachmentResponse.h"
#include "platform/engine/Guid.h"
#include "platform/engine/Math.h"
#include "platform/json/JsonRecord.h"

namespace korvan {

class SpaceNoteResponse final {
public:
    Guid Id;  // empty until the backend created the note
    Guid NotebookId;
    std::optional<Guid> SpotId;  // the spot the note is attached to, if any
    std::int32_t IconId = -1;    // an icon of the icon list; -1 for none
    std::string IconUrl;
    std::string Message;
    Vector3 Position{0.0f};  // in the space's frame, written with four decimals
    std::vector<SpaceNoteAttachmentResponse> Attachments;

    static void Describe(JsonFields<SpaceNoteResponse>& fields);
};

}  // namespace korvan
