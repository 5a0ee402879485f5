#pragma once
// Request bodies of a web request: raw bytes or text held in memory, or a file streamed from disk.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korvan::web {

using Bytes = std::vector<uint8_t>;

// What a request sends as its body. Owned by the request it is given to; main thread only.
// The content type is sent as "Content-Type" unless the request's own headers set one.
class UploadHandler {
public:
    virtual ~UploadHandler() = default;

    const std::string& ContentType() const { return contentType_; }
    void SetContentType(std::string contentType);

protected:
    UploadHandler() = default;

private:
    std::string contentType_;
};

// A body held in memory. An empty array means the request has no body at all.
class UploadHandlerRaw final : public UploadHandler {
public:
    explicit UploadHandlerRaw(Bytes data);
    // The text's bytes as they are (UTF-8, no byte-order mark added).
    explicit UploadHandlerRaw(std::string_view text);

    const Bytes& Data() const { return data_; }

private:
    Bytes data_;
};

// A body streamed from a local file while the request runs, with its length sent up front.
class UploadHandlerFile final : public UploadHandler {
public:
    // Fails with std::runtime_error when `path` cannot be opened for reading or is not a file.
    explicit UploadHandlerFile(std::string path);

    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

}  // namespace korvan::web
