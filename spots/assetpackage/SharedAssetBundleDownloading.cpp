/*
 * Gives each receiver of a shared package download its own objects. DownloadAsset passes the
 * request to the inner downloader and sends the result through HandOut, which counts hand-outs per
 * url in SharedTotals and copies the objects from the second one on. The urls counted are
 * remembered so that their totals can be reset together.
 */
#include "spots/assetpackage/SharedAssetBundleDownloading.h"

#include "platform/engine/Transform.h"
#include "platform/rx/Operators.h"
#include "spots/assets/AssetInstallers.h"

namespace korvan {

SharedAssetBundleDownloaderDecorator::SharedAssetBundleDownloaderDecorator(
    std::shared_ptr<IAssetDownloader<AssetBundleWrapper>> inner, std::shared_ptr<SharedTotals> sharedTotals,
    std::shared_ptr<ClearCachesController> clearCachesController)
    : inner_(std::move(inner)),
      sharedTotals_(std::move(sharedTotals)),
      clearCachesController_(std::move(clearCachesController)) {
    if (clearCachesController_) clearCachesController_->AddHandler(*this);
}

// Dropping the pointer makes a second call do nothing, as when Dispose follows the removal of all
// spaces.
void SharedAssetBundleDownloaderDecorator::Unregister() {
    if (clearCachesController_) clearCachesController_->RemoveHandler(*this);
    clearCachesController_.reset();
}

void SharedAssetBundleDownloaderDecorator::HandleClearCacheAllSpacesLoaded() {
    if (loadedUris_.empty()) return;
    sharedTotals_->ResetTotals(kType, loadedUris_);
    loadedUris_.clear();
}

rx::Observable<std::shared_ptr<AssetBundleWrapper>> SharedAssetBundleDownloaderDecorator::DownloadAsset(
    const std::string& uri, std::function<void(float)> progress) {
    // The stream can outlast the decorator; the bundle then passes through uncounted and uncopied.
    std::weak_ptr<SharedAssetBundleDownloaderDecorator> weak = weak_from_this();
    return inner_->DownloadAsset(uri, std::move(progress))
        .Select([weak, uri](const std::shared_ptr<AssetBundleWrapper>& bundle) {
            auto self = weak.lock();
            return self ? self->HandOut(uri, bundle) : bundle;
        });
}

std::shared_ptr<AssetBundleWrapper> SharedAssetBundleDownloaderDecorator::HandOut(
    const std::string& uri, const std::shared_ptr<AssetBundleWrapper>& bundle) {
    // Added per hand-out, so a url received three times is listed three times until the reset.
    loadedUris_.push_back(uri);
    // The first receiver gets total 1 and the originals, the next gets 2 and copies. A null bundle
    // is counted too.
    if (sharedTotals_->IncreaseTotal(kType, uri) <= 1 || !bundle) return bundle;
    auto copies = std::make_shared<AssetBundleWrapper>();
    copies->SceneObjects.resize(bundle->SceneObjects.size());
    for (size_t i = bundle->SceneObjects.size(); i-- > 0;) {
        const auto& source = bundle->SceneObjects[i];
        // A source destroyed since it was delivered leaves its place empty.
        if (!source) continue;
        const auto& placement = source->GetTransform();
        auto copy = engine::GameObject::Instantiate(*source);
        auto& transform = copy->GetTransform();
        // The copy has no parent, so setting its world placement to the source's local one gives
        // it the same local values.
        transform.SetPositionAndRotation(placement.LocalPosition(), placement.LocalRotation());
        transform.SetLocalScale(placement.LocalScale());
        copies->SceneObjects[i] = copy;
    }
    return copies;
}

void SharedAssetBundleDownloadersInstaller::InstallBindings() {
    auto& container = Container();
    // True for no bundle or one with a destroyed object; a bundle with no objects gives false.
    BindSharedRequests<AssetBundleWrapper>(container, [](const std::shared_ptr<AssetBundleWrapper>& bundle) {
        if (!bundle) return true;
        for (const auto& object : bundle->SceneObjects)
            if (!object) return true;
        return false;
    });
    // Put around the shared request, so hand-outs are counted per receiver and not per download.
    container.Decorate<IAssetDownloader<AssetBundleWrapper>>()
        .With<SharedAssetBundleDownloaderDecorator>()
        .AsCached()
        .NonLazy();
}

void SpaceAssetBundleSharingInstaller::InstallBindings() { Container().Install<SharedAssetBundleDownloadersInstaller>(); }

}  // namespace korvan
