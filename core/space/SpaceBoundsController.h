#pragma once
// Keeps the space model's Bounds: the box around all spot records of the space, always holding the
// space origin. Computed when the data arrives while the space is in preview, again each time the
// space returns to preview, and with every new data once the space has been in preview.

#include <memory>

#include "core/space/SpaceModel.h"
#include "platform/rx/CompositeDisposable.h"

namespace korvan {

// One per space sub-container, subscribed from construction until disposal. Main thread only.
class SpaceBoundsController final : public IDisposable {
public:
    using Inject = di::Inject<SpaceModel>;
    using Interfaces = di::Interfaces<>;
    explicit SpaceBoundsController(std::shared_ptr<SpaceModel> model);
    ~SpaceBoundsController() override;

    // The box from the origin grown by each record's GetBounds(), in the space's frame.
    static Bounds Compute(const SpaceResponse& data);

    void Dispose() override { subscriptions_.Dispose(); }

private:
    CompositeDisposable subscriptions_;
};

}  // namespace korvan
