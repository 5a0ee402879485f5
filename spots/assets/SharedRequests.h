#pragma once
// One download per URL in a space: the spots of a space that ask for one URL share its request and
// its progress, and later askers get the finished asset at once.

#include <algorithm>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/di/Inject.h"
#include "platform/di/Lifecycle.h"
#include "platform/rx/AsyncSubject.h"
#include "platform/rx/Creation.h"
#include "platform/rx/Operators.h"
#include "spots/assets/ClearCachesController.h"
#include "spots/assets/IAssetDownloader.h"
#include "spots/assets/IClearCacheHandler.h"

namespace korvan {

// How a spot lets go of an asset it received from its space's downloaders.
template <typename TAsset>
class IAssetReleaser {
public:
    virtual ~IAssetReleaser() = default;
    // One receipt of `asset` ends. An asset several spots received is destroyed when the last of
    // them lets it go; one the space did not hand out is destroyed at once. True when destroyed.
    virtual bool ReleaseAsset(const std::shared_ptr<TAsset>& asset) = 0;
};

// One per asset kind and space, in the space's container. Main thread only.
//
// A request lives from the first ask of its URL until the caches are cleared (both notifications)
// or the space goes. A running or failed request is reused: askers during the load share it (and
// its progress), askers after a failure get the same error at once. A finished request is reused
// until `checkIsNull` says its asset is gone (none, destroyed); then the next ask loads again.
//
// Every delivery of an asset to a subscriber counts as one receipt, and receipts outlive the
// requests: ReleaseAsset destroys (with `destroy`) only when the last receipt ends.
template <typename TAsset>
class SharedRequests final : public IAssetReleaser<TAsset>,
                             public IClearCacheHandler,
                             public di::IInitializable,
                             public IDisposable {
public:
    using Value = std::shared_ptr<TAsset>;
    using Progress = std::function<void(float)>;
    using CheckIsNullDelegate = std::function<bool(const Value&)>;
    using DestroyDelegate = std::function<void(TAsset&)>;
    using CreateObservableDelegate = std::function<rx::Observable<Value>(const std::string&, Progress)>;
    using Interfaces = di::Interfaces<IAssetReleaser<TAsset>>;

    // `destroy` may be empty for assets that are simply freed when the last reference goes.
    SharedRequests(CheckIsNullDelegate checkIsNull, DestroyDelegate destroy,
                   std::shared_ptr<ClearCachesController> clearCachesController)
        : checkIsNull_(std::move(checkIsNull)),
          destroy_(std::move(destroy)),
          clearCachesController_(std::move(clearCachesController)) {}
    ~SharedRequests() override { Dispose(); }

    // The shared stream of `uri`, starting the load with `createObservable` only when needed.
    // `progress` (optional) is called at once with the current progress and then with every new
    // value, until the load ends or the asker's subscription does.
    rx::Observable<Value> DownloadAsset(const CreateObservableDelegate& createObservable, const std::string& uri,
                                        Progress progress = {}) {
        std::shared_ptr<Request> request;
        if (auto found = requests_.find(uri); found != requests_.end()) request = found->second;
        if (!request || (request->finished && checkIsNull_(request->asset))) {
            if (request) ReleaseRequest(*request);
            request = StartRequest(createObservable, uri);
            requests_[uri] = request;
        }
        std::shared_ptr<Progress> listener;
        if (progress) {
            listener = std::make_shared<Progress>(std::move(progress));
            if (!request->ended) request->onProgress.push_back(listener);
            (*listener)(request->progress);
        }
        rx::Observable<Value> shared = request->observable;
        return rx::Observable<Value>::Create([shared, listener, weakRequest = std::weak_ptr<Request>(request),
                                              receipts = receipts_](const rx::ObserverPtr<Value>& observer) {
            auto subscription = shared
                                    .Do([receipts](const Value& asset) {
                                        if (asset) ++(*receipts)[asset.get()];
                                    })
                                    .Subscribe(observer);
            return Disposable::Create([subscription, listener, weakRequest] {
                subscription->Dispose();
                if (auto request = weakRequest.lock(); request && listener) RemoveListener(*request, listener);
            });
        });
    }

    bool ReleaseAsset(const Value& asset) override {
        if (!asset) return false;
        auto found = receipts_->find(asset.get());
        if (found != receipts_->end() && --found->second > 0) return false;
        if (found != receipts_->end()) receipts_->erase(found);
        if (!destroy_) return false;
        destroy_(*asset);
        return true;
    }

    void Initialize() override {
        if (clearCachesController_) clearCachesController_->AddHandler(*this);
    }
    void HandleClearCacheAllSpacesLoaded() override { ClearRequests(); }
    void HandleClearCacheAllSpacesRemoved() override { ClearRequests(); }
    void Dispose() override {
        if (clearCachesController_) clearCachesController_->RemoveHandler(*this);
        clearCachesController_.reset();
        ClearRequests();
    }

    // Forgets every request; loads still running deliver to their subscribers but to nobody new.
    void ClearRequests() {
        auto requests = std::move(requests_);
        requests_.clear();
        for (auto& [uri, request] : requests) ReleaseRequest(*request);
    }

private:
    struct Request {
        rx::Observable<Value> observable;
        std::vector<std::shared_ptr<Progress>> onProgress;
        float progress = 0;
        bool finished = false;  // the asset arrived
        bool ended = false;     // the load delivered or failed
        Value asset;
        DisposablePtr load;
    };

    std::shared_ptr<Request> StartRequest(const CreateObservableDelegate& createObservable, const std::string& uri) {
        auto request = std::make_shared<Request>();
        rx::AsyncSubject<Value> running;
        request->observable = running;
        std::weak_ptr<Request> weak = request;
        auto load = createObservable(uri, [weak](float value) {
            auto self = weak.lock();
            if (!self) return;
            self->progress = value;
            const auto listeners = self->onProgress;
            for (const auto& listener : listeners) (*listener)(value);
        });
        // The request takes the outcome before the waiting askers hear it, so one who asks again
        // while being told already finds the finished request.
        request->load = load.Subscribe(
            [weak, running](const Value& asset) {
                if (auto self = weak.lock()) {
                    self->asset = asset;
                    self->finished = true;
                    self->ended = true;
                    self->onProgress.clear();
                    self->observable = rx::Return(asset);
                }
                running.OnNext(asset);
            },
            [weak, running](std::exception_ptr error) {
                if (auto self = weak.lock()) {
                    self->ended = true;
                    self->onProgress.clear();
                    self->observable = rx::Throw<Value>(error);
                }
                running.OnError(error);
            },
            [running] { running.OnCompleted(); });
        return request;
    }

    static void ReleaseRequest(Request& request) {
        request.asset.reset();
        request.observable = rx::Observable<Value>();
        request.onProgress.clear();
    }

    static void RemoveListener(Request& request, const std::shared_ptr<Progress>& listener) {
        auto& listeners = request.onProgress;
        listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
    }

    CheckIsNullDelegate checkIsNull_;
    DestroyDelegate destroy_;
    std::shared_ptr<ClearCachesController> clearCachesController_;
    std::unordered_map<std::string, std::shared_ptr<Request>> requests_;
    std::shared_ptr<std::unordered_map<const TAsset*, int>> receipts_ =
        std::make_shared<std::unordered_map<const TAsset*, int>>();
};

// The space's downloader of a kind: the real one behind the space's shared requests.
template <typename TAsset>
class SharedAssetDownloaderDecorator final : public IAssetDownloader<TAsset> {
public:
    using Interfaces = di::Interfaces<IAssetDownloader<TAsset>>;
    using Inject = di::Inject<SharedRequests<TAsset>, IAssetDownloader<TAsset>>;
    SharedAssetDownloaderDecorator(std::shared_ptr<SharedRequests<TAsset>> sharedRequests,
                                   std::shared_ptr<IAssetDownloader<TAsset>> inner)
        : sharedRequests_(std::move(sharedRequests)), inner_(std::move(inner)) {}

    rx::Observable<std::shared_ptr<TAsset>> DownloadAsset(const std::string& uri,
                                                          std::function<void(float)> progress) override {
        std::weak_ptr<IAssetDownloader<TAsset>> inner = inner_;
        return sharedRequests_->DownloadAsset(
            [inner](const std::string& url, std::function<void(float)> onProgress) {
                auto downloader = inner.lock();
                if (!downloader)
                    return rx::Throw<std::shared_ptr<TAsset>>(std::logic_error("the space's downloader is gone"));
                return downloader->DownloadAsset(url, std::move(onProgress));
            },
            uri, std::move(progress));
    }

private:
    std::shared_ptr<SharedRequests<TAsset>> sharedRequests_;
    std::shared_ptr<IAssetDownloader<TAsset>> inner_;
};

}  // namespace korvan
