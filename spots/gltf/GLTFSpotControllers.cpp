#include "spots/gltf/GLTFSpotControllers.h"

#include <algorithm>

#include "platform/engine/Resources.h"
#include "platform/render/Renderer.h"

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
        const auto renderers = scene_->GetComponentsInChildren<render::Renderer>(true);
        if (!renderers.empty()) {
            Bounds bounds = renderers.front()->WorldBounds();
            for (const auto& renderer : renderers) bounds.Encapsulate(renderer->WorldBounds());
            model_->OriginalHeightInMeters().SetValue(std::max(bounds.Size().y, 0.001f));
            if (model_->Response()->RecalculatePivot) pivotOffset_ = -bounds.center;
        }
        auto& transform = scene_->GetTransform();
        transform.SetParent(container_, false);
        transform.SetLocalPosition(Vector3(0.0f));
        transform.SetLocalRotation(Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
        scene_->SetActive(true);
        ApplyScale();
        // Ends with the scene object: a destroyed scene has nothing left to scale.
        engine::AddTo(model_->UpdateScale().Subscribe([this](const SpotUpdateScaleArgs&) { ApplyScale(); }), *scene_);
    }
    model_->LoadProgress().SetValue(1.0f);
    model_->LoadState().SetValue(LoadStates::Loaded);
}

void GLTFSpotController::ApplyScale() {
    if (!scene_) return;
    const float height = model_->Response()->HeightInMeters();
    const float original = model_->OriginalHeightInMeters().Value();
    const float s = height > 0.0f && original > 0.0f ? height / original : 1.0f;
    auto& transform = scene_->GetTransform();
    transform.SetLocalScale(Vector3(s));
    transform.SetLocalPosition(s * pivotOffset_);
}

GLTFSpotScaleController::GLTFSpotScaleController(std::shared_ptr<GLTFSpotModel> model,
                                                 std::shared_ptr<ILocalizationProvider> localization) {
    GLTFSpotModel* spot = model.get();
    subscriptions_.Add(spot->GetScaleState().Subscribe([spot](const std::function<void(std::any)>& callback) {
        if (!callback) return;
        const float height = spot->Response()->HeightInMeters();
        callback(std::any(height > 0.0f ? height : spot->OriginalHeightInMeters().Value()));
    }));
    subscriptions_.Add(spot->UpdateScale().Subscribe([spot](const SpotUpdateScaleArgs& args) {
        const float* start = std::any_cast<float>(&args.StartState);
        const float startHeight = start ? *start : spot->Response()->HeightInMeters();
        spot->Response()->SetHeightInMeters(std::max(startHeight * args.Scale, 0.001f));
    }));
    std::shared_ptr<ILocalizationProvider> provider = std::move(localization);
    subscriptions_.Add(spot->GetScaleString().Subscribe([spot, provider](const std::function<void(std::string)>& callback) {
        if (callback && provider) callback(provider->GetGltfScaleString(spot->Response()->HeightInMeters()));
    }));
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
