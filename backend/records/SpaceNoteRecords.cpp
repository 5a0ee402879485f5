#include "backend/records/SpaceNoteAttachmentResponse.h"
#include "backend/records/SpaceNoteIconResponse.h"
#include "backend/records/SpaceNoteResponse.h"
#include "backend/records/SpaceNotebookResponse.h"
#include "core/json/LessPrecisionVector3JsonConverter.h"
#include "platform/json/JsonFields.h"

namespace korvan {

void SpaceNotebookResponse::Describe(JsonFields<SpaceNotebookResponse>& fields) {
    fields("notebookId", &SpaceNotebookResponse::Id);
    fields("spaceId", &SpaceNotebookResponse::SpaceId);
    fields("shortCode", &SpaceNotebookResponse::Code);
    fields("name", &SpaceNotebookResponse::Name);
    fields("notes", &SpaceNotebookResponse::Notes);
}

void SpaceNoteResponse::Describe(JsonFields<SpaceNoteResponse>& fields) {
    fields("noteId", &SpaceNoteResponse::Id);
    fields("notebookId", &SpaceNoteResponse::NotebookId);
    fields("spotId", &SpaceNoteResponse::SpotId);
    fields("icon", &SpaceNoteResponse::IconId);
    fields("iconUrl", &SpaceNoteResponse::IconUrl);
    fields("body", &SpaceNoteResponse::Message);
    // Named here as well as bound by type, so that a note keeps its four-decimal form in any
    // serializer.
    fields("position", &SpaceNoteResponse::Position).Converter<LessPrecisionVector3JsonConverter>();
    fields("attachments", &SpaceNoteResponse::Attachments);
}

void SpaceNoteAttachmentResponse::Describe(JsonFields<SpaceNoteAttachmentResponse>& fields) {
    fields("id", &SpaceNoteAttachmentResponse::Id);
    fields("url", &SpaceNoteAttachmentResponse::Url);
}

void SpaceNoteIconResponse::Describe(JsonFields<SpaceNoteIconResponse>& fields) {
    fields("iconId", &SpaceNoteIconResponse::Id);
    fields("url", &SpaceNoteIconResponse::Url);
}

}  // namespace korvan
