#pragma once
// A notebook of notes that belongs to one space and may be protected by a password.

#include <string>
#include <vector>

#include "backend/records/SpaceNoteResponse.h"
#include "platform/engine/Guid.h"
#include "platform/json/JsonRecord.h"

namespace korvan {

class SpaceNotebookResponse final {
public:
    Guid Id;
    Guid SpaceId;
    std::string Code;  // the short code under which other users open it
    std::string Name;
    std::vector<SpaceNoteResponse> Notes;
    // The password the user opened the notebook with, kept to send with later calls. Never read
    // from or written to JSON.
    std::string Password;

    static void Describe(JsonFields<SpaceNotebookResponse>& fields);
};

}  // namespace korvan
