/*
 * Publishes the renderers found under the content container to the spot's material interface, on
 * each load that completes and on direct calls to RefreshRenderers.
 */
#include "core/spots/SpotRenderersController.h"

#include "core/spots/ISpotModel.h"
#include "core/spots/IMaterialsSpotModel.h"
#include "platform/render/Renderer.h"

namespace korvan {

SpotRenderersController::SpotRenderersController(std::shared_ptr<ISpotModel> spot,
                                                 std::shared_ptr<engine::Ref<engine::Transform>> container)
    : spot_(std::move(spot)),
      materials_(dynamic_cast<IMaterialsSpotModel*>(spot_.get())),
      container_(container ? *container : nullptr) {
    if (!materials_) return;
    subscriptions_.Add(spot_->IsLoaded().Subscribe([this](bool loaded) {
        if (loaded) RefreshRenderers();
    }));
}

SpotRenderersController::~SpotRenderersController() { Dispose(); }

void SpotRenderersController::RefreshRenderers() {
    // Dispose ends the subscription but not direct calls, so disposal is tested here too.
    if (!materials_ || subscriptions_.IsDisposed()) return;
    // Each refresh publishes a new const list; holders of the earlier one keep it unchanged.
    materials_->Renderers().SetValue(
        std::make_shared<const std::vector<engine::Ref<render::Renderer>>>(SpotContent::Renderers(container_)));
}

}  // namespace korvan
