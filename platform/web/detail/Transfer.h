#pragma once
// Internal to platform/web: the worker side of a web request. Not for use outside this layer.
//
// StartTransfer() hands a transfer to the process-wide worker thread, which drives every transfer
// through one libcurl multi handle. The worker owns the curl handle, the files and the buffers;
// the request's thread only reads progress, takes the finished outcome, or aborts. A body to decode
// goes from the worker to a few decoder threads, which end its transfer when it is decoded, so that
// the worker meanwhile drives the other transfers.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <optional>
#include <string>

#include "platform/web/HttpHeaders.h"
#include "platform/web/UploadHandler.h"

namespace korvan::web {
enum class WebRequestResult;
}

namespace korvan::web::detail {

struct TransferOptions {
    std::string url, method;
    HeaderList headers;  // in sending order, already checked
    std::string userAgent;
    long timeoutSeconds = 0;  // 0: none

    enum class Body { None, Memory, File } body = Body::None;
    // Memory body: owned by the request's upload handler, which outlives the transfer because the
    // request aborts it (and waits) before letting go of its handlers.
    const Bytes* bodyData = nullptr;
    std::string bodyPath;
    std::string bodyContentType;

    enum class Sink { None, Memory, File } sink = Sink::None;
    std::string sinkPath;
    // Memory sink: the largest successful answer body kept, in bytes; 0: no limit.
    int64_t maxBodyBytes = 0;
    // Memory sink: run on a decoder thread over the body of a success; its result goes to the
    // outcome.
    std::function<std::shared_ptr<void>(std::span<const uint8_t>)> decode;
};

// The most of a failed answer's body that is kept: enough for an error record, never the rest of
// a large or endless body.
inline constexpr size_t kFailedBodyKeptBytes = 64 * 1024;

struct TransferOutcome {
    WebRequestResult result;
    std::string error;
    long responseCode = 0;
    HeaderList responseHeaders;
    std::string body;  // memory sink only; of a failure at most kFailedBodyKeptBytes
    std::string finalUrl;
    bool connected = false;  // a connection to the server was made
    bool redirectRefused = false;  // a redirect led to a scheme that is not followed
    std::shared_ptr<void> decoded;  // what TransferOptions::decode made of a success's body
};

struct TransferProgress {
    float upload = 0, download = 0;
};

class Transfer;

// Thread-safe. The transfer starts on the worker as soon as it wakes.
std::shared_ptr<Transfer> StartTransfer(TransferOptions options);
TransferProgress ReadProgress(const Transfer& transfer);
// The outcome once the transfer has ended; handed out once.
std::optional<TransferOutcome> TakeOutcome(Transfer& transfer);
// Ends the transfer as aborted unless it has already ended, and waits until the worker has let go
// of it (partial file removed). A body being decoded is not waited for: its result is dropped.
// Afterwards TakeOutcome() yields the outcome.
void AbortTransfer(const std::shared_ptr<Transfer>& transfer);

}  // namespace korvan::web::detail
