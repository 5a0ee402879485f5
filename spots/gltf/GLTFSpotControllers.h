#pragma once
// The controllers of the glTF spot's sub-container: loading, the scale commands and the
// synchronised state.

#include <memory>

#include "core/data/ILocalizationProvider.h"
#include "core/spots/AnimationsBasedStateController.h"
#include "core/spots/SpotContent.h"
#include "platform/di/Inject.h"
#include "platform/rx/CompositeDisposable.h"
#include "spots/assets/GLTFSceneWrapper.h"
#include "spots/assets/IAssetDownloader.h"
#include "spots/gltf/GLTFSpotModel.h"
#include "spots/gltf/ModelSpotScene.h"

namespace korvan {

// Loads the model on every Load (nothing while Loaded), parents it under the content container
// and keeps it at the record's height: scale s = HeightInMeters / OriginalHeightInMeters (1 when
// either is 0), local position s x pivot offset, where the pivot offset is minus the model's
// bounds centre when the record asks to recalculate the pivot.
class GLTFSpotController final : public IDisposable {
public:
    using Inject = di::Inject<GLTFSpotModel, SpotContentContainer, IAssetDownloader<GLTFSceneWrapper>>;
    using Interfaces = di::Interfaces<IDisposable>;
    GLTFSpotController(std::shared_ptr<GLTFSpotModel> model, std::shared_ptr<engine::Ref<engine::Transform>> container,
                       std::shared_ptr<IAssetDownloader<GLTFSceneWrapper>> downloader);
    ~GLTFSpotController() override { Dispose(); }

    // Also asks the engine to release the assets that nothing references any more.
    void Dispose() override;

private:
    void Load();

    std::shared_ptr<GLTFSpotModel> model_;
    ModelSpotScene<GLTFSpotModel> scene_;
    CompositeDisposable subscriptions_;
    CompositeDisposable loadSubscriptions_;
    bool disposed_ = false;
};

// Answers the editor's size questions: GetScaleState, UpdateScale, GetScaleString. It subscribes
// when created, so its UpdateScale handler runs before the controller re-applies the scale.
class GLTFSpotScaleController final : public IDisposable {
public:
    using Inject = di::Inject<GLTFSpotModel, ILocalizationProvider>;
    using Interfaces = di::Interfaces<IDisposable>;
    GLTFSpotScaleController(std::shared_ptr<GLTFSpotModel> model, std::shared_ptr<ILocalizationProvider> localization);
    ~GLTFSpotScaleController() override { Dispose(); }
    void Dispose() override { subscriptions_.Dispose(); }

private:
    CompositeDisposable subscriptions_;
};

// The animation state of the spot's content; once the first load has collected it, the state is
// captured once and ContainsAnimations turns true.
class GLTFSpotStateController final : public AnimationsBasedStateController<GLTFSpotState> {
public:
    using Inject = di::Inject<GLTFSpotModel, SpotContentContainer>;
    using Interfaces = di::Interfaces<IDisposable>;
    GLTFSpotStateController(std::shared_ptr<GLTFSpotModel> spot, std::shared_ptr<engine::Ref<engine::Transform>> container);
};

}  // namespace korvan
