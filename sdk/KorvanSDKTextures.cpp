// The SDK facade's texture calls and the texture handle.

#include "sdk/KorvanAsset.h"
#include "sdk/KorvanSDK.h"

namespace korvan {

void KorvanSDK::LoadTexture(const LoadAssetRequest& request, LoadTextureResultHandler resultHandler,
                            LoadTextureErrorHandler errorHandler) {
    // The empty braces make an empty progress handler, which the loader checks for before calling.
    LoadTexture(request, std::move(resultHandler), {}, std::move(errorHandler), CancellationToken::None());
}

void KorvanSDK::LoadTexture(const LoadAssetRequest& request, LoadTextureResultHandler resultHandler,
                            LoadTextureErrorHandler errorHandler, const CancellationToken& cancellation) {
    LoadTexture(request, std::move(resultHandler), {}, std::move(errorHandler), cancellation);
}

void KorvanSDK::LoadTexture(const LoadAssetRequest& request, LoadTextureResultHandler resultHandler,
                            LoadTextureProgressHandler progressHandler, LoadTextureErrorHandler errorHandler) {
    LoadTexture(request, std::move(resultHandler), std::move(progressHandler), std::move(errorHandler),
                CancellationToken::None());
}

// The other overloads end here, so a change to how textures are requested belongs in this one.
void KorvanSDK::LoadTexture(const LoadAssetRequest& request, LoadTextureResultHandler resultHandler,
                            LoadTextureProgressHandler progressHandler, LoadTextureErrorHandler errorHandler,
                            const CancellationToken& cancellation) {
    Require().textures->LoadTexture(request, std::move(resultHandler), std::move(progressHandler),
                                    std::move(errorHandler), cancellation);
}

bool KorvanSDK::UnloadTexture(const std::shared_ptr<render::Texture2D>& texture) {
    return Require().textures->UnloadTexture(texture);
}

bool KorvanSDK::UnloadTexture(const std::string& textureUrl) { return Require().textures->UnloadTexture(textureUrl); }

// Starts one load at a time; a second call while loading returns without raising an event.
void KorvanTexture2D::Load() {
    if (IsLoading()) return;
    // Must come before the request: a cached texture or a rejected URL is answered before
    // LoadTexture returns, and setting the flag afterwards would leave it true for good.
    SetIsLoading(true);
    // Each load gets a fresh source, since one cancelled by Unload would cancel the next load too.
    cancellationTokenSource_.emplace();
    // The handlers hold the handle weakly, so a pending download does not keep it alive. The
    // handle must be owned by a shared_ptr; otherwise this pointer is empty and no answer would
    // clear the loading flag.
    std::weak_ptr<KorvanTexture2D> weak = weak_from_this();
    KorvanSDK::LoadTexture(
        LoadAssetRequest(Url()),
        [weak](const LoadAssetResult<render::Texture2D>& result) {
            auto self = weak.lock();
            if (!self) return;
            self->SetIsLoading(false);
            // Set before the event is raised, so listeners already find the asset on the handle.
            self->SetAsset(result.Asset);
            self->RaiseLoadedEvent();
        },
        [weak](float progress) {
            auto self = weak.lock();
            // Progress arriving after Unload has cleared the flag is dropped.
            if (self && self->IsLoading()) self->RaiseProgressEvent(progress);
        },
        [weak](std::exception_ptr error) {
            auto self = weak.lock();
            if (!self) return;
            self->SetIsLoading(false);
            self->RaiseLoadFailedEvent(error);
        },
        cancellationTokenSource_->Token());
}

// Cancels a running load even when it returns false. During a first load Asset() is still null, so
// UnloadTexture refuses it and no unload event is raised.
bool KorvanTexture2D::Unload() {
    SetIsLoading(false);
    if (cancellationTokenSource_) cancellationTokenSource_->Cancel();
    if (!KorvanSDK::UnloadTexture(Asset())) return false;
    SetAsset(nullptr);
    RaiseUnloadEvent();
    return true;
}

}  // namespace korvan
