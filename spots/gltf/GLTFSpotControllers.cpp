#include "spots/gltf/GLTFSpotControllers.h"

#include <algorithm>

#include "platform/engine/Resources.h"
#include "platform/render/Renderer.h"
#include "spots/gltf/ModelScale.h"

namespace korvan {

GLTFSpotController::GLTFSpotController(std::shared_ptr<GLTFSpotModel> model,
                                       std::shared_ptr<engine::Ref<engine::Transform>> container,
                                       std::shared_ptr<IAssetDownloader<GLTFSceneWrapper>> downloader)
    : model_(std::move(model)), container_(container ? *container : nullptr), downloader_(std::move(downloader)) {
    subscriptions_.Add(model_->Load().Subscribe([this] { Load(); }));
}

void GLTFSpotController::Dispose() {
    if (disposed_) return;
    disposed_ = true;
    loadSubscriptions_.Dispose();
    subscriptions_.Dispose();
    engine::Resources::UnloadUnusedAssets();
}

void GLTFSpotController::Load() {
    if (model_->LoadState().Value() == LoadStates::Loaded) return;
    loadSubscriptions_.Clear();
    model_->LoadError().SetValue(nullptr);
    model_->LoadProgress().SetValue(0.0f);
    model_->LoadState().SetValue(LoadStates::Loading);
    GLTFSpotModel* model = model_.get();
    auto subscription = downloader_
                            ->DownloadAsset(model_->Response()->GltfUrl(),
                                            [model](float progress) { model->LoadProgress().SetValue(progress); })
                            .Subscribe(
                                [this](const std::shared_ptr<GLTFSceneWrapper>& scene) {
                                    OnSceneLoaded(scene ? scene->Scene : nullptr);
                                },
                                [model](std::exception_ptr error) {
                                    model->LoadError().SetValue(error);
                                    model->LoadState().SetValue(LoadStates::Failed);
                                });
    loadSubscriptions_.Add(subscription);
    subscriptions_.Add(subscription);
}

void GLTFSpotController::OnSceneLoaded(const engine::Ref<engine::GameObject>& scene) {
    scene_ = scene;
    if (scene_) {
        float original = model_->OriginalHeightInMeters().Value();
        PlaceLoadedModel(*scene_, container_, model_->Response()->RecalculatePivot, original, pivotOffset_);
        model_->OriginalHeightInMeters().SetValue(original);
        ApplyScale();
        // Ends with the scene object: a destroyed scene has nothing left to scale.
        engine::AddTo(model_->UpdateScale().Subscribe([this](const SpotUpdateScaleArgs&) { ApplyScale(); }), *scene_);
    }
    model_->LoadProgress().SetValue(1.0f);
    model_->LoadState().SetValue(LoadStates::Loaded);
}

void GLTFSpotController::ApplyScale() {
    if (!scene_) return;
    ScaleLoadedModel(scene_->GetTransform(), model_->Response()->HeightInMeters(),
                     model_->OriginalHeightInMeters().Value(), pivotOffset_);
}

GLTFSpotScaleController::GLTFSpotScaleController(std::shared_ptr<GLTFSpotModel> model,
                                                 std::shared_ptr<ILocalizationProvider> localization) {
    SubscribeScaleCommands(*model, std::move(localization), subscriptions_);
}

GLTFSpotStateController::GLTFSpotStateController(std::shared_ptr<GLTFSpotModel> spot,
                                                 std::shared_ptr<engine::Ref<engine::Transform>> container)
    : AnimationsBasedStateController<GLTFSpotState>(spot, container ? *container : nullptr,
                                                    [id = spot->Uuid().ToString()] {
                                                        return std::make_shared<GLTFSpotState>(id);
                                                    }) {
    GLTFSpotModel* model = spot.get();
    Disposables.Add(model->IsLoaded().Subscribe([this, model](bool loaded) {
        if (!loaded || model->ContainsAnimations().Value()) return;
        // The base controller collected the content on this same change; the first capture also
        // tells the space that the state exists.
        GetState();
        model->ContainsAnimations().SetValue(true);
    }));
}

}  // namespace korvan
