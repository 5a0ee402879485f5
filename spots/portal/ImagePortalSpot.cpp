/*
 * Loads one panorama picture into a portal's model and wires up the objects around it. A Load
 * command reaches OnLoad through the base controller; the downloader's results go into the model's
 * properties, and the view takes the picture from there. The template builds the objects, and the
 * installer binds the record, the door's transform, the model and the two controllers.
 */
#include "spots/portal/ImagePortalSpot.h"

#include "platform/di/GameObjectContext.h"
#include "spots/assets/AssetDownloaderUtils.h"

namespace korvan {

ImagePortalSpotController::ImagePortalSpotController(std::shared_ptr<ImagePortalSpotModel> model,
                                                     std::shared_ptr<ActionFactory> actions,
                                                     std::shared_ptr<StencilIdPool> pool,
                                                     std::shared_ptr<IPlayerCamera> camera,
                                                     std::shared_ptr<PortalTransform> transform,
                                                     std::shared_ptr<IAssetDownloader<render::Texture2D>> downloader)
    : PortalBasedSpotController(std::move(model), std::move(actions), std::move(pool), std::move(camera),
                                transform ? transform->Transform : engine::Ref<engine::Transform>()),
      downloader_(std::move(downloader)) {
    // The slot is shared because the subscriber has to remember the last picture between calls.
    // The base's Dispose sets Texture to null before it disposes this subscription, so the last
    // picture is destroyed as well.
    auto previous = std::make_shared<std::shared_ptr<render::Texture>>();
    Disposables().Add(Model()->Texture().Subscribe([previous](const std::shared_ptr<render::Texture>& texture) {
        if (*previous && *previous != texture) (*previous)->Destroy();
        *previous = texture;
    }));
}

void ImagePortalSpotController::OnLoad() {
    ImagePortalSpotModel* model = Model().get();
    // Loaded alone is not enough: a blank url also ends as Loaded but without a picture, and a
    // later Load then runs again.
    if (model->LoadState().Value() == LoadStates::Loaded && model->Texture().Value()) return;
    model->LoadError().SetValue(nullptr);
    model->LoadProgress().SetValue(0.0f);
    model->LoadState().SetValue(LoadStates::Loading);
    const std::string& url = model->Response()->ImageUrl;
    if (AssetDownloaderUtils::IsBlankUri(url)) {
        model->LoadProgress().SetValue(1.0f);
        model->LoadState().SetValue(LoadStates::Loaded);
        return;
    }
    // The callbacks hold the model as a raw pointer, so they must not outlive the controller's
    // hold on it. The base clears LoadDisposables before each OnLoad, which drops the subscription
    // of an earlier load.
    LoadDisposables().Add(
        downloader_->DownloadAsset(url, [model](float progress) { model->LoadProgress().SetValue(progress); })
            .Subscribe(
                [model](const std::shared_ptr<render::Texture2D>& texture) {
                    // The picture is set before the state, so whoever reacts to Loaded already
                    // finds it in Texture.
                    model->Texture().SetValue(texture);
                    model->LoadProgress().SetValue(1.0f);
                    model->LoadState().SetValue(LoadStates::Loaded);
                },
                [model](std::exception_ptr error) {
                    // The error comes before Failed for the same reason; a picture from an earlier
                    // load stays in place.
                    model->LoadError().SetValue(error);
                    model->LoadState().SetValue(LoadStates::Failed);
                }));
}

void ImagePortalSpotInstaller::InstallBindings() {
    InstallSpotBindings();
    auto& container = Container();
    container.Bind<ImagePortalSpotResponse>().FromInstance(Record());
    // The installer's member PortalTransform hides the type of that name here, hence the korvan::
    // in front.
    container.Bind<korvan::PortalTransform>()
        .FromInstance(std::make_shared<korvan::PortalTransform>(
            korvan::PortalTransform{PortalTransform ? PortalTransform : engine::Ref<engine::Transform>(&GetTransform())}))
        .WhenInjectedInto<ImagePortalSpotController>();
    container.BindInterfacesAndSelfTo<ImagePortalSpotModel>().AsSingle();
    container.BindInterfacesAndSelfTo<ImagePortalSpotController>().AsSingle().NonLazy();
    container.BindInterfacesAndSelfTo<ImagePortalSpotScaleController>().AsSingle().NonLazy();
}

std::shared_ptr<engine::Template> ImagePortalSpotTemplate() {
    return engine::Template::Create("ImagePortalSpot", [](engine::GameObject& root) {
        root.AddComponent<di::GameObjectContext>();
        auto installer = root.AddComponent<ImagePortalSpotInstaller>();
        installer->HitTestables = root.AddComponent<HitTestablesCollection>();
        auto view = root.AddComponent<ImagePortalSpotView>();
        // The controller thus tests against the very transform the view moves to half the door's
        // height.
        installer->PortalTransform = BuildPortalLayout(root, *view);
    });
}

}  // namespace korvan
