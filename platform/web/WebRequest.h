#pragma once
// The engine's web request: one HTTP(S) or file:// transfer with its body, answer and progress.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rx/FrameScheduler.h"
#include "platform/web/DownloadHandler.h"
#include "platform/web/HttpHeaders.h"
#include "platform/web/MultipartForm.h"
#include "platform/web/UploadHandler.h"

namespace korvan::web {

namespace detail {
class Transfer;
class Poller;
}

enum class WebRequestResult {
    InProgress,
    Success,
    ConnectionError,      // no complete answer: refused, unreachable, timed out, dropped, aborted
    ProtocolError,        // an answer outside 2xx (or too many redirects); its status is kept
    DataProcessingError,  // the answer could not be stored, or the body could not be read
};

class WebRequest;

// The sent side of a request: completion and progress as the main thread sees them.
// Belongs to its request and lives as long as it.
class WebRequestAsyncOperation {
public:
    bool IsDone() const;
    float Progress() const;  // the download progress
    WebRequest& Request() const { return request_; }

    // Runs `callback` on the main thread in the frame that first sees the request done, in the
    // order added; at once when that has already happened. A request destroyed before then runs
    // none. An exception from a callback is logged and the others still run.
    void OnCompleted(std::function<void(WebRequest&)> callback);
    // Runs `callback` with the download progress in every frame that looks at the request, from
    // the frame after sending up to and including the one that first sees it done (before the
    // completion callbacks). One callback; a later call replaces it, an empty one removes it.
    void OnProgress(std::function<void(float)> callback);

private:
    friend class WebRequest;
    explicit WebRequestAsyncOperation(WebRequest& request) : request_(request) {}
    WebRequest& request_;
};

// One web request. Main thread only; set it up, send it once, read the outcome when done.
//
// Transfers run on a shared worker thread that drives one libcurl multi handle. The main thread
// sees their state once a frame: from the frame after SendWebRequest(), one poll a frame posted
// through rx::MainThread() looks at every request in flight, in the order sent; it copies each one's
// progress and, once its transfer has ended, the outcome, and fires its completion callbacks.
// Between two frames everything read here stays the same. A scheduler that is not stepped never
// sees a request finish.
//
// Destroying a request in flight aborts it; the request must not outlive the main-thread
// scheduler it was sent on. Redirects are followed (at most 32, to http and https only); TLS peers
// are checked against the system's CA store. Without a "User-Agent" header the engine's own is
// sent; setting that header overrides it.
class WebRequest {
public:
    // A request of `method` (sent as given, e.g. "GET", "PUT", "PROPFIND"). Fails with
    // std::invalid_argument for a URL that is not http, https or file, or a method that is not an
    // HTTP token. Without handlers it sends no body and drops the answer body.
    WebRequest(std::string url, std::string method, std::unique_ptr<UploadHandler> upload = nullptr,
               std::unique_ptr<DownloadHandler> download = nullptr);
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    // GET into memory.
    static std::unique_ptr<WebRequest> Get(std::string url);
    // HEAD: headers only.
    static std::unique_ptr<WebRequest> Head(std::string url);
    // DELETE without a download handler: its text is always "".
    static std::unique_ptr<WebRequest> Delete(std::string url);
    // POST of an empty form: no body, "application/x-www-form-urlencoded", answer into memory.
    static std::unique_ptr<WebRequest> PostEmptyForm(std::string url);
    // POST of a multipart form with a generated boundary and its "Content-Type"; answer into memory.
    static std::unique_ptr<WebRequest> PostMultipart(std::string url,
                                                     const std::vector<MultipartFormSection>& sections);

    const std::string& Url() const { return url_; }
    const std::string& Method() const { return method_; }

