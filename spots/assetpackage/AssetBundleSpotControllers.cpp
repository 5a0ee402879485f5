/*
 * Loads a package's objects into the spot and prepares its animation state afterwards. The two
 * controllers meet in the shared model: a Load command starts the download, the result goes into
 * SceneObjects, and LoadState reports the outcome. Replacing SceneObjects is also what destroys
 * the former objects. Once the model says it is loaded, the state controller searches the same
 * container for audio.
 */
#include "spots/assetpackage/AssetBundleSpotControllers.h"

#include "platform/engine/GameObject.h"
#include "platform/media/AudioSource.h"

namespace korvan {

AssetBundleSpotController::AssetBundleSpotController(std::shared_ptr<AssetBundleSpotModel> model,
                                                     std::shared_ptr<IAssetDownloader<AssetBundleWrapper>> downloader,
                                                     std::shared_ptr<engine::Ref<engine::Transform>> container)
    : model_(std::move(model)), downloader_(std::move(downloader)), container_(container ? *container : nullptr) {
    subscriptions_.Add(model_->Load().Subscribe([this] { Load(); }));
    subscriptions_.Add(model_->SceneObjects().Subscribe([this](const std::shared_ptr<AssetBundleSpotModel::Objects>& objects) {
        // Compares the list pointers, not their contents: each successful load makes a new list,
        // so the replaced one is destroyed, while setting the same list again leaves its objects
        // alone.
        if (current_ && current_ != objects)
            for (auto& object : *current_)
                if (object) engine::Object::Destroy(engine::Ref<engine::Object>(object.Get()));
        current_ = objects;
    }));
}

void AssetBundleSpotController::Dispose() {
    if (disposed_) return;
    disposed_ = true;
    // Must come before the subscriptions are disposed, because the subscriber made in the
    // constructor is what destroys the objects.
    model_->SceneObjects().SetValue(nullptr);
    subscriptions_.Dispose();
    loadSubscriptions_.Dispose();
}

void AssetBundleSpotController::Load() {
    // Ends a load that is still running, so its late result cannot overwrite the new one; Clear,
    // unlike Dispose, leaves the collection usable for the next load.
    loadSubscriptions_.Clear();
    // The second test is for a non-null list, so an empty list from an earlier load counts too.
    // After a failure the state is Failed and the load is tried again.
    if (model_->LoadState().Value() == LoadStates::Loaded && model_->SceneObjects().Value()) return;
    const std::string url = model_->Response()->BundleUrl();
    model_->SceneObjects().SetValue(nullptr);
    model_->LoadError().SetValue(nullptr);
    model_->LoadProgress().SetValue(0.0f);
    model_->LoadState().SetValue(LoadStates::Loading);
    AssetBundleSpotModel* model = model_.get();
    auto subscription =
        downloader_->DownloadAsset(url, [model](float progress) { model->LoadProgress().SetValue(progress); })
            .Subscribe(
                [this, model](const std::shared_ptr<AssetBundleWrapper>& wrapper) {
                    if (wrapper) {
                        auto objects = std::make_shared<AssetBundleSpotModel::Objects>(wrapper->SceneObjects);
                        model->SceneObjects().SetValue(objects);
                        for (auto& object : *objects)
                            if (object) object->GetTransform().SetParent(container_, false);
                    } else {
                        model->SceneObjects().SetValue(nullptr);
                    }
                    model->LoadProgress().SetValue(1.0f);
                    // Set last, after the objects were parented, so that whoever reacts to Loaded
                    // finds them under the container.
                    model->LoadState().SetValue(LoadStates::Loaded);
                },
                [model](std::exception_ptr error) {
                    model->LoadError().SetValue(error);
                    model->LoadState().SetValue(LoadStates::Failed);
                });
    loadSubscriptions_.Add(subscription);
    subscriptions_.Add(subscription);
}

AssetBundleSpotStateController::AssetBundleSpotStateController(std::shared_ptr<AssetBundleSpotModel> spot,
                                                               std::shared_ptr<engine::Ref<engine::Transform>> container)
    : AnimationsBasedStateController<AssetBundleSpotState>(spot, container ? *container : nullptr,
                                                           [id = spot->Uuid().ToString()] {
                                                               return std::make_shared<AssetBundleSpotState>(id);
                                                           }) {
    AssetBundleSpotModel* model = spot.get();
    engine::Ref<engine::Transform> content = container ? *container : nullptr;
    Disposables.Add(model->IsLoaded().Subscribe([this, model, content](bool loaded) {
        // ContainsAnimationsOrMedia doubles as the mark that this has run, so a reload neither
        // searches for audio nor captures the state again.
        if (!loaded || model->ContainsAnimationsOrMedia().Value()) return;
        bool audio = false;
        if (content)
            for (const auto& source : content->GetGameObject().GetComponentsInChildren<media::AudioSource>(true))
                audio = audio || source->Clip();
        if (audio) model->HasAudio().SetValue(true);
        // The base controller collected the content on this same change; the first capture also
        // tells the space that the state exists.
        else GetState();
        // Turned true only after the capture, since it also makes Pause, Resume and SetTime
        // executable.
        model->ContainsAnimationsOrMedia().SetValue(true);
    }));
}

}  // namespace korvan
