/*
 * Assembles an OBJ spot's object tree, binds the services that load and drive it, and keeps its
 * bounds object at the recorded size. The template creates the context, installer and view and
 * connects their references; InstallBindings later checks those references and fills the
 * container. Once initialized, the view follows scale updates from the model.
 */
#include "spots/obj/OBJModelSpot.h"

#include <stdexcept>

#include "core/spots/SpotMaterialStateController.h"
#include "platform/di/GameObjectContext.h"
#include "spots/obj/OBJLoading.h"
#include "spots/obj/OBJModelSpotControllers.h"
#include "spots/obj/SharedOBJLoading.h"

namespace korvan {

void OBJModelSpotView::Initialize() {
    Refresh();
    // Refreshes once up front and then on each update; the event's arguments are ignored because
    // Refresh rereads the record. AddTo ties the subscription to this component's lifetime.
    engine::AddTo(Model()->UpdateScale().Subscribe([this](const SpotUpdateScaleArgs&) { Refresh(); }), *this);
}

void OBJModelSpotView::Refresh() {
    if (!Bounds) return;
    const auto& record = *Response();
    Bounds->SetLocalScale(record.Size());
    // Uses the scale set just above, so the order matters. A width of 2 puts the bounds at (0, -1,
    // 0), half the width down; without the flag the position is left alone.
    if (record.RecalculatePivot) Bounds->SetLocalPosition(Vector3(0, 1, 0) * (-0.5f * Bounds->LocalScale().x));
}

void OBJModelSpotInstaller::InstallBindings() {
    InstallSpotBindings();
    // Fails during installation with the name of the missing reference, before anything is bound
    // to it.
    if (!ContentContainer) throw std::logic_error("OBJModelSpotInstaller._contentContainer cannot be null");
    if (!Settings || !Settings->Shader)
        throw std::logic_error("OBJModelSpotInstaller.OBJModelSpotSettings.Shader cannot be null");

    auto& container = Container();
    container.Bind<OBJModelSpotResponse>().FromInstance(Record());
    container.Bind<OBJModelSpotShader>().FromInstance(std::make_shared<OBJModelSpotShader>(OBJModelSpotShader{Settings->Shader}));
    BindContentContainer(ContentContainer);

    container.BindInterfacesTo<OBJLoaderWithMTLSupport>().AsSingle();
    SharedOBJLoadingInstaller::DecorateSpotLoader(container);
    container.BindInterfacesAndSelfTo<OBJModelSpotModel>().AsSingle();
    container.BindInterfacesAndSelfTo<OBJTexturesLoader>().AsSingle();
    container.BindInterfacesAndSelfTo<OBJMTLsDownloadAndLoader>().AsSingle();
    // NonLazy has the controller created with the container, though nothing else may ask for it.
    container.BindInterfacesAndSelfTo<OBJModelSpotController>().AsSingle().NonLazy();
    // A provider bound beforehand takes precedence; the one-file-per-spot provider is just the
    // default.
    if (!container.HasBinding<IOBJLoaderDestinationProvider>())
        container.BindInterfacesTo<UniqueOBJLoaderDestinationProvider>().AsSingle().NonLazy();
    container.BindInterfacesAndSelfTo<OBJModelSpotScaleController>().AsSingle().NonLazy();
    BindRuntimeHitTestablesColorizer();
    BindRuntimeProfilerStatsController();
    container.BindInterfacesAndSelfTo<OBJModelSpotStateController>().AsSingle().NonLazy();
    container.BindInterfacesAndSelfTo<SpotMaterialStateController>().AsSingle().NonLazy();
    BindSpotRenderersController();
}

std::shared_ptr<engine::Template> ObjModelSpotTemplate() {
    // Created once and captured, so all spots made from this template share one settings object.
    auto settings = std::make_shared<OBJModelSpotSettings>();
    settings->Shader = render::Shader::Find(render::BuiltinShaders::UnlitTexture);
    return engine::Template::Create("ObjModelSpot", [settings](engine::GameObject& root) {
        root.AddComponent<di::GameObjectContext>();
        auto installer = root.AddComponent<OBJModelSpotInstaller>();
        installer->HitTestables = root.AddComponent<HitTestablesCollection>();
        installer->Settings = settings;
        auto view = root.AddComponent<OBJModelSpotView>();
        // Bounds sits under Preview while Content hangs directly from the root, so changing the
        // bounds' scale does not affect the loaded model.
        view->PreviewContainer = engine::GameObject::Create("Preview", &root.GetTransform());
        auto bounds = engine::GameObject::Create("Bounds", &view->PreviewContainer->GetTransform());
        view->Bounds = &bounds->GetTransform();
        view->ContentContainer = engine::GameObject::Create("Content", &root.GetTransform());
        // The view and the installer must point at the same Content object, and InstallBindings
        // throws if this is unset.
        installer->ContentContainer = &view->ContentContainer->GetTransform();
    });
}

void RegisterObjModelSpotStates(SpotStateTypes& types) { types.Register<OBJModelSpotState>(); }

}  // namespace korvan
