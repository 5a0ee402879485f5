#include "backend/http/RequestBody.h"

#include <stdexcept>

#include "platform/json/JsonFields.h"

namespace korvan {

void PostFileUploadBody::Describe(JsonFields<PostFileUploadBody>& fields) {
    fields("FilePath", &PostFileUploadBody::FilePath);
}

RequestBody::RequestBody(std::vector<web::MultipartFormSection> sections)
    : kind_(Kind::Multipart), sections_(std::move(sections)) {}

RequestBody::RequestBody(web::Bytes bytes) : kind_(Kind::Bytes), bytes_(std::move(bytes)) {}

RequestBody::RequestBody(PostFileUploadBody file) {
    if (file.FilePath.empty()) {
        kind_ = Kind::Json;
        json_ = [file = std::move(file)](const IJsonSerializer& serializer) { return serializer.Serialize(file); };
    } else {
        kind_ = Kind::File;
        text_ = std::move(file.FilePath);
    }
}

RequestBody::RequestBody(std::string text) : kind_(Kind::Text), text_(std::move(text)) {}

std::string RequestBody::SerializeJson(const IJsonSerializer& serializer) const {
    if (kind_ != Kind::Json || !json_) throw std::logic_error("SerializeJson: the body is not a JSON value");
    return json_(serializer);
}

}  // namespace korvan
