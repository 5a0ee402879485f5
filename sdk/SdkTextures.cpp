/*
 * Loads textures by URL, first from the cache and then through the downloader, and destroys them
 * on request. Each request has a shared Load record that the cancellation callback, the progress
 * callback and the download handlers consult. Cached and downloaded textures both go through
 * Deliver, which ends the record before calling a handler. Cancelling only sets a flag: the
 * download runs on and its texture is destroyed on arrival.
 */
#include "sdk/SdkTextures.h"

#include <stdexcept>

#include "platform/rx/ErrorOperators.h"
#include "platform/rx/Operators.h"
#include "spots/assets/AssetDownloaderUtils.h"

namespace korvan {

struct SdkTextures::Load {
    std::string url;
    ResultHandler resultHandler;
    ProgressHandler progressHandler;
    ErrorHandler errorHandler;
    bool cancelled = false;
    bool ended = false;
    DisposablePtr registration;
    DisposablePtr download;

    // Marks the request finished before releasing anything, so a callback triggered by the release
    // already sees it ended. The download handlers own the record while the record owns the
    // subscription; the reset breaks that cycle.
    void End() {
        ended = true;
        if (auto held = std::exchange(registration, nullptr)) held->Dispose();
        download.reset();
    }
};

void SdkTextures::LoadTexture(const LoadAssetRequest& request, ResultHandler resultHandler,
                              ProgressHandler progressHandler, ErrorHandler errorHandler,
                              const CancellationToken& cancellation) {
    auto load = std::make_shared<Load>();
    load->url = request.Url;
    load->resultHandler = std::move(resultHandler);
    load->progressHandler = std::move(progressHandler);
    load->errorHandler = std::move(errorHandler);
    std::weak_ptr<Load> weak = load;
    // The token's callback gets a weak pointer, so a long-lived token does not keep finished
    // requests alive.
    load->registration = cancellation.Register([weak] {
        if (auto self = weak.lock()) self->cancelled = true;
    });

    if (!AssetDownloaderUtils::IsWebUri(load->url)) {
        load->End();
        if (load->errorHandler)
            load->errorHandler(std::make_exception_ptr(std::invalid_argument(
                "Only http and https URLs are loaded as textures, not " + AssetDownloaderUtils::StripQueryFromUri(load->url))));
        return;
    }

    std::shared_ptr<render::Texture2D> cached;
    // Only a value emitted during Subscribe counts. Disposing at once also keeps a late value from
    // being written to the local variable captured by reference.
    cache_->Get(load->url).Take(1).Subscribe([&cached](const std::shared_ptr<render::Texture2D>& texture) {
        cached = texture;
    })->Dispose();
    // A cached texture destroyed elsewhere counts as a miss and is downloaded again.
    if (cached && !cached->IsDestroyed()) {
        Deliver(load, cached, false);
        return;
    }

    // The downloader replays its outcome, so subscribing again after a failure repeats no request.
    auto download = downloader_->DownloadAsset(load->url, [weak](float progress) {
        auto self = weak.lock();
        if (self && !self->cancelled && !self->ended && self->progressHandler) self->progressHandler(progress);
    });
    auto subscription = download.Retry(3).Take(1).Subscribe(
        [self = weak_from_this(), load](const std::shared_ptr<render::Texture2D>& texture) {
            // If the owner is gone, there is no cache to take the texture, so it is destroyed here
            // and no handler runs.
            if (auto textures = self.lock()) {
                textures->Deliver(load, texture, true);
            } else {
                load->End();
                if (texture) texture->Destroy();
            }
        },
        [load](std::exception_ptr error) {
            // Worked out before End, which sets `ended` and would make this false every time.
            const bool report = !load->cancelled && !load->ended;
            load->End();
            if (report && load->errorHandler) load->errorHandler(error);
        });
    // The outcome may arrive inside Subscribe. End has then already run, and storing the
    // subscription would rebuild the cycle with nothing left to break it.
    if (!load->ended) load->download = subscription;
}

void SdkTextures::Deliver(const std::shared_ptr<Load>& load, const std::shared_ptr<render::Texture2D>& texture,
                          bool downloaded) {
    if (load->ended) return;
    const bool cancelled = load->cancelled;
    load->End();
    if (cancelled) {
        // Only a texture this request downloaded is destroyed; a cached one may be in use by
        // earlier callers.
        if (downloaded && texture) texture->Destroy();
        return;
    }
    if (texture && !texture->IsDestroyed()) {
        try {
            // Recorded before the result handler runs, so the handler can already unload the
            // texture. Assignment overwrites an entry left by a freed texture at the same address.
            textureUrlMap_[texture.get()] = {texture, load->url};
            cache_->Add(load->url, texture);
        } catch (...) {
            if (load->errorHandler) load->errorHandler(std::current_exception());
            return;
        }
    }
    // Outside the try block, so an exception thrown by the result handler is not reported to the
    // error handler.
    if (load->resultHandler) load->resultHandler(LoadAssetResult<render::Texture2D>(load->url, texture));
}

bool SdkTextures::UnloadTexture(const std::shared_ptr<render::Texture2D>& texture) {
    if (!texture) return false;
    if (auto found = textureUrlMap_.find(texture.get()); found != textureUrlMap_.end()) {
        // If texture A was freed and B now has its address, the weak pointer locks to null, `same`
        // is false, and B is destroyed directly without touching A's URL.
        const bool same = found->second.first.lock() == texture;
        // Copied because the erase below destroys the stored string.
        const std::string url = found->second.second;
        textureUrlMap_.erase(found);
        if (same && UnloadTexture(url)) return true;
    }
    if (texture->IsDestroyed()) return false;
    texture->Destroy();
    return true;
}

bool SdkTextures::UnloadTexture(const std::string& textureUrl) {
    std::shared_ptr<render::Texture2D> cached;
    cache_->Get(textureUrl).Take(1).Subscribe([&cached](const std::shared_ptr<render::Texture2D>& texture) {
        cached = texture;
    })->Dispose();
    // The texture is fetched and destroyed before Remove drops the entry that leads to it.
    if (cached) cached->Destroy();
    return cache_->Remove(textureUrl);
}

}  // namespace korvan
