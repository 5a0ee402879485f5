/*
 * Carries a request from set-up to its callbacks on the main thread, while the transfer itself
 * runs on a worker. Sending gathers the set-up into options, starts the transfer and puts the
 * request on a poller that looks at it once a frame. Each look copies the progress and, once there
 * is one, the outcome, then calls the listeners. Three flags mark the way: sent_ closes the
 * set-up, done_ says the outcome is in, delivered_ that completion callbacks have begun. A
 * callback may destroy the request, so no member may be touched after one without checking alive_.
 */
#include "platform/web/WebRequest.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

#include <curl/curl.h>
#include <fmt/format.h>

#include "platform/engine/Log.h"
#include "platform/web/detail/Transfer.h"

namespace korvan::web {
namespace {

constexpr const char* kUserAgent = "Korvan/0.1";

bool IsTokenChar(unsigned char c) {
    if (std::isalnum(c)) return true;
    switch (c) {
        case '!': case '#': case '$': case '%': case '&': case '\'': case '*': case '+':
        case '-': case '.': case '^': case '_': case '`': case '|': case '~':
            return true;
        default:
            return false;
    }
}

// Empty text is no token, and one wrong character is enough to refuse the whole, such as the space
// in "MY GET".
bool IsToken(std::string_view text) {
    if (text.empty()) return false;
    for (unsigned char c : text)
        if (!IsTokenChar(c)) return false;
    return true;
}

// Only http, https and file URLs that curl itself accepts; anything else fails here rather than
// as a transfer error much later.
void CheckUrl(const std::string& url) {
    CURLU* parsed = curl_url();
    if (!parsed) throw std::runtime_error("out of memory parsing a URL");
    CURLUcode code = curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0);
    std::string scheme;
    if (code == CURLUE_OK) {
        char* part = nullptr;
        if (curl_url_get(parsed, CURLUPART_SCHEME, &part, 0) == CURLUE_OK && part) scheme = part;
        curl_free(part);
    }
    // Both throws come after this call, so neither leaks the handle; the scheme has been copied
    // out by then.
    curl_url_cleanup(parsed);
    if (code != CURLUE_OK)
        throw std::invalid_argument(fmt::format("invalid URL '{}': {}", url, curl_url_strerror(code)));
    // Curl's parser can also accept schemes such as ftp, so its approval alone is not enough.
    if (scheme != "http" && scheme != "https" && scheme != "file")
        throw std::invalid_argument(fmt::format("unsupported URL scheme '{}' in '{}'", scheme, url));
}

}  // namespace

namespace detail {

// The requests in flight on one main-thread queue, looked at by one action posted a frame. Main
// thread only.
class Poller : public std::enable_shared_from_this<Poller> {
public:
    explicit Poller(rx::MainThreadQueuePtr queue) : queue_(std::move(queue)) {}

    // The poller of the scheduler's queue, made when no request is in flight there.
    static std::shared_ptr<Poller> For(rx::IFrameScheduler& scheduler) {
        // Weak, so that only the requests in flight keep the poller alive; it goes when the last
        // of them lets go.
        static std::weak_ptr<Poller> current;
        auto queue = scheduler.Queue();
        // A poller on a different queue is not reused, since its looks would be posted there. It
        // lives on for its own requests while the new one becomes current.
        if (auto poller = current.lock(); poller && poller->queue_ == queue) return poller;
        auto poller = std::make_shared<Poller>(std::move(queue));
        current = poller;
        return poller;
    }

    void Add(WebRequest& request) {
        requests_.push_back(&request);
        // One posted action serves all requests, so a second request sent before the next look
        // adds no post.
        if (!posted_) Post();
    }

    void Remove(WebRequest& request) {
        auto found = std::find(requests_.begin(), requests_.end(), &request);
        if (found == requests_.end()) return;
        // While polling, the slot is emptied rather than erased, so that the loop's places hold.
        if (polling_) *found = nullptr;
        else requests_.erase(found);
    }

private:
    void Post() {
        // The action holds the poller weakly: if every request has gone before it runs, it does
        // nothing.
        posted_ = queue_->Post([weak = weak_from_this()] {
            if (auto self = weak.lock()) self->PollAll();
        });
    }

