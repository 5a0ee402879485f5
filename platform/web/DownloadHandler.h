#pragma once
// Where a web request puts the answer body: in memory, or in a file.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/web/UploadHandler.h"

namespace korvan::web {

class WebRequest;

// Receiver of the answer body. Owned by its request; main thread only. The body reaches the
// handler when the request is done, never piecemeal while it runs.
class DownloadHandler {
public:
    virtual ~DownloadHandler() = default;

    // The body kept in memory: all of it for a buffer, nothing for a file.
    std::span<const uint8_t> Data() const {
        return {reinterpret_cast<const uint8_t*>(data_.data()), data_.size()};
    }
    // Data() as text, byte for byte.
    const std::string& Text() const { return data_; }

protected:
    DownloadHandler() = default;

private:
    friend class WebRequest;
    std::string data_;
};

// Keeps the body in memory: all of a successful answer (up to the request's answer limit), and of
// a failed one only its start, as much as an error record needs.
class DownloadHandlerBuffer final : public DownloadHandler {};

// Keeps the body in memory as a buffer does and, once a successful answer has arrived whole,
// hands it to `decode` on one of the web layer's decoder threads, so that slow work on it (an
// image to decode) is done by the time the main thread sees the request done. `decode` runs on
// that thread, beside the other transfers and the other requests' decoding (a copy of it may run
// for several requests at once): it must use only the body and what it owns. An exception from it
// fails the request as a data-processing error with its text. A request aborted while its body is
// decoded ends at once as aborted; what the decoding makes of the body is then dropped.
class DownloadHandlerDecoded final : public DownloadHandler {
public:
    using Decode = std::function<std::shared_ptr<void>(std::span<const uint8_t> body)>;

    explicit DownloadHandlerDecoded(Decode decode) : decode_(std::move(decode)) {}

    const Decode& Decoder() const { return decode_; }
    // What `decode` made of the body, once the request has succeeded; else none.
    template <typename T>
    std::shared_ptr<T> Decoded() const {
        return std::static_pointer_cast<T>(decoded_);
    }

private:
    friend class WebRequest;
    Decode decode_;
    std::shared_ptr<void> decoded_;
};

// Writes the body straight into a file, created or truncated when the transfer starts. The folder
// must exist. When the request fails or is aborted the partial file is removed (a path that is not
// a regular file, such as a device, is never removed). A write that fails for lack of space makes
// the request fail with an error text such as "Unable to write data: No space left on device".
class DownloadHandlerFile final : public DownloadHandler {
public:
    explicit DownloadHandlerFile(std::string path) : path_(std::move(path)) {}

    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

}  // namespace korvan::web
