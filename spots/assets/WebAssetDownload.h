#pragma once
// The routine under every web downloader: one request per subscription, told by the request when
// it is done.

#include <exception>
#include <functional>
#include <memory>

#include "backend/http/NoInternetConnectionException.h"
#include "backend/http/WebRequestErrorException.h"
#include "core/reactive/SingleTaskSubject.h"
#include "platform/engine/Application.h"
#include "platform/rx/SerialDisposable.h"
#include "platform/web/WebRequest.h"

namespace korvan::detail {

// Each subscription sends a request made by `makeRequest` and, every frame until it is done,
// reports its download progress to `progress` (which may be empty), then once more at the end.
// A failed request fails with NoInternetConnectionException when the device reports no network,
// else with a WebRequestErrorException of the request. A successful one delivers what
// `buildResult` makes of it and completes; an exception there fails the stream. Leaving before
// the end destroys the request, which aborts it (a download file's partial content goes with it).
// Main thread only; needs the main-thread scheduler.
template <typename TAsset>
rx::Observable<std::shared_ptr<TAsset>> WebAssetDownload(
    std::function<std::unique_ptr<web::WebRequest>()> makeRequest,
    std::function<std::shared_ptr<TAsset>(web::WebRequest&)> buildResult, std::function<void(float)> progress) {
    using Value = std::shared_ptr<TAsset>;
    return rx::Observable<Value>::Create([makeRequest, buildResult, progress](const rx::ObserverPtr<Value>& observer) {
        // Held by the subscription; the completion callback takes the request out when it runs.
        auto running = std::make_shared<std::unique_ptr<web::WebRequest>>();
        try {
            *running = makeRequest();
            auto& operation = (*running)->SendWebRequest();
            if (progress) operation.OnProgress(progress);
            operation.OnCompleted([weak = std::weak_ptr(running), observer, buildResult](web::WebRequest&) {
                auto self = weak.lock();
                if (!self || !*self) return;
                // Ends with this callback; the request is done, so that aborts nothing.
                std::shared_ptr<web::WebRequest> request = std::move(*self);
                const bool failed = !request->Error().empty() || request->Result() != web::WebRequestResult::Success;
                if (failed) {
                    if (engine::Application::InternetReachability() == engine::NetworkReachability::NotReachable)
                        observer->OnError(std::make_exception_ptr(NoInternetConnectionException()));
                    else
                        observer->OnError(std::make_exception_ptr(WebRequestErrorException(request)));
                    return;
                }
                Value result;
                try {
                    result = buildResult(*request);
                } catch (...) {
                    observer->OnError(std::current_exception());
                    return;
                }
                observer->OnNext(result);
                observer->OnCompleted();
            });
        } catch (...) {
            running->reset();
            observer->OnError(std::current_exception());
            return Disposable::Empty();
        }
        return Disposable::Create([running] { running->reset(); });
    });
}

// Starts `routine` at once and hands out its one outcome through a SingleTaskSubject: a result
// nobody is subscribed to when it arrives goes to `disposeUnclaimed`; when the last subscriber
// leaves before the end, the routine is stopped.
template <typename TAsset>
rx::Observable<std::shared_ptr<TAsset>> StartCancellable(rx::Observable<std::shared_ptr<TAsset>> routine,
                                                          std::function<void(const std::shared_ptr<TAsset>&)> disposeUnclaimed) {
    auto running = std::make_shared<SerialDisposable>();
    SingleTaskSubject<std::shared_ptr<TAsset>> subject(
        [disposeUnclaimed](const std::shared_ptr<TAsset>& asset) {
            if (asset && disposeUnclaimed) disposeUnclaimed(asset);
        },
        [running] { running->Dispose(); });
    running->Set(routine.Subscribe(subject.AsObserver()));
    return subject;
}

}  // namespace korvan::detail
