#pragma once
// The bindings of the asset pipeline: the app's downloaders and caches, and each space's shared
// requests and cache-clearing helper.

#include "platform/di/Installer.h"
#include "platform/engine/Component.h"
#include "spots/assets/ClearCachesController.h"
#include "spots/assets/SharedRequests.h"

namespace korvan {

// Project container: LocalAssetsDownloaders, one for the app, under every downloader interface
// and its own type, made in a private sub-container with the file, bytes and texture downloaders
// (and a readable texture downloader for the readable textures). The local path and video type
// providers are bound only when nothing binds them yet.
class DownloadersInstaller final : public di::Installer {
public:
    void InstallBindings() override;
};

// Project container, beside the space services: the bytes cache and the cache-clearing controller
// (created at once).
class CacheClearingInstaller final : public di::Installer {
public:
    void InstallBindings() override;
};

// In a space's container: the space's shared requests of a kind (one, created at once, also its
// IAssetReleaser) and the decoration of the kind's downloader with them. Spot types whose asset
// kinds live in their own folders bind their sharing with it too.
template <typename TAsset>
void BindSharedRequests(di::DiContainer& container, typename SharedRequests<TAsset>::CheckIsNullDelegate checkIsNull,
                        typename SharedRequests<TAsset>::DestroyDelegate destroy = {}) {
    container.Bind<SharedRequests<TAsset>, IAssetReleaser<TAsset>>()
        .FromMethod([checkIsNull, destroy](di::InjectContext& context) {
            return std::make_shared<SharedRequests<TAsset>>(checkIsNull, destroy,
                                                             context.Resolve<ClearCachesController>());
        })
        .AsSingle()
        .NonLazy();
    container.template Decorate<IAssetDownloader<TAsset>>().template With<SharedAssetDownloaderDecorator<TAsset>>().AsCached().NonLazy();
}

// A space's container: for textures, bytes and downloaded files, the space's shared requests
// (also its IAssetReleaser of that kind) and the decoration of the kind's downloader with them;
// the hand-out counts; and for glTF scenes shared requests plus the copy per later receiver.
class SharedAssetDownloadersInstaller final : public di::Installer {
public:
    void InstallBindings() override;
};

// The installer component of the space content template for the asset pipeline: runs
// SharedAssetDownloadersInstaller and binds the space's ClearCacheHelper (created at once).
class SpaceAssetsInstaller final : public engine::Component, public di::IInstaller {
public:
    void InstallBindings() override;
};

}  // namespace korvan
