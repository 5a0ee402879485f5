#pragma once
// The multipart/form-data encoder behind multipart POST requests.

#include <string>
#include <string_view>
#include <vector>

#include "platform/web/UploadHandler.h"

namespace korvan::web {

// One part of a multipart form: a text field, or a file section when it has a file name.
struct MultipartFormSection {
    std::string Name;
    Bytes Data;
    std::string FileName;     // empty for a plain field
    std::string ContentType;  // empty: none for a field, "application/octet-stream" for a file

    static MultipartFormSection Field(std::string name, std::string_view value,
                                      std::string contentType = {});
    static MultipartFormSection File(std::string name, Bytes data, std::string fileName,
                                     std::string contentType = {});
};

// An encoded form: the body and the "Content-Type" value that names its boundary.
struct EncodedMultipartForm {
    Bytes Body;
    std::string Boundary;
    std::string ContentType;  // "multipart/form-data; boundary=<Boundary>"
};

// Encodes `sections` in order under a freshly generated boundary that occurs in none of them.
// Quotes, carriage returns and line feeds in names and file names are percent-escaped so that no
// section can add header lines or parts of its own.
EncodedMultipartForm EncodeMultipartForm(const std::vector<MultipartFormSection>& sections);

}  // namespace korvan::web
