#pragma once
// How the glTF-based spots load and place their model: measured by the bounds of all its
// renderers, parented under the content container, and scaled to the height the record asks for
// around its pivot.

#include <algorithm>
#include <any>
#include <functional>
#include <memory>
#include <string>

#include "core/data/ILocalizationProvider.h"
#include "core/spots/ISpotModel.h"
#include "core/spots/SpotCapabilities.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Transform.h"
#include "platform/rx/CompositeDisposable.h"
#include "spots/assets/GLTFSceneWrapper.h"
#include "spots/assets/IAssetDownloader.h"

namespace korvan {

// Measures `scene` (renderers of inactive objects too) and places it under `container` at the
// origin, unrotated and active. With at least one renderer, `originalHeight` becomes the bounds'
// height (at least 0.001) and, when `recalculatePivot`, `pivotOffset` minus the bounds' centre;
// without renderers both stay as they are.
void PlaceLoadedModel(engine::GameObject& scene, const engine::Ref<engine::Transform>& container,
                      bool recalculatePivot, float& originalHeight, Vector3& pivotOffset);

// Scale s = height / originalHeight (1 when either is not above 0); local position s x pivotOffset.
void ScaleLoadedModel(engine::Transform& model, float height, float originalHeight, const Vector3& pivotOffset);

// Answers a model spot's GetScaleState, UpdateScale and GetScaleString from its record's height
// and its OriginalHeightInMeters. `spot` must outlive the subscriptions.
template <class TSpot>
void SubscribeScaleCommands(TSpot& spot, std::shared_ptr<ILocalizationProvider> localization,
                            CompositeDisposable& subscriptions) {
    TSpot* model = &spot;
    subscriptions.Add(model->GetScaleState().Subscribe([model](const std::function<void(std::any)>& callback) {
        if (!callback) return;
        const float height = model->Response()->HeightInMeters();
        callback(std::any(height > 0.0f ? height : model->OriginalHeightInMeters().Value()));
    }));
    subscriptions.Add(model->UpdateScale().Subscribe([model](const SpotUpdateScaleArgs& args) {
        const float* start = std::any_cast<float>(&args.StartState);
        const float startHeight = start ? *start : model->Response()->HeightInMeters();
        model->Response()->SetHeightInMeters(std::max(startHeight * args.Scale, 0.001f));
    }));
    subscriptions.Add(model->GetScaleString().Subscribe(
        [model, provider = std::move(localization)](const std::function<void(std::string)>& callback) {
            if (callback && provider) callback(provider->GetGltfScaleString(model->Response()->HeightInMeters()));
        }));
}

// The model of a glTF-based spot (TSpot: its model class, with LoadProgress, LoadState,
// LoadError, OriginalHeightInMeters, UpdateScale and a record with HeightInMeters and
// RecalculatePivot): downloaded from a url, placed under the content container and kept at the
// record's height. Main thread only; `spot` must outlive it.
template <class TSpot>
class ModelSpotScene {
public:
    ModelSpotScene(TSpot& spot, engine::Ref<engine::Transform> container,
                   std::shared_ptr<IAssetDownloader<GLTFSceneWrapper>> downloader)
        : spot_(spot), container_(std::move(container)), downloader_(std::move(downloader)) {}

    // Downloads `url` with its progress into LoadProgress. A delivered scene is placed and scaled
    // (and scaled again after every UpdateScale while it exists), then LoadProgress is 1 and
    // LoadState Loaded, also when no scene came; an error sets LoadError and LoadState Failed.
    DisposablePtr Download(const std::string& url) {
        TSpot* spot = &spot_;
        return downloader_->DownloadAsset(url, [spot](float progress) { spot->LoadProgress().SetValue(progress); })
            .Subscribe([this](const std::shared_ptr<GLTFSceneWrapper>& scene) { OnLoaded(scene ? scene->Scene : nullptr); },
                       [spot](std::exception_ptr error) {
                           spot->LoadError().SetValue(error);
                           spot->LoadState().SetValue(LoadStates::Failed);
                       });
    }

    // The loaded scene object; none before a load, or when it was destroyed.
    const engine::Ref<engine::GameObject>& Scene() const { return scene_; }

    void ApplyScale() {
        if (!scene_) return;
        ScaleLoadedModel(scene_->GetTransform(), spot_.Response()->HeightInMeters(), spot_.OriginalHeightInMeters().Value(),
                         pivotOffset_);
    }

private:
    void OnLoaded(const engine::Ref<engine::GameObject>& scene) {
        scene_ = scene;
        if (scene_) {
            float original = spot_.OriginalHeightInMeters().Value();
            PlaceLoadedModel(*scene_, container_, spot_.Response()->RecalculatePivot, original, pivotOffset_);
            spot_.OriginalHeightInMeters().SetValue(original);
            ApplyScale();
            // Ends with the scene object: a destroyed scene has nothing left to scale.
            engine::AddTo(spot_.UpdateScale().Subscribe([this](const SpotUpdateScaleArgs&) { ApplyScale(); }), *scene_);
        }
        spot_.LoadProgress().SetValue(1.0f);
        spot_.LoadState().SetValue(LoadStates::Loaded);
    }

    TSpot& spot_;
    engine::Ref<engine::Transform> container_;
    std::shared_ptr<IAssetDownloader<GLTFSceneWrapper>> downloader_;
    engine::Ref<engine::GameObject> scene_;
    Vector3 pivotOffset_{0.0f};
};

}  // namespace korvan
