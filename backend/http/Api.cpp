/*
 * Sends HTTP requests and hands back the response text as an observable. Send packs the arguments
 * into one immutable Call, and each subscription gets its own Run, which builds a request, polls
 * it once per frame and tells the observer the outcome. A failure first passes through the error
 * handler; the error that comes out of it decides between another attempt and the end. The run
 * lives on the main thread's frames, and disposing the subscription stops it at whatever stage it
 * has reached.
 */
#include "backend/http/Api.h"

#include <algorithm>
#include <stdexcept>

#include "backend/http/NoInternetConnectionException.h"
#include "backend/http/RequestLog.h"
#include "backend/http/WebRequestErrorException.h"
#include "platform/engine/Log.h"
#include "platform/rx/ErrorOperators.h"
#include "platform/rx/Errors.h"
#include "platform/rx/FrameScheduler.h"
#include "platform/rx/TimeOperators.h"
#include "platform/web/WebRequest.h"

namespace korvan {
namespace {

// Empties the member before disposing, so code that runs during Dispose finds nothing left to
// dispose again. The local keeps the object alive meanwhile, which matters when a frame hook or
// timer is disposed from inside its own callback.
void DisposeOf(DisposablePtr& disposable) {
    auto released = std::move(disposable);
    disposable.reset();
    if (released) released->Dispose();
}

}  // namespace

// One call as the operation was asked for; shared by all its subscriptions.
struct Api::Call {
    std::string method;  // "GET", "POST", "PATCH" or "DELETE"
    std::string uri;
    // May be null, which means no extra headers.
    Headers headers;
    RequestBody body;
    ProgressSink progress;
    std::shared_ptr<IJsonSerializer> serializer;
    std::shared_ptr<IErrorHandler> errorHandler;
    std::shared_ptr<BackendSettings> settings;

    // These two may be sent again even if the server has already seen them. POST and PATCH are
    // repeated only when no connection was made, since a second one could apply the same change
    // twice.
    bool Repeatable() const { return method == "GET" || method == "DELETE"; }
};

// One subscription: its requests, one attempt at a time, with the two retry stages.
class Api::Run final : public IDisposable, public std::enable_shared_from_this<Api::Run> {
public:
    Run(std::shared_ptr<const Call> call, rx::ObserverPtr<std::string> observer)
        : call_(std::move(call)), observer_(std::move(observer)) {}

    // Separate from the constructor because Attempt calls shared_from_this, which needs a
    // shared_ptr that already owns the run. The settings are read once per subscription, so a
    // later change does not touch a run under way. Retries below 1 become 1, meaning a single
    // attempt, and a negative interval becomes 0.
    void Start() {
        const auto& requests = call_->settings->Requests();
        retries_ = std::max(1, requests.Retries);
        retryInterval_ = std::max(0.0f, requests.RetryInterval);
        timeout_ = requests.Timeout;
        maxResponseBytes_ = std::max<int64_t>(0, requests.MaxResponseBytes);
        Attempt();
    }

    void Dispose() override {
        // Set first, so that callbacks set off by the steps below return at once. The observer is
        // null afterwards, so code that uses it has to check this flag before.
        stopped_ = true;
        DisposeOf(frameHook_);
        DisposeOf(retryTimer_);
        DisposeOf(mapping_);
        request_.reset();  // aborts a transfer in flight
        observer_.reset();
    }

private:
    void Attempt() {
        if (stopped_) return;
        try {
            request_ = Build();
            request_->SetTimeout(timeout_);
            request_->SetMaxResponseBytes(maxResponseBytes_);
            if (call_->headers) {
                for (const auto& [name, value] : *call_->headers) request_->SetRequestHeader(name, value);
            }
            request_->SendWebRequest();
        } catch (...) {
            request_.reset();
            // A request that cannot be built or sent still goes through the error handler, but
            // with retryable false it is not tried again.
            Fail(std::current_exception(), false, false);
            return;
        }
        Report();
        // The run owns its frame hook, so a strong capture would make the two keep each other
        // alive.
        std::weak_ptr<Run> weak = shared_from_this();
        frameHook_ = rx::MainThread().OnFrame(rx::FramePhase::Update, [weak] {
            if (auto self = weak.lock()) self->Poll();
        });
    }