    // Requests sent while this runs are first looked at in the next frame.
    void PollAll() {
        auto self = shared_from_this();  // a callback may let go of the last request
        // Cleared before the loop, so that a request sent from a callback can post the next look
        // itself.
        posted_ = false;
        polling_ = true;
        // The count is fixed here and the loop goes by index, because a callback that sends a
        // request appends to the vector and may move its storage.
        const size_t count = requests_.size();
        for (size_t i = 0; i < count; ++i)
            if (WebRequest* request = requests_[i]) request->Poll();
        polling_ = false;
        // Drops the slots that Remove emptied during the loop. Only then does the size tell
        // whether another look is needed, and posted_ is already set if a callback has sent a
        // request.
        std::erase(requests_, nullptr);
        if (!requests_.empty() && !posted_) Post();
    }

    rx::MainThreadQueuePtr queue_;
    // Not owned: a request takes itself out when it completes or is destroyed, so no pointer here
    // outlives its request.
    std::vector<WebRequest*> requests_;  // in the order sent
    bool posted_ = false, polling_ = false;
};

}  // namespace detail

// --- WebRequestAsyncOperation ---

bool WebRequestAsyncOperation::IsDone() const { return request_.IsDone(); }

float WebRequestAsyncOperation::Progress() const { return request_.DownloadProgress(); }

void WebRequestAsyncOperation::OnCompleted(std::function<void(WebRequest&)> callback) {
    if (!callback) return;
    // Tests delivered_ and not done_: after Abort the outcome is in but the callbacks have yet to
    // run, so a new one still joins the list. One added from within a completion callback runs at
    // once, ahead of those still waiting their turn.
    if (request_.delivered_) {
        callback(request_);
        return;
    }
    request_.callbacks_.push_back(std::move(callback));
}

void WebRequestAsyncOperation::OnProgress(std::function<void(float)> callback) {
    request_.onProgress_ = callback ? std::make_shared<std::function<void(float)>>(std::move(callback)) : nullptr;
}

// --- WebRequest ---

WebRequest::WebRequest(std::string url, std::string method, std::unique_ptr<UploadHandler> upload,
                       std::unique_ptr<DownloadHandler> download)
    : url_(std::move(url)), method_(std::move(method)), upload_(std::move(upload)),
      download_(std::move(download)) {
    // The arguments have already been moved into the members, so the checks read those. A throw
    // here skips the destructor, which is fine because no transfer exists yet.
    CheckUrl(url_);
    if (!IsToken(method_)) throw std::invalid_argument(fmt::format("invalid HTTP method '{}'", method_));
}

WebRequest::~WebRequest() {
    // Null before sending and again once completion is delivered; in between the poller holds a
    // bare pointer to this request, which has to go first.
    if (poller_) poller_->Remove(*this);
    // The worker reads the upload handler's bytes until the transfer has stopped.
    if (transfer_ && !done_) detail::AbortTransfer(transfer_);
}

std::unique_ptr<WebRequest> WebRequest::Get(std::string url) {
    return std::make_unique<WebRequest>(std::move(url), "GET", nullptr, std::make_unique<DownloadHandlerBuffer>());
}

std::unique_ptr<WebRequest> WebRequest::Head(std::string url) {
    return std::make_unique<WebRequest>(std::move(url), "HEAD");
}

std::unique_ptr<WebRequest> WebRequest::Delete(std::string url) {
    return std::make_unique<WebRequest>(std::move(url), "DELETE");
}

std::unique_ptr<WebRequest> WebRequest::PostEmptyForm(std::string url) {
    // SendWebRequest leaves an empty array out as a body, but the handler is still needed to carry
    // the content type.
    auto form = std::make_unique<UploadHandlerRaw>(Bytes{});
    form->SetContentType("application/x-www-form-urlencoded");
    return std::make_unique<WebRequest>(std::move(url), "POST", std::move(form),
                                        std::make_unique<DownloadHandlerBuffer>());
}

