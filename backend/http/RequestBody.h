#pragma once
// The body of a POST or PATCH call: nothing, a multipart form, raw bytes, a local file, text, or a
// value sent as its JSON. JSON is made when the request is built, at each subscription, so a
// value that cannot be serialized fails that stream.

#include <concepts>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/json/IJsonSerializer.h"
#include "platform/web/MultipartForm.h"
#include "platform/web/UploadHandler.h"

namespace korvan {

// Asks for the bytes of a local file to be uploaded. An empty path is not a file: it is sent as
// the JSON of this record, like any other value.
class PostFileUploadBody {
public:
    PostFileUploadBody() = default;
    explicit PostFileUploadBody(std::string filePath) : FilePath(std::move(filePath)) {}

    std::string FilePath;

    static void Describe(JsonFields<PostFileUploadBody>& fields);
};

class RequestBody;

namespace detail {
template <class T>
concept OwnRequestBodyKind = std::is_convertible_v<const T&, std::string_view> || std::same_as<T, web::Bytes> ||
                             std::same_as<T, std::vector<web::MultipartFormSection>> ||
                             std::same_as<T, PostFileUploadBody> || std::same_as<T, RequestBody> ||
                             std::same_as<T, std::nullptr_t>;
}  // namespace detail

class RequestBody {
public:
    enum class Kind {
        None,       // an empty body
        Multipart,  // multipart/form-data with a generated boundary and its own content type
        Bytes,      // raw bytes; an empty array sends no body at all
        File,       // a local file, streamed
        Text,       // the text's UTF-8 bytes, unchanged
        Json,       // the JSON of a value
    };

    RequestBody() = default;
    RequestBody(std::nullptr_t) {}
    RequestBody(std::vector<web::MultipartFormSection> sections);
    RequestBody(web::Bytes bytes);
    RequestBody(PostFileUploadBody file);
    RequestBody(std::string text);
    RequestBody(const char* text) : RequestBody(std::string(text)) {}
    RequestBody(std::string_view text) : RequestBody(std::string(text)) {}
    // Any other value is sent as its JSON; the value is copied into the body.
    template <class T>
        requires(!detail::OwnRequestBodyKind<std::decay_t<T>>)
    RequestBody(const T& value)
        : kind_(Kind::Json), json_([value](const IJsonSerializer& serializer) { return serializer.Serialize(value); }) {}

    Kind GetKind() const { return kind_; }
    const std::vector<web::MultipartFormSection>& Sections() const { return sections_; }
    const web::Bytes& Bytes() const { return bytes_; }
    // The file path, or the text.
    const std::string& Text() const { return text_; }
    // The JSON text of a Json body.
    std::string SerializeJson(const IJsonSerializer& serializer) const;

private:
    Kind kind_ = Kind::None;
    std::vector<web::MultipartFormSection> sections_;
    web::Bytes bytes_;
    std::string text_;
    std::function<std::string(const IJsonSerializer&)> json_;
};

}  // namespace korvan
