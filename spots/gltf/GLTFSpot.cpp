/*
 * Puts a glTF spot together and shows its size. The template callback builds the object tree and
 * hands the installer its settings and content transform; the installer checks both, then binds
 * the model, the download chain and the controllers into the spot's container. The view works
 * apart from loading: it sizes its box from the record at the start and again after each
 * UpdateScale.
 */
#include "spots/gltf/GLTFSpot.h"

#include <stdexcept>

#include "core/spots/SpotMaterialStateController.h"
#include "platform/di/GameObjectContext.h"
#include "spots/gltf/GLTFSceneDownloader.h"
#include "spots/gltf/GLTFSpotControllers.h"

namespace korvan {

void GLTFSpotSettings::Validate() const {
    // The null check comes first because the later checks dereference the texture.
    if (!FallbackTexture) throw std::logic_error("GLTFSpotSettings.FallbackTexture cannot be null");
    if (!FallbackTexture->IsReadable()) throw std::logic_error("GLTFSpotSettings.FallbackTexture must be readable");
    // Our textures hold plain 8-bit pixels; any other format could not be written as PNG.
    if (FallbackTexture->Format() != render::TextureFormat::RGBA32 &&
        FallbackTexture->Format() != render::TextureFormat::ARGB32)
        throw std::logic_error("GLTFSpotSettings.FallbackTexture cannot be compressed");
}

std::shared_ptr<GLTFSpotSettings> GLTFSpotSettings::Default() {
    auto settings = std::make_shared<GLTFSpotSettings>();
    settings->FallbackTexture = std::make_shared<render::Texture2D>(2, 2);
    settings->FallbackTexture->SetName("GltfFallbackTexture");
    const Color32 white(255, 255, 255, 255);
    // One colour for each pixel of the 2 x 2 texture, so the size and this array must change
    // together.
    const Color32 pixels[] = {white, white, white, white};
    settings->FallbackTexture->SetPixels32(pixels);
    return settings;
}

void GLTFSpotView::Initialize() {
    // Shows the record's size at once; the subscription below only covers later changes.
    Refresh();
    engine::AddTo(Model()->UpdateScale().Subscribe([this](const SpotUpdateScaleArgs&) { Refresh(); }), *this);
}

void GLTFSpotView::Refresh() {
    if (!Bounds) return;
    const auto& record = *Response();
    Bounds->SetLocalScale(record.Size());
    // The drop is half the box's local x scale: a scale of 2 gives a local y of -1. Without
    // RecalculatePivot the position stays as it is.
    if (record.RecalculatePivot) Bounds->SetLocalPosition(Vector3(0, 1, 0) * (-0.5f * Bounds->LocalScale().x));
}

void GLTFSpotInstaller::InstallBindings() {
    InstallSpotBindings();
    if (!ContentContainer) throw std::logic_error("GLTFSpotInstaller._contentContainer cannot be null");
    if (!Settings) throw std::logic_error("GLTFSpotSettings.FallbackTexture cannot be null");
    Settings->Validate();

    auto& container = Container();
    container.Bind<GltfSpotResponse>().FromInstance(Record());
    // Bound under its own wrapper type, which tells it apart from other textures in the container.
    container.Bind<GLTFFallbackTexture>().FromInstance(std::make_shared<GLTFFallbackTexture>(GLTFFallbackTexture{Settings->FallbackTexture}));
    BindContentContainer(ContentContainer);

    container.BindInterfacesAndSelfTo<GLTFSpotModel>().AsSingle();
    container.BindInterfacesAndSelfTo<GLTFSpotController>().AsSingle().NonLazy();
    container.BindInterfacesAndSelfTo<GLTFMaterialGenerator>().AsSingle();
    container.BindInterfacesAndSelfTo<GLTFFilesDownloader>().AsSingle().NonLazy();
    // A provider bound before this point wins; KorvanScene is only the default.
    if (!container.HasBinding<InstantiatorProviderDelegate>())
        container.Bind<InstantiatorProviderDelegate>().FromInstance(InstantiatorProviderDelegate::KorvanScene());
    container.BindInterfacesAndSelfTo<GLTFSceneDownloader>().AsSingle().NonLazy();
    BindRuntimeHitTestablesColorizer();
    container.BindInterfacesAndSelfTo<GLTFSpotStateController>().AsSingle().NonLazy();
    container.BindInterfacesAndSelfTo<GLTFSpotScaleController>().AsSingle().NonLazy();

    BindRuntimeProfilerStatsController();
    container.BindInterfacesAndSelfTo<SpotMaterialStateController>().AsSingle().NonLazy();
    BindSpotRenderersController();
}

std::shared_ptr<engine::Template> GltfSpotTemplate() {
    // Made once and captured, so all spots made from this template share one settings object and
    // one fallback texture.
    auto settings = GLTFSpotSettings::Default();
    return engine::Template::Create("GltfSpot", [settings](engine::GameObject& root) {
        root.AddComponent<di::GameObjectContext>();
        auto installer = root.AddComponent<GLTFSpotInstaller>();
        installer->HitTestables = root.AddComponent<HitTestablesCollection>();
        installer->Settings = settings;
        auto view = root.AddComponent<GLTFSpotView>();
        view->PreviewContainer = engine::GameObject::Create("Preview", &root.GetTransform());
        auto bounds = engine::GameObject::Create("Bounds", &view->PreviewContainer->GetTransform());
        view->Bounds = &bounds->GetTransform();
        // Content sits beside Preview, not under it, so scaling the bounds box leaves the model
        // alone.
        view->ContentContainer = engine::GameObject::Create("Content", &root.GetTransform());
        installer->ContentContainer = &view->ContentContainer->GetTransform();
    });
}

void RegisterGltfSpotStates(SpotStateTypes& types) { types.Register<GLTFSpotState>(); }

}  // namespace korvan