std::unique_ptr<WebRequest> WebRequest::PostMultipart(std::string url,
                                                      const std::vector<MultipartFormSection>& sections) {
    auto encoded = EncodeMultipartForm(sections);
    auto body = std::make_unique<UploadHandlerRaw>(std::move(encoded.Body));
    // The content type names the boundary used inside the body, so both must come from the same
    // encoding.
    body->SetContentType(std::move(encoded.ContentType));
    return std::make_unique<WebRequest>(std::move(url), "POST", std::move(body),
                                        std::make_unique<DownloadHandlerBuffer>());
}

void WebRequest::EnsureNotSent(const char* what) const {
    // Nothing resets sent_, so a request can be sent only once, even after it has failed or been
    // aborted.
    if (sent_) throw std::logic_error(fmt::format("{}: the request to '{}' has already been sent", what, url_));
}

void WebRequest::SetRequestHeader(std::string_view name, std::string_view value) {
    EnsureNotSent("SetRequestHeader");
    if (!IsToken(name)) throw std::invalid_argument(fmt::format("invalid header name '{}'", name));
    // The length 3 is given because the NUL would otherwise end the literal. A line break in a
    // value would end the header early and turn the rest into further header lines.
    if (value.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos)
        throw std::invalid_argument(fmt::format("header '{}' has a line break or NUL in its value", name));
    for (auto& [existing, existingValue] : requestHeaders_) {
        if (HeaderNameEquals(existing, name)) {
            // Only the value changes; the name keeps the spelling and place it was first given.
            existingValue = std::string(value);
            return;
        }
    }
    requestHeaders_.emplace_back(std::string(name), std::string(value));
}

std::optional<std::string> WebRequest::GetRequestHeader(std::string_view name) const {
    return FindHeader(requestHeaders_, name);
}

void WebRequest::SetUploadHandler(std::unique_ptr<UploadHandler> handler) {
    EnsureNotSent("SetUploadHandler");
    upload_ = std::move(handler);
}

void WebRequest::SetDownloadHandler(std::unique_ptr<DownloadHandler> handler) {
    EnsureNotSent("SetDownloadHandler");
    download_ = std::move(handler);
}

void WebRequest::SetTimeout(double seconds) {
    EnsureNotSent("SetTimeout");
    // Tested before rounding, since -0.5 would round up to zero and pass as "no limit".
    if (std::isnan(seconds) || seconds < 0)
        throw std::invalid_argument(fmt::format("invalid time-out {} s", seconds));
    double whole = std::ceil(seconds);
    // Converting a double beyond int's range is undefined, so larger values, infinity included,
    // become the largest int.
    timeoutSeconds_ = whole >= std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                               : static_cast<int>(whole);
}

void WebRequest::SetMaxResponseBytes(int64_t bytes) {
    EnsureNotSent("SetMaxResponseBytes");
    if (bytes < 0) throw std::invalid_argument(fmt::format("invalid answer size limit {} bytes", bytes));
    maxResponseBytes_ = bytes;
}

WebRequestAsyncOperation& WebRequest::SendWebRequest() {
    EnsureNotSent("SendWebRequest");
    // Throws without an installed scheduler, before anything has started, so the request stays
    // unsent and can be sent later.
    rx::IFrameScheduler& scheduler = rx::MainThread();

    detail::TransferOptions options;
    options.url = url_;
    options.method = method_;
    options.headers = requestHeaders_;
    options.userAgent = kUserAgent;
    options.timeoutSeconds = timeoutSeconds_;
    if (upload_) {
        options.bodyContentType = upload_->ContentType();
        if (auto* raw = dynamic_cast<UploadHandlerRaw*>(upload_.get())) {
            if (!raw->Data().empty()) {
                options.body = detail::TransferOptions::Body::Memory;
                // A pointer, not a copy: the worker reads the handler's own bytes. They must stay
                // put until the transfer ends, which is why the handler cannot be replaced after
                // sending and the destructor aborts first.
                options.bodyData = &raw->Data();
            }
        } else if (auto* file = dynamic_cast<UploadHandlerFile*>(upload_.get())) {
            options.body = detail::TransferOptions::Body::File;
            options.bodyPath = file->Path();
        }
    }
    if (auto* file = dynamic_cast<DownloadHandlerFile*>(download_.get())) {
        options.sink = detail::TransferOptions::Sink::File;
        options.sinkPath = file->Path();
    } else if (download_) {
        options.sink = detail::TransferOptions::Sink::Memory;
        // The size limit and the decoder are passed on only for answers kept in memory; a file
        // download gets neither.
        options.maxBodyBytes = maxResponseBytes_;
        if (auto* decoded = dynamic_cast<DownloadHandlerDecoded*>(download_.get())) options.decode = decoded->Decoder();
    }

    // The poller is obtained before the transfer starts, and sent_ is set only after that, so a
    // failure in either call leaves the request unsent.
    auto poller = detail::Poller::For(scheduler);
    transfer_ = detail::StartTransfer(std::move(options));
    sent_ = true;
    poller_ = std::move(poller);
    poller_->Add(*this);
    return operation_;
}

