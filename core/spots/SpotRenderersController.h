#pragma once
// Keeps a material spot's renderer list current: every time the spot finishes loading, and on
// request, it publishes a new list of every renderer under the content container.

#include <memory>

#include "core/spots/SpotContent.h"
#include "platform/di/Inject.h"
#include "platform/rx/CompositeDisposable.h"

namespace korvan {

class ISpotModel;
class IMaterialsSpotModel;

// One per spot, in the spot's sub-container; a spot that is not an IMaterialsSpotModel gets
// nothing. Its subscription ends with disposal. Main thread only.
class SpotRenderersController final : public IDisposable {
public:
    using Inject = di::Inject<ISpotModel, SpotContentContainer>;
    using Interfaces = di::Interfaces<>;
    SpotRenderersController(std::shared_ptr<ISpotModel> spot, std::shared_ptr<engine::Ref<engine::Transform>> container);
    ~SpotRenderersController() override;

    // For content that is rebuilt without a new load (the renderers change while the spot stays
    // loaded).
    void RefreshRenderers();
    void Dispose() override { subscriptions_.Dispose(); }

private:
    std::shared_ptr<ISpotModel> spot_;
    IMaterialsSpotModel* materials_ = nullptr;  // spot_ as a material spot, or none
    engine::Ref<engine::Transform> container_;
    CompositeDisposable subscriptions_;
};

}  // namespace korvan
