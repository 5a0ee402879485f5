#pragma once
// Gives each glTF spot of a space its own scene object: the first receiver of a URL gets the
// loaded scene, every later one a copy.

#include <memory>
#include <string>
#include <vector>

#include "platform/di/Inject.h"
#include "spots/assets/ClearCachesController.h"
#include "spots/assets/GLTFSceneWrapper.h"
#include "spots/assets/IAssetDownloader.h"
#include "spots/assets/SharedTotals.h"

namespace korvan {

// Decorates the space's shared glTF scene downloader. A later receiver's copy sits at the world
// origin without rotation or parent, at local scale 1. The hand-out counts of its URLs are reset
// whenever the caches are cleared, so a later load starts again from the loaded scene. Main thread
// only; registers with the controller when made and unregisters when disposed.
class SharedGLTFSceneDownloaderDecorator final : public IAssetDownloader<GLTFSceneWrapper>,
                                                 public IClearCacheHandler,
                                                 public IDisposable,
                                                 public std::enable_shared_from_this<SharedGLTFSceneDownloaderDecorator> {
public:
    static constexpr const char* kType = "gltf";
    using Interfaces = di::Interfaces<IAssetDownloader<GLTFSceneWrapper>>;
    using Inject = di::Inject<IAssetDownloader<GLTFSceneWrapper>, SharedTotals, ClearCachesController>;
    SharedGLTFSceneDownloaderDecorator(std::shared_ptr<IAssetDownloader<GLTFSceneWrapper>> inner,
                                       std::shared_ptr<SharedTotals> sharedTotals,
                                       std::shared_ptr<ClearCachesController> clearCachesController);
    ~SharedGLTFSceneDownloaderDecorator() override;

    rx::Observable<std::shared_ptr<GLTFSceneWrapper>> DownloadAsset(const std::string& uri,
                                                                    std::function<void(float)> progress) override;

    void HandleClearCacheAllSpacesLoaded() override { ResetLoadedUris(); }
    void HandleClearCacheAllSpacesRemoved() override { ResetLoadedUris(); }
    void Dispose() override;

private:
    std::shared_ptr<GLTFSceneWrapper> HandOut(const std::string& uri, const std::shared_ptr<GLTFSceneWrapper>& scene);
    void ResetLoadedUris();

    std::shared_ptr<IAssetDownloader<GLTFSceneWrapper>> inner_;
    std::shared_ptr<SharedTotals> sharedTotals_;
    std::shared_ptr<ClearCachesController> clearCachesController_;
    std::vector<std::string> loadedUris_;
};

}  // namespace korvan
