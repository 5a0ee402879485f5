#include "platform/web/UploadHandler.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <fmt/format.h>

namespace korvan::web {

void UploadHandler::SetContentType(std::string contentType) { contentType_ = std::move(contentType); }

UploadHandlerRaw::UploadHandlerRaw(Bytes data) : data_(std::move(data)) {}

UploadHandlerRaw::UploadHandlerRaw(std::string_view text) : data_(text.begin(), text.end()) {}

UploadHandlerFile::UploadHandlerFile(std::string path) : path_(std::move(path)) {
    // Checked here so that a missing file fails while the request is built, not as a transfer.
    struct stat info {};
    if (::stat(path_.c_str(), &info) != 0)
        throw std::runtime_error(fmt::format("Unable to read file '{}': {}", path_, std::strerror(errno)));
    if (!S_ISREG(info.st_mode))
        throw std::runtime_error(fmt::format("Unable to read file '{}': not a regular file", path_));
}

}  // namespace korvan::web
