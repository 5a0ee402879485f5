/*
 * Drives a glTF spot from its model's commands and load state. A Load command resets the model's
 * load values and starts a download through scene_; when the model reports itself loaded, the
 * state controller captures the content's state once. Scale commands are handled separately.
 */
#include "spots/gltf/GLTFSpotControllers.h"

#include <algorithm>

#include "platform/engine/Resources.h"
#include "platform/render/Renderer.h"
#include "spots/gltf/ModelSpotScene.h"

namespace korvan {

// scene_ is built from *model_, so model_ must stay declared before it.
GLTFSpotController::GLTFSpotController(std::shared_ptr<GLTFSpotModel> model,
                                       std::shared_ptr<engine::Ref<engine::Transform>> container,
                                       std::shared_ptr<IAssetDownloader<GLTFSceneWrapper>> downloader)
    : model_(std::move(model)), scene_(*model_, container ? *container : nullptr, std::move(downloader)) {
    subscriptions_.Add(model_->Load().Subscribe([this] { Load(); }));
}

void GLTFSpotController::Dispose() {
    // The destructor calls this again after an explicit Dispose; the flag makes that call do
    // nothing.
    if (disposed_) return;
    disposed_ = true;
    loadSubscriptions_.Dispose();
    subscriptions_.Dispose();
    engine::Resources::UnloadUnusedAssets();
}

void GLTFSpotController::Load() {
    if (model_->LoadState().Value() == LoadStates::Loaded) return;
    // A Load while still Loading gets here too: it drops the running download and starts afresh.
    loadSubscriptions_.Clear();
    model_->LoadError().SetValue(nullptr);
    model_->LoadProgress().SetValue(0.0f);
    model_->LoadState().SetValue(LoadStates::Loading);
    auto subscription = scene_.Download(model_->Response()->GltfUrl());
    loadSubscriptions_.Add(subscription);
    subscriptions_.Add(subscription);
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
    // A raw pointer, because a shared_ptr held by a subscription to the model's own property could
    // keep the model alive in a cycle.
    GLTFSpotModel* model = spot.get();
    Disposables.Add(model->IsLoaded().Subscribe([this, model](bool loaded) {
        if (!loaded || model->ContainsAnimations().Value()) return;
        // The base controller collected the content on this same change; the first capture also
        // tells the space that the state exists.
        GetState();
        // Pause, Resume and SetTime become executable here, after the capture.
        model->ContainsAnimations().SetValue(true);
    }));
}

}  // namespace korvan
