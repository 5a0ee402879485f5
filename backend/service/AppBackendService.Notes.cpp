// The notebook and note endpoints. A notebook's password travels in the call's own "Password"
// header, never in the shared set.

#include <optional>

#include "backend/records/SpaceNoteIconResponse.h"
#include "backend/records/SpaceNoteResponse.h"
#include "backend/records/SpaceNotebookResponse.h"
#include "backend/records/UploadSpaceNoteAttachmentRequest.h"
#include "backend/service/AppBackendService.h"
#include "platform/json/JsonRecord.h"
#include "platform/web/UrlEscape.h"

namespace korvan {
namespace {

// Builds the header edit for one call. An empty password gives an empty function, so the call goes
// out without a Password header. Otherwise the lambda keeps its own copy of the text and stays
// valid after the caller's string is gone.
std::function<void(RequestHeaders&)> PasswordHeader(const std::string& password) {
    if (password.empty()) return {};
    return [password](RequestHeaders& headers) { headers.Set("Password", password); };
}

// The text after the last directory separator.
std::string FileNameOf(const std::string& path) {
    // Both kinds of separator count, so "/tmp/a.png" and "C:\tmp\a.png" each give "a.png". A path
    // without a separator is returned whole, and one that ends in a separator gives an empty name.
    const auto slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// The body of the create call, the one request here that carries the password in its JSON and not
// in a header.
struct AppBackendService::CreateSpaceNotebookBody {
    Guid SpaceId;
    std::string Name;
    std::optional<std::string> Password;  // none: a notebook without password, left out of the JSON

    // Pairs each JSON key with its member. The keys are what the server sees, so a member can be
    // renamed freely but a key cannot.
    static void Describe(JsonFields<CreateSpaceNotebookBody>& fields) {
        fields("SpaceId", &CreateSpaceNotebookBody::SpaceId);
        fields("Name", &CreateSpaceNotebookBody::Name);
        fields("Password", &CreateSpaceNotebookBody::Password);
    }
};

rx::Observable<std::vector<SpaceNoteIconResponse>> AppBackendService::LoadSpaceNoteIcons() {
    return Read<std::vector<SpaceNoteIconResponse>>(GetText(Url("/SpaceNote/Icons")));
}

rx::Observable<SpaceNotebookResponse> AppBackendService::CreateSpaceNotebook(const Guid& spaceId,
                                                                             const std::string& name,
                                                                             const std::string& password) {
    // An empty password is turned into an absent one here; passing the string on as it is would
    // put an empty Password into the JSON.
    CreateSpaceNotebookBody body{spaceId, name,
                                 password.empty() ? std::nullopt : std::optional<std::string>(password)};
    return Read<SpaceNotebookResponse>(PostText(Url("/SpaceNote"), body));
}

rx::Observable<SpaceNotebookResponse> AppBackendService::LoadSpaceNotebook(const Guid& spaceId,
                                                                           const Guid& notebookId,
                                                                           const std::string& password) {
    return Read<SpaceNotebookResponse>(
        GetText(Url("/SpaceNote/" + spaceId.ToString() + "/" + notebookId.ToString()), PasswordHeader(password)));
}

rx::Observable<SpaceNotebookResponse> AppBackendService::LoadSpaceNotebookByCode(const Guid& spaceId,
                                                                                 const std::string& code,
                                                                                 const std::string& password) {
    // The code stands where LoadSpaceNotebook puts the notebook's id. Unlike a Guid it is free
    // text, so it is escaped as one segment; a slash inside it would otherwise split the path.
    return Read<SpaceNotebookResponse>(GetText(
        Url("/SpaceNote/" + spaceId.ToString() + "/" + web::EscapePathSegment(code)), PasswordHeader(password)));
}

rx::Observable<SpaceNoteResponse> AppBackendService::CreateSpaceNote(const SpaceNoteResponse& spaceNote,
                                                                     const std::string& password) {
    // The address names the notebook twice, in the path and in the query. Both come from this one
    // string, so they cannot differ.
    const std::string notebook = spaceNote.NotebookId.ToString();
    return Read<SpaceNoteResponse>(
        PostText(Url("/SpaceNote/" + notebook + "/Notes?notebookId=" + notebook), spaceNote, PasswordHeader(password)));
}

rx::Observable<SpaceNoteResponse> AppBackendService::UpdateSpaceNote(const SpaceNoteResponse& spaceNote,
                                                                     const std::string& password) {
    // The address is built from the note's own ids, so the note must already carry the Id the
    // server knows it by. The note is also the body of the request.
    return Read<SpaceNoteResponse>(
        PatchText(Url("/SpaceNote/" + spaceNote.NotebookId.ToString() + "/Notes/" + spaceNote.Id.ToString()),
                  spaceNote, PasswordHeader(password)));
}

rx::Observable<rx::Unit> AppBackendService::DeleteSpaceNote(const SpaceNoteResponse& spaceNote,
                                                            const std::string& password) {
    // Only the two ids and the password are used; the rest of the note is not sent.
    return AsUnit(
        DeleteText(Url("/SpaceNote/" + spaceNote.NotebookId.ToString() + "/Notes/" + spaceNote.Id.ToString()),
                   PasswordHeader(password)));
}

rx::Observable<SpaceNoteResponse> AppBackendService::UploadSpaceNoteAttachment(
    const UploadSpaceNoteAttachmentRequest& request) {
    const auto& note = request.SpaceNote;
    // Just the file name goes into the query, not the local path. It is escaped because a name
    // such as "a&b.png" would otherwise end the parameter at the ampersand.
    const std::string url = Url("/SpaceNote/" + note.NotebookId.ToString() + "/Notes/" + note.Id.ToString() +
                                "/Attachments/Raw?fileName=" + web::EscapeQueryValue(FileNameOf(request.FilePath)));
    // The shared JSON content type goes with the file: the backend reads the type from the name.
    return Read<SpaceNoteResponse>(
        UploadFile(url, request.FilePath, std::nullopt, request.OnProgress, PasswordHeader(request.Password)));
}

}  // namespace korvan
