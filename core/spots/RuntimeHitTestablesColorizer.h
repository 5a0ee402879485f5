#pragma once
// Colours a spot's content for hit testing each time it has loaded: content is built or
// downloaded after the spot's colorizer first coloured the template.

#include <memory>

#include "core/spots/SpotContent.h"
#include "platform/di/Inject.h"
#include "platform/rx/Disposable.h"

namespace korvan {

class ISpotModel;
class IHitTestableColorizer;

// One per spot, in the spot's sub-container where hit testing is installed. Main thread only.
class RuntimeHitTestablesColorizer final : public IDisposable {
public:
    using Inject = di::Inject<ISpotModel, SpotContentContainer, IHitTestableColorizer>;
    using Interfaces = di::Interfaces<>;
    RuntimeHitTestablesColorizer(std::shared_ptr<ISpotModel> spot,
                                 std::shared_ptr<engine::Ref<engine::Transform>> container,
                                 std::shared_ptr<IHitTestableColorizer> colorizer);
    ~RuntimeHitTestablesColorizer() override;

    void Dispose() override;

private:
    void ColorContent();

    std::shared_ptr<ISpotModel> spot_;
    engine::Ref<engine::Transform> container_;
    std::shared_ptr<IHitTestableColorizer> colorizer_;
    DisposablePtr subscription_;
};

}  // namespace korvan
