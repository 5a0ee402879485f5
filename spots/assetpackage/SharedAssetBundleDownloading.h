#pragma once
// One download per asset package in a space: spots with one package url share its download and
// unpacking; the first receiver gets the unpacked objects, every later one copies of them.

#include <memory>
#include <string>
#include <vector>

#include "platform/di/Inject.h"
#include "platform/di/Installer.h"
#include "platform/engine/Component.h"
#include "spots/assetpackage/AssetBundleDownloader.h"
#include "spots/assets/ClearCachesController.h"
#include "spots/assets/IClearCacheHandler.h"
#include "spots/assets/SharedTotals.h"

namespace korvan {

// Decorates the space's shared asset-package downloader. A later receiver's wrapper holds a copy
// of each delivered object, in the same order, each without parent and placed at its source's
// local position, rotation and scale. The hand-out counts of its urls are reset when every space
// has loaded; once no space is left it stops listening to the controller. Main thread only;
// registers with the controller when made and unregisters when disposed.
class SharedAssetBundleDownloaderDecorator final
    : public IAssetDownloader<AssetBundleWrapper>,
      public IClearCacheHandler,
      public IDisposable,
      public std::enable_shared_from_this<SharedAssetBundleDownloaderDecorator> {
public:
    static constexpr const char* kType = "ab";
    using Interfaces = di::Interfaces<IAssetDownloader<AssetBundleWrapper>>;
    using Inject = di::Inject<IAssetDownloader<AssetBundleWrapper>, SharedTotals, ClearCachesController>;
    SharedAssetBundleDownloaderDecorator(std::shared_ptr<IAssetDownloader<AssetBundleWrapper>> inner,
                                         std::shared_ptr<SharedTotals> sharedTotals,
                                         std::shared_ptr<ClearCachesController> clearCachesController);
    ~SharedAssetBundleDownloaderDecorator() override { Dispose(); }

    rx::Observable<std::shared_ptr<AssetBundleWrapper>> DownloadAsset(const std::string& uri,
                                                                      std::function<void(float)> progress) override;

    void HandleClearCacheAllSpacesLoaded() override;
    void HandleClearCacheAllSpacesRemoved() override { Unregister(); }
    void Dispose() override { Unregister(); }

private:
    std::shared_ptr<AssetBundleWrapper> HandOut(const std::string& uri, const std::shared_ptr<AssetBundleWrapper>& bundle);
    void Unregister();

    std::shared_ptr<IAssetDownloader<AssetBundleWrapper>> inner_;
    std::shared_ptr<SharedTotals> sharedTotals_;
    std::shared_ptr<ClearCachesController> clearCachesController_;
    std::vector<std::string> loadedUris_;
};

// A space's container, after the space's shared asset requests: shared requests of asset
// packages and the two decorations of the package downloader (shared request, then the copies).
class SharedAssetBundleDownloadersInstaller final : public di::Installer {
public:
    void InstallBindings() override;
};

// The installer component of the space content template for asset-package sharing: runs
// SharedAssetBundleDownloadersInstaller. Put it after the space's asset installer.
class SpaceAssetBundleSharingInstaller final : public engine::Component, public di::IInstaller {
public:
    void InstallBindings() override;
};

}  // namespace korvan