    // Makes a fresh request for each attempt, with the body taken anew from the shared Call. An
    // exception, for instance from serializing the JSON, ends up in the catch of Attempt.
    std::shared_ptr<web::WebRequest> Build() {
        const Call& call = *call_;
        // Cleared on each build; the GET and DELETE returns below rely on it, since they report
        // download progress.
        reportsUpload_ = false;
        if (call.method == "GET") return web::WebRequest::Get(call.uri);
        // DELETE keeps its answer too: the server's error record is in it.
        if (call.method == "DELETE")
            return std::make_shared<web::WebRequest>(call.uri, "DELETE", nullptr,
                                                     std::make_unique<web::DownloadHandlerBuffer>());

        std::unique_ptr<web::UploadHandler> upload;
        switch (call.body.GetKind()) {
            // No body still sends an empty form, and its progress is that of the download.
            case RequestBody::Kind::None: {
                auto form = std::make_unique<web::UploadHandlerRaw>(web::Bytes{});
                form->SetContentType("application/x-www-form-urlencoded");
                upload = std::move(form);
                break;
            }
            case RequestBody::Kind::Multipart: {
                auto encoded = web::EncodeMultipartForm(call.body.Sections());
                auto form = std::make_unique<web::UploadHandlerRaw>(std::move(encoded.Body));
                // The content type has to come from the encoder, because it names the boundary
                // that separates the parts in the encoded body.
                form->SetContentType(std::move(encoded.ContentType));
                upload = std::move(form);
                break;
            }
            case RequestBody::Kind::Bytes:
                upload = std::make_unique<web::UploadHandlerRaw>(call.body.Bytes());
                reportsUpload_ = true;
                break;
            case RequestBody::Kind::File:
                // For a file body, Text() holds the path handed to the file handler, not the
                // content.
                upload = std::make_unique<web::UploadHandlerFile>(call.body.Text());
                reportsUpload_ = true;
                break;
            case RequestBody::Kind::Text:
                upload = std::make_unique<web::UploadHandlerRaw>(std::string_view(call.body.Text()));
                reportsUpload_ = true;
                break;
            case RequestBody::Kind::Json:
                upload = std::make_unique<web::UploadHandlerRaw>(std::string_view(call.body.SerializeJson(*call.serializer)));
                reportsUpload_ = true;
                break;
        }
        return std::make_shared<web::WebRequest>(call.uri, call.method, std::move(upload),
                                                 std::make_unique<web::DownloadHandlerBuffer>());
    }

    void Report() {
        if (!call_->progress || !request_) return;
        call_->progress(reportsUpload_ ? request_->UploadProgress() : request_->DownloadProgress());
    }

    void Poll() {
        if (stopped_ || !request_) return;
        Report();
        if (!request_->IsDone()) return;
        // The hook goes before the outcome is handled, since a retry installs a new one. Moving
        // the request out also leaves request_ empty, which Fail relies on to tell whether a new
        // attempt has begun.
        DisposeOf(frameHook_);
        auto request = std::move(request_);
        request_.reset();
        if (request->Result() == web::WebRequestResult::Success && request->Error().empty()) {
            std::string text = request->TakeText();
            request.reset();
            auto observer = observer_;  // the observer may dispose this run while it is told
            // Set before the observer is told, so the run counts as finished even if the observer
            // calls back into it.
            stopped_ = true;
            observer->OnNext(text);
            observer->OnCompleted();
            return;
        }
#ifdef LOG_API_RESPONSES
        Log::Error("{}", FormatWebRequestError(call_->method, *request));
#endif
        // Both flags are read before the request moves into the exception below.
        const bool connected = request->Connected();
        // Our own refusal to follow a redirect gives the same outcome every time.
        const bool retryable = !request->RedirectRefused();
        Fail(std::make_exception_ptr(WebRequestErrorException(std::move(request))), connected, retryable);
    }

    // Maps the failure, then retries or passes it on. `connected`: the server may have seen it;
    // `retryable`: sending it again could end otherwise.
    void Fail(std::exception_ptr error, bool connected, bool retryable) {
        std::weak_ptr<Run> weak = shared_from_this();
        rx::Observable<std::string> mapped;
        // The handler may throw instead of returning an observable; the thrown error is then
        // treated as the mapped one.
        try {
            mapped = call_->errorHandler->HandleError(error);
        } catch (...) {
            OnMapped(std::current_exception(), connected, retryable);
            return;
        }
        auto subscription = mapped.Subscribe(
            [weak](const std::string& value) {
                if (auto self = weak.lock()) self->Deliver(value);
            },
            [weak, connected, retryable](std::exception_ptr mappedError) {
                if (auto self = weak.lock()) self->OnMapped(mappedError, connected, retryable);
            },
            [weak] {
                if (auto self = weak.lock()) self->Complete();
            });
        // The handler may answer during Subscribe. By then the run may have stopped, set a retry
        // timer or sent a new request, and storing the finished subscription would leave a stale
        // mapping behind. It is kept only while the answer is still awaited.
        if (!stopped_ && !retryTimer_ && !request_) mapping_ = std::move(subscription);
    }

