/*
 * Downloads one glTF file for a spot, places its scene under the content container and turns the
 * particle descriptions of its nodes into running particle systems. The import hooks share a map
 * from import to instantiator: creating the instantiator adds the entry, the pre-import hook
 * stores the file's descriptions in it, and the post-import hook builds from them, so they work
 * only in that order. The controller answers the model's Load command and reports through the
 * model's progress, error and state. The installer binds these parts, and the template builds the
 * objects the installer needs.
 */
#include "spots/particles/ParticlesSpot.h"

#include <stdexcept>

#include "core/spots/SpotMaterialStateController.h"
#include "platform/di/GameObjectContext.h"
#include "platform/engine/Resources.h"
#include "spots/gltf/GLTFSceneDownloader.h"
#include "spots/particles/ParticlesNodeUtility.h"

namespace korvan {

// ---- import hooks ----

std::shared_ptr<ParticlesNodeInstantiator> ParticlesImportHooks::Find(const GltfImport& import) {
    // Expired entries are swept on each lookup because the keys are bare addresses: a new import
    // may be allocated where a dead one was and must not meet its entry.
    for (auto it = instantiators_.begin(); it != instantiators_.end();) {
        if (it->second.expired()) it = instantiators_.erase(it);
        else ++it;
    }
    auto found = instantiators_.find(&import);
    return found == instantiators_.end() ? nullptr : found->second.lock();
}

std::shared_ptr<InstantiatorProviderDelegate> ParticlesImportHooks::Provider() {
    auto provider = std::make_shared<InstantiatorProviderDelegate>();
    // If the hooks are gone, or were not made as a shared object, the instantiator is still
    // created and the scene can be instantiated, but without an entry the later hooks do nothing
    // and no particles are built.
    provider->Create = [weak = weak_from_this()](const GltfImporter& importer, GltfImport& import,
                                                 const engine::Ref<engine::Transform>& parent) -> GltfSceneInstantiateFunction {
        auto instantiator = std::make_shared<ParticlesNodeInstantiator>(importer, import, parent);
        if (auto self = weak.lock()) {
            // Called only for its sweep of dead entries; the result is dropped.
            self->Find(import);
            // The map holds the instantiator weakly, so the function returned below is its owner
            // here, and the entry expires once that function is released.
            self->instantiators_[&import] = instantiator;
        }
        // Kept by the loaded scene for as long as it lives.
        return [instantiator](int sceneIndex) { instantiator->Instantiate(sceneIndex); };
    };
    return provider;
}

std::shared_ptr<PreGltfImportLoadDelegate> ParticlesImportHooks::PreImport() {
    auto hook = std::make_shared<PreGltfImportLoadDelegate>();
    hook->Invoke = [weak = weak_from_this()](GltfImport& import, const std::string& filesPath, const CancellationToken&) {
        auto self = weak.lock();
        if (!self) return;
        // Only the text is stored at this point, since building needs the node objects, which do
        // not exist yet. An import without an entry is skipped before its file is read.
        if (auto instantiator = self->Find(import))
            instantiator->SetDescriptions(ParticlesNodeUtility::GetRawJsonFromFile(filesPath));
    };
    return hook;
}

std::shared_ptr<PostGltfImportLoadDelegate> ParticlesImportHooks::PostImport() {
    auto hook = std::make_shared<PostGltfImportLoadDelegate>();
    hook->Invoke = [weak = weak_from_this()](GltfImport& import, const engine::Ref<engine::Transform>&,
                                             const CancellationToken&) {
        auto self = weak.lock();
        auto instantiator = self ? self->Find(import) : nullptr;
        if (!instantiator) return;
        // Nothing here catches ParticlesFormatError, so a value of the wrong type ends this hook
        // with that exception.
        ParticlesNodeUtility::DeserializeAndProcessParticles(instantiator->Descriptions(), *instantiator);
    };
    return hook;
}

// ---- controller ----

ParticleSpotController::ParticleSpotController(std::shared_ptr<ParticlesSpotModel> model,
                                               std::shared_ptr<engine::Ref<engine::Transform>> container,
                                               std::shared_ptr<IAssetDownloader<GLTFSceneWrapper>> downloader)
    : model_(std::move(model)), container_(container ? *container : nullptr), downloader_(std::move(downloader)) {
    subscriptions_.Add(model_->Load().Subscribe([this] { Load(); }));
}

// The flag makes a second call harmless, which matters because the destructor calls this again
// after an explicit Dispose.
void ParticleSpotController::Dispose() {
    if (disposed_) return;
    disposed_ = true;
    loadSubscriptions_.Dispose();
    subscriptions_.Dispose();
    engine::Resources::UnloadUnusedAssets();
}

void ParticleSpotController::Load() {
    // Only Loaded stops a new load. A Load after Failed retries, and one during Loading drops the
    // running subscription and starts again.
    if (model_->LoadState().Value() == LoadStates::Loaded) return;
    loadSubscriptions_.Clear();
    model_->LoadError().SetValue(nullptr);
    model_->LoadProgress().SetValue(0.0f);
    model_->LoadState().SetValue(LoadStates::Loading);
    const std::string& url = model_->Response()->GltfUrl;
    // An empty url still passes through Loading and ends in Loaded, with nothing placed under the
    // container.
    if (url.empty()) {
        model_->LoadProgress().SetValue(1.0f);
        model_->LoadState().SetValue(LoadStates::Loaded);
        return;
    }
    ParticlesSpotModel* model = model_.get();
    auto subscription =
        downloader_->DownloadAsset(url, [model](float progress) { model->LoadProgress().SetValue(progress); })
            .Subscribe(
                [this](const std::shared_ptr<GLTFSceneWrapper>& scene) {
                    // A result without a scene object skips the placement but still ends in
                    // Loaded.
                    if (scene && scene->Scene) {
                        auto& transform = scene->Scene->GetTransform();
                        transform.SetParent(container_, false);
                        transform.SetLocalPosition(Vector3(0.0f));
                        // The scalar part comes first, so this is the identity rotation. Scale is
                        // deliberately not set, which leaves the scene its own.
                        transform.SetLocalRotation(Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
                        // Activated after placement, so a scene delivered inactive first appears
                        // in its final pose.
                        scene->Scene->SetActive(true);
                    }
                    model_->LoadProgress().SetValue(1.0f);
                    model_->LoadState().SetValue(LoadStates::Loaded);
                },
                [model](std::exception_ptr error) {
                    // The error is set before the state, so an observer reacting to Failed can
                    // already read it.
                    model->LoadError().SetValue(error);
                    model->LoadState().SetValue(LoadStates::Failed);
                });
    // The subscription goes into both sets: the next Load clears this one, while the other lasts
    // until Dispose. It can therefore be disposed twice.
    loadSubscriptions_.Add(subscription);
    subscriptions_.Add(subscription);
}

// The spot is copied to the base, not moved, because its id is read in the same argument list and
// the evaluation order is unspecified.
ParticlesSpotStateController::ParticlesSpotStateController(std::shared_ptr<ParticlesSpotModel> spot,
                                                           std::shared_ptr<engine::Ref<engine::Transform>> container)
    : AnimationsBasedStateController<ParticlesSpotState>(spot, container ? *container : nullptr,
                                                         [id = spot->Uuid().ToString()] {
                                                             return std::make_shared<ParticlesSpotState>(id);
                                                         }) {}

// ---- installer and template ----

void ParticlesSpotInstaller::InstallBindings() {
    InstallSpotBindings();
    if (!Settings) throw std::logic_error("GLTFSpotSettings.FallbackTexture cannot be null");
    Settings->Validate();
    if (!ContentContainer) throw std::logic_error("ParticlesSpotInstaller._contentContainer cannot be null");

    auto& container = Container();
    container.Bind<ParticlesSpotResponse>().FromInstance(Record());
    container.Bind<GLTFFallbackTexture>().FromInstance(
        std::make_shared<GLTFFallbackTexture>(GLTFFallbackTexture{Settings->FallbackTexture}));
    BindContentContainer(ContentContainer);

    container.BindInterfacesAndSelfTo<ParticlesSpotModel>().AsSingle();
    // NonLazy creates the controller although nothing asks for it; otherwise nobody would be
    // subscribed to the Load command.
    container.BindInterfacesAndSelfTo<ParticleSpotController>().AsSingle().NonLazy();
    container.BindInterfacesAndSelfTo<ParticlesSpotStateController>().AsSingle().NonLazy();
    BindRuntimeHitTestablesColorizer();
    container.BindInterfacesAndSelfTo<GLTFMaterialGenerator>().AsSingle();
    container.BindInterfacesAndSelfTo<GLTFFilesDownloader>().AsSingle().NonLazy();
    // With a downloader already bound, none of the hooks below are installed.
    if (!container.HasBinding<GLTFSceneDownloader>()) {
        // One set of hooks per spot, kept by the container through the delegates' bindings.
        auto hooks = std::make_shared<ParticlesImportHooks>();
        // The delegates hold the hooks weakly, so this binding keeps them alive after the method
        // returns.
        container.Bind<ParticlesImportHooks>().FromInstance(hooks);
        container.Bind<InstantiatorProviderDelegate>().FromInstance(hooks->Provider());
        container.Bind<PreGltfImportLoadDelegate>().FromInstance(hooks->PreImport());
        container.Bind<PostGltfImportLoadDelegate>().FromInstance(hooks->PostImport());
        container.BindInterfacesAndSelfTo<GLTFSceneDownloader>().AsSingle().NonLazy();
    }
    BindRuntimeProfilerStatsController();
    container.BindInterfacesAndSelfTo<SpotMaterialStateController>().AsSingle().NonLazy();
    BindSpotRenderersController();
}

std::shared_ptr<engine::Template> ParticlesSpotTemplate() {
    // Fetched once and captured, so the roots built from this template share one settings object.
    auto settings = GLTFSpotSettings::Default();
    return engine::Template::Create("ParticlesSpot", [settings](engine::GameObject& root) {
        root.AddComponent<di::GameObjectContext>();
        auto installer = root.AddComponent<ParticlesSpotInstaller>();
        installer->HitTestables = root.AddComponent<HitTestablesCollection>();
        installer->Settings = settings;
        auto view = root.AddComponent<ParticlesSpotView>();
        view->PreviewContainer = engine::GameObject::Create("Preview", &root.GetTransform());
        view->ContentContainer = engine::GameObject::Create("Content", &root.GetTransform());
        // Must be set before InstallBindings runs, which throws without it.
        installer->ContentContainer = &view->ContentContainer->GetTransform();
    });
}

void RegisterParticlesSpotStates(SpotStateTypes& types) { types.Register<ParticlesSpotState>(); }

}  // namespace korvan
