/*
 * Counts deliveries per URL so that spots asking for the same glTF scene do not end up moving one
 * shared object. What the inner downloader delivers passes through HandOut, which raises the URL's
 * total and returns the loaded scene or a copy. Clearing the caches resets the totals of the URLs
 * recorded here.
 */
#include "spots/assets/SharedGLTFSceneDownloaderDecorator.h"

#include "platform/engine/Transform.h"
#include "platform/rx/Operators.h"

namespace korvan {

SharedGLTFSceneDownloaderDecorator::SharedGLTFSceneDownloaderDecorator(
    std::shared_ptr<IAssetDownloader<GLTFSceneWrapper>> inner, std::shared_ptr<SharedTotals> sharedTotals,
    std::shared_ptr<ClearCachesController> clearCachesController)
    : inner_(std::move(inner)),
      sharedTotals_(std::move(sharedTotals)),
      clearCachesController_(std::move(clearCachesController)) {
    if (clearCachesController_) clearCachesController_->AddHandler(*this);
}

SharedGLTFSceneDownloaderDecorator::~SharedGLTFSceneDownloaderDecorator() { Dispose(); }

void SharedGLTFSceneDownloaderDecorator::Dispose() {
    if (clearCachesController_) clearCachesController_->RemoveHandler(*this);
    // Dropping the pointer makes a second call, such as the destructor's after an explicit
    // Dispose, do nothing.
    clearCachesController_.reset();
}

rx::Observable<std::shared_ptr<GLTFSceneWrapper>> SharedGLTFSceneDownloaderDecorator::DownloadAsset(
    const std::string& uri, std::function<void(float)> progress) {
    std::weak_ptr<SharedGLTFSceneDownloaderDecorator> weak = weak_from_this();
    // Counting happens on delivery, not on request. If the decorator is gone by then, the scene
    // passes through uncounted and uncopied.
    return inner_->DownloadAsset(uri, std::move(progress))
        .Select([weak, uri](const std::shared_ptr<GLTFSceneWrapper>& scene) {
            auto self = weak.lock();
            return self ? self->HandOut(uri, scene) : scene;
        });
}

std::shared_ptr<GLTFSceneWrapper> SharedGLTFSceneDownloaderDecorator::HandOut(
    const std::string& uri, const std::shared_ptr<GLTFSceneWrapper>& scene) {
    loadedUris_.push_back(uri);
    const int total = sharedTotals_->IncreaseTotal(kType, uri);
    // Total 1 gets the loaded scene, total 2 and up a copy; an empty or destroyed scene cannot be
    // copied and is returned as it is.
    if (total <= 1 || !scene || !scene->Scene) return scene;
    auto copy = engine::GameObject::Instantiate(*scene->Scene);
    auto& transform = copy->GetTransform();
    transform.SetPositionAndRotation(Vector3Zero, QuaternionIdentity);
    transform.SetLocalScale(Vector3One);
    return std::make_shared<GLTFSceneWrapper>(copy);
}

void SharedGLTFSceneDownloaderDecorator::ResetLoadedUris() {
    if (loadedUris_.empty()) return;
    sharedTotals_->ResetTotals(kType, loadedUris_);
    loadedUris_.clear();
}

}  // namespace korvan
