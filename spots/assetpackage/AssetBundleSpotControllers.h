#pragma once
// The controllers of the asset-package spot's sub-container: loading and the synchronised state.

#include <memory>

#include "core/spots/AnimationsBasedStateController.h"
#include "core/spots/SpotContent.h"
#include "platform/di/Inject.h"
#include "platform/rx/CompositeDisposable.h"
#include "spots/assetpackage/AssetBundleDownloader.h"
#include "spots/assetpackage/AssetBundleSpotModel.h"

namespace korvan {

// Loads the running platform's package on Load (nothing while Loaded with objects) and parents
// what it yields under the content container, keeping their local placement. On a platform
// without a package it loads nothing and ends Loaded with no objects.
class AssetBundleSpotController final : public IDisposable {
public:
    using Inject = di::Inject<AssetBundleSpotModel, IAssetDownloader<AssetBundleWrapper>, SpotContentContainer>;
    using Interfaces = di::Interfaces<IDisposable>;
    AssetBundleSpotController(std::shared_ptr<AssetBundleSpotModel> model,
                              std::shared_ptr<IAssetDownloader<AssetBundleWrapper>> downloader,
                              std::shared_ptr<engine::Ref<engine::Transform>> container);
    ~AssetBundleSpotController() override { Dispose(); }

    // Destroys the unpacked objects.
    void Dispose() override;

private:
    void Load();

    std::shared_ptr<AssetBundleSpotModel> model_;
    std::shared_ptr<IAssetDownloader<AssetBundleWrapper>> downloader_;
    engine::Ref<engine::Transform> container_;
    CompositeDisposable subscriptions_;
    CompositeDisposable loadSubscriptions_;
    std::shared_ptr<AssetBundleSpotModel::Objects> current_;
    bool disposed_ = false;
};

// The animation state of the spot's content. The first time the spot is loaded: with an audio
// source that has a clip anywhere below the container HasAudio turns true, otherwise the state
// is captured once; in both cases ContainsAnimationsOrMedia turns true.
class AssetBundleSpotStateController final : public AnimationsBasedStateController<AssetBundleSpotState> {
public:
    using Inject = di::Inject<AssetBundleSpotModel, SpotContentContainer>;
    using Interfaces = di::Interfaces<IDisposable>;
    AssetBundleSpotStateController(std::shared_ptr<AssetBundleSpotModel> spot,
                                   std::shared_ptr<engine::Ref<engine::Transform>> container);
};

}  // namespace korvan
