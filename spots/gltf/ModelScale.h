#pragma once
// How the model spots place a loaded model: measured by the bounds of all its renderers, parented
// under the content container, and scaled to the height the record asks for around its pivot.

#include <algorithm>
#include <any>
#include <functional>
#include <memory>
#include <string>

#include "core/data/ILocalizationProvider.h"
#include "core/spots/SpotCapabilities.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Transform.h"
#include "platform/rx/CompositeDisposable.h"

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

}  // namespace korvan