    // The mapped error decides, so a handler that turns a web error into another type also ends
    // its retries. Both counters include the first attempt: with 3 retries, a GET that keeps
    // failing with web errors is sent 3 times in all.
    void OnMapped(std::exception_ptr error, bool connected, bool retryable) {
        if (stopped_) return;
        DisposeOf(mapping_);
        // A POST that reached the server gives repeatable false here and its error goes straight
        // to the observer; one that never connected may be tried again.
        const bool repeatable = retryable && (call_->Repeatable() || !connected);
        if (repeatable && rx::IsError<WebRequestErrorException>(error) && webAttempts_ < retries_) {
            ++webAttempts_;
            ScheduleAttempt();
            return;
        }
        if (repeatable && rx::IsError<NoInternetConnectionException>(error) && offlineAttempts_ < retries_) {
            ++offlineAttempts_;
            // An offline failure starts the web count afresh, while the offline count is never set
            // back. With 3 retries that bounds a run to 3 x 3 = 9 sends, reached when every third
            // one ends offline.
            webAttempts_ = 1;
            ScheduleAttempt();
            return;
        }
        // The local copy keeps the observer alive if it disposes this run while it is told.
        auto observer = observer_;
        stopped_ = true;
        observer->OnError(error);
    }

    void ScheduleAttempt() {
        std::weak_ptr<Run> weak = shared_from_this();
        // Unscaled: a paused game (time scale 0) must not hold requests back.
        retryTimer_ = rx::Timer(retryInterval_, rx::Clock::Unscaled).Subscribe([weak](int64_t) {
            if (auto self = weak.lock()) {
                // Emptied before the next attempt, because Fail takes a set timer as a sign that a
                // retry is already scheduled.
                DisposeOf(self->retryTimer_);
                self->Attempt();
            }
        });
    }

    // An error handler may answer with a value instead of a failure; it is passed on as the answer.
    void Deliver(const std::string& value) {
        if (stopped_) return;
        auto observer = observer_;
        // Does not end the run; Complete does that when the handler's observable completes.
        observer->OnNext(value);
    }
    void Complete() {
        if (stopped_) return;
        auto observer = observer_;
        stopped_ = true;
        observer->OnCompleted();
    }

    std::shared_ptr<const Call> call_;
    rx::ObserverPtr<std::string> observer_;
    // Set only while an attempt is in flight; empty during the retry wait and while a failure is
    // mapped.
    std::shared_ptr<web::WebRequest> request_;
    bool reportsUpload_ = false;
    DisposablePtr frameHook_, retryTimer_, mapping_;
    int retries_ = 1;
    float retryInterval_ = 0;
    float timeout_ = 0;
    int64_t maxResponseBytes_ = 0;
    // Both counts start at 1 because the first attempt is included.
    int webAttempts_ = 1;
    int offlineAttempts_ = 1;
    bool stopped_ = false;
};

Api::Api(std::shared_ptr<IJsonSerializer> jsonSerializer, std::shared_ptr<IErrorHandler> errorHandler,
         std::shared_ptr<BackendSettings> settings)
    : jsonSerializer_(std::move(jsonSerializer)), errorHandler_(std::move(errorHandler)), settings_(std::move(settings)) {
    // Tests the members, since the parameters have been moved from by now.
    if (!jsonSerializer_ || !errorHandler_ || !settings_)
        throw std::invalid_argument("Api needs a JSON serializer, an error handler and backend settings");
    rx::MainThread();  // requests are stepped by the main thread's frames: fail here without one
}

rx::Observable<std::string> Api::GetRaw(std::string uri, Headers headers, ProgressSink progress) const {
    return Send("GET", std::move(uri), std::move(headers), {}, std::move(progress));
}

rx::Observable<std::string> Api::PostRaw(std::string uri, Headers headers, RequestBody body,
                                         ProgressSink progress) const {
    return Send("POST", std::move(uri), std::move(headers), std::move(body), std::move(progress));
}

rx::Observable<std::string> Api::PatchRaw(std::string uri, Headers headers, RequestBody body,
                                          ProgressSink progress) const {
    return Send("PATCH", std::move(uri), std::move(headers), std::move(body), std::move(progress));
}

rx::Observable<std::string> Api::DeleteRaw(std::string uri, Headers headers, ProgressSink progress) const {
    return Send("DELETE", std::move(uri), std::move(headers), {}, std::move(progress));
}

// Nothing is sent until someone subscribes, and a second subscription sends a second request. The
// Call shares ownership of the serializer, error handler and settings, so the observable still
// works after this Api is gone.
rx::Observable<std::string> Api::Send(std::string method, std::string uri, Headers headers, RequestBody body,
                                      ProgressSink progress) const {
    // The values are matched to the fields of Call by position, so their order must follow the
    // struct.
    auto call = std::make_shared<const Call>(Call{std::move(method), std::move(uri), std::move(headers), std::move(body),
                                                  std::move(progress), jsonSerializer_, errorHandler_, settings_});
    return rx::Observable<std::string>::Create([call](const rx::ObserverPtr<std::string>& observer) -> DisposablePtr {
        auto run = std::make_shared<Run>(call, observer);
        run->Start();
        // The returned subscription is what keeps the run alive: the frame hook, timer and mapping
        // callbacks hold only weak pointers.
        return run;
    });
}

}  // namespace korvan
