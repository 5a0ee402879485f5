#pragma once
// The SDK facade's textures: loading a 2D texture from a URL through the facade's own texture
// cache and downloader, and unloading it again.

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/di/Inject.h"
#include "platform/render/Texture.h"
#include "platform/rx/CancellationToken.h"
#include "spots/assets/IAssetDownloader.h"

namespace korvan {

struct LoadAssetRequest {
    explicit LoadAssetRequest(std::string url) : Url(std::move(url)) {}
    const std::string Url;
};

template <typename TAsset>
struct LoadAssetResult {
    LoadAssetResult(std::string url, std::shared_ptr<TAsset> asset) : Url(std::move(url)), Asset(std::move(asset)) {}
    const std::string Url;
    const std::shared_ptr<TAsset> Asset;
};

// One for the facade, in its private container; made with std::make_shared (a download in flight
// holds it weakly). Main thread only. These textures are apart from the ones spots load, and are
// not counted: unloading destroys a texture whoever shows it.
class SdkTextures final : public std::enable_shared_from_this<SdkTextures> {
public:
    using ResultHandler = std::function<void(const LoadAssetResult<render::Texture2D>&)>;
    using ProgressHandler = std::function<void(float)>;
    using ErrorHandler = std::function<void(std::exception_ptr)>;

    using Inject = di::Inject<IAssetDownloader<render::Texture2D>, IAssetCache<render::Texture2D>>;
    SdkTextures(std::shared_ptr<IAssetDownloader<render::Texture2D>> downloader,
                std::shared_ptr<IAssetCache<render::Texture2D>> cache)
        : downloader_(std::move(downloader)), cache_(std::move(cache)) {}

    // Only http and https URLs are loaded; any other fails at once with std::invalid_argument.
    // A texture the cache holds for the URL and that still exists is delivered at once; otherwise
    // the URL is downloaded once (a failure is reported, not downloaded again) and the texture
    // stored in the cache under it. Each handler may be empty and runs at most once; none runs
    // after `cancellation` is cancelled, and a texture downloaded after that is destroyed.
    void LoadTexture(const LoadAssetRequest& request, ResultHandler resultHandler, ProgressHandler progressHandler,
                     ErrorHandler errorHandler, const CancellationToken& cancellation);

    // A texture delivered here is unloaded by its URL; any other texture that still exists is
    // destroyed. False for none and for a texture already destroyed.
    bool UnloadTexture(const std::shared_ptr<render::Texture2D>& texture);
    // Destroys the texture cached for the URL and removes the entry; true when there was one.
    bool UnloadTexture(const std::string& textureUrl);

private:
    struct Load;
    void Deliver(const std::shared_ptr<Load>& load, const std::shared_ptr<render::Texture2D>& texture, bool downloaded);

    std::shared_ptr<IAssetDownloader<render::Texture2D>> downloader_;
    std::shared_ptr<IAssetCache<render::Texture2D>> cache_;
    // Each delivered texture's URL; the weak pointer tells a live texture from one freed at the
    // same address.
    std::unordered_map<const render::Texture2D*, std::pair<std::weak_ptr<render::Texture2D>, std::string>> textureUrlMap_;
};

}  // namespace korvan