    // Set-up; each fails with std::logic_error once the request has been sent.
    // Headers go out in the order first set; setting a name again (any letter case) replaces its
    // value in place. A name that is not an HTTP token, or a value holding a carriage return, line
    // feed or NUL, fails with std::invalid_argument. A "Content-Type" set here wins over the upload
    // handler's.
    void SetRequestHeader(std::string_view name, std::string_view value);
    std::optional<std::string> GetRequestHeader(std::string_view name) const;
    const HeaderList& RequestHeaders() const { return requestHeaders_; }
    void SetUploadHandler(std::unique_ptr<UploadHandler> handler);
    UploadHandler* GetUploadHandler() const { return upload_.get(); }
    void SetDownloadHandler(std::unique_ptr<DownloadHandler> handler);
    DownloadHandler* GetDownloadHandler() const { return download_.get(); }
    // Time limit of the whole request in whole seconds: the smallest whole number not below
    // `seconds` (0.5 -> 1, 2.1 -> 3). 0, the default, means none; negative or NaN fails with
    // std::invalid_argument.
    void SetTimeout(double seconds);
    int Timeout() const { return timeoutSeconds_; }
    // The largest answer body kept in memory, in bytes; 0, the default, means none. A longer
    // successful answer (announced or as it arrives) stops the transfer at once and the request
    // fails as a data-processing error naming the limit, keeping no body. File downloads are
    // written as they arrive and are not limited. Negative fails with std::invalid_argument.
    void SetMaxResponseBytes(int64_t bytes);
    int64_t MaxResponseBytes() const { return maxResponseBytes_; }

    // Starts the transfer. Fails with std::logic_error when already sent or when no main-thread
    // scheduler is installed.
    WebRequestAsyncOperation& SendWebRequest();
    // Stops the transfer at once: the request is done as a connection error "Request aborted"
    // (unless it had already ended), a partial download file is gone when this returns, and the
    // completion callbacks run in the next frame. Does nothing before sending or after done.
    void Abort();

    // Outcome, valid once IsDone().
    bool IsDone() const { return done_; }
    WebRequestResult Result() const { return result_; }
    const std::string& Error() const { return error_; }  // empty on success
    // The final answer's status; 0 without a complete answer (connection errors) and for file://.
    long ResponseCode() const { return responseCode_; }
    // Whether the request failed because an answer redirected it to a scheme that is not followed
    // (anything but http and https): a protocol error with the redirect's status and an error
    // text such as "Redirect to a refused scheme file". Sending it again cannot help.
    bool RedirectRefused() const { return redirectRefused_; }
    // Whether a connection to the server was made, so that the server may have received the
    // request, or part of it. False when none could be made: refused, host not found, timed out
    // or aborted while connecting, or failed before sending.
    bool Connected() const { return connected_; }
    // Headers of the final answer in arrival order (those of redirects are dropped).
    const HeaderList& ResponseHeaders() const { return responseHeaders_; }
    std::optional<std::string> GetResponseHeader(std::string_view name) const;
    // The address the request ended at after redirects; Url() until known.
    const std::string& FinalUrl() const { return finalUrl_.empty() ? url_ : finalUrl_; }
    // The download handler's bytes and text; empty without a download handler.
    std::span<const uint8_t> Data() const;
    const std::string& Text() const;
    // Moves the text out, for a caller that keeps it: Text() and Data() are empty afterwards.
    std::string TakeText();

    // 0..1, sampled once a frame. Upload: bytes sent over the body length. Download: bytes
    // received over the announced length (0 while the length is unknown). Both are 1 after success.
    float UploadProgress() const { return uploadProgress_; }
    float DownloadProgress() const { return downloadProgress_; }

private:
    void EnsureNotSent(const char* what) const;
    void Poll();
    void TakeOutcome();
    void DeliverCompletion();

    std::string url_, method_;
    HeaderList requestHeaders_;
    std::unique_ptr<UploadHandler> upload_;
    std::unique_ptr<DownloadHandler> download_;
    int timeoutSeconds_ = 0;
    int64_t maxResponseBytes_ = 0;

    WebRequestAsyncOperation operation_{*this};
    std::shared_ptr<detail::Transfer> transfer_;
    std::shared_ptr<detail::Poller> poller_;  // while in flight
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // tells a callback's caller the request went
    std::vector<std::function<void(WebRequest&)>> callbacks_;
    std::shared_ptr<std::function<void(float)>> onProgress_;
    bool sent_ = false, done_ = false, delivered_ = false;

    WebRequestResult result_ = WebRequestResult::InProgress;
    std::string error_;
    long responseCode_ = 0;
    bool connected_ = false;
    bool redirectRefused_ = false;
    HeaderList responseHeaders_;
    std::string finalUrl_;
    float uploadProgress_ = 0, downloadProgress_ = 0;

    friend class WebRequestAsyncOperation;
    friend class detail::Poller;
};

}  // namespace korvan::web
