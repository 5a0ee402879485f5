#pragma once
// The request pipeline: every backend call of the system turns its URL, headers and body into a
// web request here, waits for it frame by frame and gets the answer text as a stream.
//
//   api.GetRaw(url, headers).Subscribe(...)              // the answer text
//   api.Post<AccountLoginResponse>(url, headers, request) // the answer read as a record
//
// Every operation returns a cold stream: nothing is sent before subscription, and each
// subscription sends its own request and delivers one value and completion, or one error. A failed
// request is mapped by the error handler to a failure kind, then retried:
// - WebRequestErrorException (an HTTP error) up to Retries sends, RetryInterval apart;
// - NoInternetConnectionException up to Retries times as often again, each round starting the
//   HTTP-error count afresh;
// - POST and PATCH are not safe to repeat: they are sent again only when no connection could be
//   made at all, never once the server may have received them (an answer, or a time-out after
//   connecting). GET and DELETE keep both retry stages.
// Other failures (the server's error record, unauthorized, a body that cannot be built, a redirect
// to a refused scheme) reach the subscriber at once. An answer longer than the settings'
// MaxResponseBytes fails as a WebRequestErrorException naming the limit. Typed forms read the answer after the retries; a reading failure is not
// retried.
//
// Headers are read when each request is sent (a shared set may change between calls) and applied
// in their order after the body's own content type. The URI is sent as given: callers build and
// escape it. Disposing a subscription stops the request at once, mid-transfer too.
//
// Main thread only; constructing an Api needs the main-thread scheduler (rx::MainThread()).

#include <functional>
#include <memory>
#include <string>

#include "backend/http/BackendSettings.h"
#include "backend/http/IErrorHandler.h"
#include "backend/http/RequestBody.h"
#include "backend/http/RequestHeaders.h"
#include "core/json/IJsonSerializer.h"
#include "platform/di/Inject.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Operators.h"

namespace korvan {

class Api {
public:
    // May be null: no headers.
    using Headers = std::shared_ptr<const RequestHeaders>;
    // Receives the request's progress (0 to 1) once a frame while it runs, and once when done.
    using ProgressSink = std::function<void(float)>;

    using Inject = di::Inject<IJsonSerializer, IErrorHandler, BackendSettings>;
    Api(std::shared_ptr<IJsonSerializer> jsonSerializer, std::shared_ptr<IErrorHandler> errorHandler,
        std::shared_ptr<BackendSettings> settings);

    rx::Observable<std::string> GetRaw(std::string uri, Headers headers = nullptr, ProgressSink progress = {}) const;
    rx::Observable<std::string> PostRaw(std::string uri, Headers headers = nullptr, RequestBody body = {},
                                        ProgressSink progress = {}) const;
    rx::Observable<std::string> PatchRaw(std::string uri, Headers headers = nullptr, RequestBody body = {},
                                         ProgressSink progress = {}) const;
    rx::Observable<std::string> DeleteRaw(std::string uri, Headers headers = nullptr, ProgressSink progress = {}) const;

    template <class T>
    rx::Observable<T> Get(std::string uri, Headers headers = nullptr, ProgressSink progress = {}) const {
        return Read<T>(GetRaw(std::move(uri), std::move(headers), std::move(progress)));
    }
    template <class T>
    rx::Observable<T> Post(std::string uri, Headers headers = nullptr, RequestBody body = {},
                           ProgressSink progress = {}) const {
        return Read<T>(PostRaw(std::move(uri), std::move(headers), std::move(body), std::move(progress)));
    }
    template <class T>
    rx::Observable<T> Patch(std::string uri, Headers headers = nullptr, RequestBody body = {},
                            ProgressSink progress = {}) const {
        return Read<T>(PatchRaw(std::move(uri), std::move(headers), std::move(body), std::move(progress)));
    }
    template <class T>
    rx::Observable<T> Delete(std::string uri, Headers headers = nullptr, ProgressSink progress = {}) const {
        return Read<T>(DeleteRaw(std::move(uri), std::move(headers), std::move(progress)));
    }

    const std::shared_ptr<IJsonSerializer>& JsonSerializer() const { return jsonSerializer_; }

private:
    struct Call;
    class Run;

    rx::Observable<std::string> Send(std::string method, std::string uri, Headers headers, RequestBody body,
                                     ProgressSink progress) const;

    template <class T>
    rx::Observable<T> Read(rx::Observable<std::string> raw) const {
        return raw.Select([serializer = jsonSerializer_](const std::string& text) {
            return serializer->template Deserialize<T>(text);
        });
    }

    std::shared_ptr<IJsonSerializer> jsonSerializer_;
    std::shared_ptr<IErrorHandler> errorHandler_;
    std::shared_ptr<BackendSettings> settings_;
};

}  // namespace korvan
