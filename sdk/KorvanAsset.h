#pragma once
// Handles of assets the host application loads through the SDK facade, with events.

#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/Event.h"
#include "platform/render/Texture.h"
#include "platform/rx/CancellationToken.h"

namespace korvan {

// A handle of one asset of type T from a URL. Main thread only.
template <typename TAsset>
class KorvanAsset {
public:
    struct LoadProgressEventArgs {
        float Progress = 0;
    };

    virtual ~KorvanAsset() = default;

    const std::string& Url() const { return url_; }
    const std::shared_ptr<TAsset>& Asset() const { return asset_; }
    bool IsLoading() const { return isLoading_; }
    bool IsLoaded() const { return asset_ != nullptr; }
    operator std::shared_ptr<TAsset>() const { return asset_; }

    // Raised with Asset() when a load has completed.
    engine::IEvent<std::shared_ptr<TAsset>>& OnLoadComplete() { return onLoadComplete_; }
    engine::IEvent<LoadProgressEventArgs>& OnLoadProgress() { return onLoadProgress_; }
    engine::IEvent<std::exception_ptr>& OnLoadFailed() { return onLoadFailed_; }
    engine::IEvent<>& OnUnloaded() { return onUnloaded_; }

    virtual void Load() = 0;
    virtual bool Unload() = 0;

protected:
    explicit KorvanAsset(std::string url) : url_(std::move(url)) {}

    void SetAsset(std::shared_ptr<TAsset> asset) { asset_ = std::move(asset); }
    void SetIsLoading(bool loading) { isLoading_ = loading; }

    void RaiseLoadedEvent() { onLoadComplete_.Invoke(asset_); }
    void RaiseProgressEvent(float progress) { onLoadProgress_.Invoke(LoadProgressEventArgs{progress}); }
    void RaiseLoadFailedEvent(std::exception_ptr error) { onLoadFailed_.Invoke(error); }
    void RaiseUnloadEvent() { onUnloaded_.Invoke(); }

private:
    std::string url_;
    std::shared_ptr<TAsset> asset_;
    bool isLoading_ = false;
    engine::Event<std::shared_ptr<TAsset>> onLoadComplete_;
    engine::Event<LoadProgressEventArgs> onLoadProgress_;
    engine::Event<std::exception_ptr> onLoadFailed_;
    engine::Event<> onUnloaded_;
};

// A 2D texture loaded through KorvanSDK::LoadTexture. Made with std::make_shared: a load in
// progress holds the handle only weakly, so dropping the handle ends its callbacks.
class KorvanTexture2D final : public KorvanAsset<render::Texture2D>,
                              public std::enable_shared_from_this<KorvanTexture2D> {
public:
    explicit KorvanTexture2D(std::string url) : KorvanAsset(std::move(url)) {}

    // Does nothing while loading. Otherwise loads (again), normally from the facade's cache, and
    // replaces Asset() when the load completes.
    void Load() override;
    // Stops a load in progress (it calls back nothing), unloads Asset() through the facade and
    // raises OnUnloaded; false, with nothing raised, when the facade unloaded nothing.
    bool Unload() override;

private:
    std::optional<CancellationTokenSource> cancellationTokenSource_;
};

}  // namespace korvan