void WebRequest::Abort() {
    if (!transfer_ || done_) return;
    detail::AbortTransfer(transfer_);
    // AbortTransfer returns once the transfer has ended, so the outcome is there to take. The
    // request stays on its poller, whose next look delivers the callbacks.
    TakeOutcome();
}

std::span<const uint8_t> WebRequest::Data() const {
    return download_ ? download_->Data() : std::span<const uint8_t>();
}

const std::string& WebRequest::Text() const {
    static const std::string empty;
    return download_ ? download_->Text() : empty;
}

std::string WebRequest::TakeText() {
    if (!download_) return {};
    return std::exchange(download_->data_, std::string());
}

std::optional<std::string> WebRequest::GetResponseHeader(std::string_view name) const {
    return FindHeader(responseHeaders_, name);
}

void WebRequest::Poll() {
    // Already true when Abort took the outcome between two looks; then only the listeners are left
    // to call.
    if (!done_) {
        auto progress = detail::ReadProgress(*transfer_);
        uploadProgress_ = progress.upload;
        downloadProgress_ = progress.download;
        TakeOutcome();
    }
    // Expires together with alive_ when the request is destroyed, which a local copy can still
    // tell afterwards.
    std::weak_ptr<int> alive = alive_;
    if (onProgress_) {
        // Held while it runs: the listener may replace itself or end the request.
        auto listener = onProgress_;
        try {
            (*listener)(downloadProgress_);
        } catch (...) {
            Log::Exception(std::current_exception());
        }
        if (alive.expired()) return;
    }
    // Read again after the listener: if that called Abort, completion is delivered in this same
    // look.
    if (!done_) return;
    // Leaves the poller before the callbacks run, so that it no longer refers to a request they
    // may destroy.
    poller_->Remove(*this);
    poller_.reset();
    DeliverCompletion();
}

void WebRequest::TakeOutcome() {
    auto outcome = detail::TakeOutcome(*transfer_);
    // Empty while the transfer is still running. The outcome is handed out once, and done_ keeps
    // Poll and Abort from asking again.
    if (!outcome) return;
    done_ = true;
    result_ = outcome->result;
    error_ = std::move(outcome->error);
    responseCode_ = outcome->responseCode;
    connected_ = outcome->connected;
    redirectRefused_ = outcome->redirectRefused;
    responseHeaders_ = std::move(outcome->responseHeaders);
    finalUrl_ = std::move(outcome->finalUrl);
    if (download_) download_->data_ = std::move(outcome->body);
    if (auto* decoded = dynamic_cast<DownloadHandlerDecoded*>(download_.get())) decoded->decoded_ = std::move(outcome->decoded);
    // Set by hand because the sampled values may fall short, for example at 0 when no length was
    // announced. After a failure the last sampled values stay.
    if (result_ == WebRequestResult::Success) {
        uploadProgress_ = 1;
        downloadProgress_ = 1;
    }
}

void WebRequest::DeliverCompletion() {
    delivered_ = true;
    // Moved to a local list, so that the callback being run and those after it outlive a request
    // destroyed by one of them.
    auto callbacks = std::move(callbacks_);
    callbacks_.clear();
    std::weak_ptr<int> alive = alive_;
    for (auto& callback : callbacks) {
        try {
            callback(*this);
        } catch (...) {
            Log::Exception(std::current_exception());
        }
        if (alive.expired()) return;  // a callback destroyed the request
    }
}

}  // namespace korvan::web
