#pragma once
// The image portal: a portal whose bubble shows one downloaded panorama picture.

#include <memory>

#include "core/data/ImagePortalSpotResponse.h"
#include "core/spots/SpotInstaller.h"
#include "platform/engine/Template.h"
#include "spots/assets/IAssetDownloader.h"
#include "spots/portal/PortalSpot.h"

namespace korvan {

class ImagePortalSpotModel final : public PortalBasedSpotModel<ImagePortalSpotModel, ImagePortalSpotResponse> {
public:
    using Inject = PortalBasedSpotModel::Inject;
    using Interfaces = di::Interfaces<ISpotModel, IHitTestable, IPortalBasedSpotModel, di::IInitializable, IDisposable>;
    ImagePortalSpotModel(std::shared_ptr<engine::Ref<engine::GameObject>> sceneObject,
                         std::shared_ptr<ImagePortalSpotResponse> response)
        : PortalBasedSpotModel(std::move(sceneObject), std::move(response)) {}
};

// The transform whose origin is the door's centre; bound for the portal controllers only.
struct PortalTransform {
    engine::Ref<engine::Transform> Transform;
};

// Downloads the picture on Load (nothing while Loaded with one) and destroys each picture it
// replaces. An empty url loads an empty portal; a download error fails the load.
class ImagePortalSpotController final
    : public PortalBasedSpotController<ImagePortalSpotModel, ImagePortalSpotResponse> {
public:
    using Interfaces = di::Interfaces<IDisposable>;
    using Inject = di::Inject<ImagePortalSpotModel, di::Optional<ActionFactory>, StencilIdPool,
                              di::Optional<IPlayerCamera>, PortalTransform, IAssetDownloader<render::Texture2D>>;
    ImagePortalSpotController(std::shared_ptr<ImagePortalSpotModel> model, std::shared_ptr<ActionFactory> actions,
                              std::shared_ptr<StencilIdPool> pool, std::shared_ptr<IPlayerCamera> camera,
                              std::shared_ptr<PortalTransform> transform,
                              std::shared_ptr<IAssetDownloader<render::Texture2D>> downloader);

protected:
    void OnLoad() override;

private:
    std::shared_ptr<IAssetDownloader<render::Texture2D>> downloader_;
};

class ImagePortalSpotScaleController final : public PortalSpotScaleController<ImagePortalSpotResponse> {
public:
    using Interfaces = di::Interfaces<IDisposable>;
    using Inject = di::Inject<ImagePortalSpotModel>;
    explicit ImagePortalSpotScaleController(const std::shared_ptr<ImagePortalSpotModel>& model)
        : PortalSpotScaleController(model) {}
};

class ImagePortalSpotView final : public PortalSpotView<ImagePortalSpotModel, ImagePortalSpotResponse> {};

class ImagePortalSpotInstaller final
    : public SpotInstaller<ImagePortalSpotInstaller, ImagePortalSpotModel, ImagePortalSpotResponse> {
public:
    // The door's centre; the installer's own transform when not set.
    engine::Ref<engine::Transform> PortalTransform;

    void InstallBindings() override;
};

// Context, installer, hit testables, and the view with the door, the bubble from inside and
// through the door, the preview and the objects behind the door and at the way out.
std::shared_ptr<engine::Template> ImagePortalSpotTemplate();

}  // namespace korvan
