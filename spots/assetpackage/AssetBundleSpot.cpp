/*
 * Builds the asset-package spot's object tree and the bindings of its sub-container. The template
 * puts the installer and the view on the root and gives both the same Content object, whose
 * transform the installer binds so that the loading and state controllers work on one container.
 * Those controllers act through subscriptions made in their constructors, so they are created
 * eagerly.
 */
#include "spots/assetpackage/AssetBundleSpot.h"

#include <stdexcept>

#include "core/spots/SpotMaterialStateController.h"
#include "platform/di/GameObjectContext.h"
#include "spots/assetpackage/AssetBundleSpotControllers.h"

namespace korvan {

void AssetBundleSpotInstaller::InstallBindings() {
    auto& container = Container();
    InstallSpotBindings();
    if (!ContentContainer) throw std::logic_error("AssetBundleSpotInstaller._contentContainer cannot be null");
    container.Bind<AssetBundleSpotResponse>().FromInstance(Record());
    BindContentContainer(ContentContainer);

    container.BindInterfacesAndSelfTo<AssetBundleSpotModel>().AsSingle();
    // None of the bindings listed here asks for this controller, and it subscribes to the model's
    // Load in its constructor; without NonLazy the command could run with no listener.
    container.BindInterfacesAndSelfTo<AssetBundleSpotController>().AsSingle().NonLazy();
    BindRuntimeHitTestablesColorizer();
    container.BindInterfacesAndSelfTo<AssetBundleSpotStateController>().AsSingle().NonLazy();
    BindRuntimeProfilerStatsController();
    container.BindInterfacesAndSelfTo<SpotMaterialStateController>().AsSingle().NonLazy();
    BindSpotRenderersController();
}

std::shared_ptr<engine::Template> AssetBundleSpotTemplate() {
    return engine::Template::Create("AssetBundleSpot", [](engine::GameObject& root) {
        root.AddComponent<di::GameObjectContext>();
        auto installer = root.AddComponent<AssetBundleSpotInstaller>();
        installer->HitTestables = root.AddComponent<HitTestablesCollection>();
        auto view = root.AddComponent<AssetBundleSpotView>();
        view->PreviewContainer = engine::GameObject::Create("Preview", &root.GetTransform());
        auto bounds = engine::GameObject::Create("Bounds", &view->PreviewContainer->GetTransform());
        view->Bounds = &bounds->GetTransform();
        // Content is a sibling of Preview, so moving, scaling or hiding the preview does not touch
        // the loaded objects.
        view->ContentContainer = engine::GameObject::Create("Content", &root.GetTransform());
        installer->ContentContainer = &view->ContentContainer->GetTransform();
    });
}

void RegisterAssetBundleSpotStates(SpotStateTypes& types) { types.Register<AssetBundleSpotState>(); }

}  // namespace korvan
