#pragma once
// Answers the space model's GetProfilerStats: each profilable spot adds its own renderer and
// material counts, every other spot counts as one renderer with one material.

#include <memory>

#include "core/space/SpaceModel.h"
#include "platform/rx/CompositeDisposable.h"

namespace korvan {

// One per space sub-container, subscribed from construction until disposal. Main thread only.
class SpaceProfilerStatsController final : public IDisposable {
public:
    using Inject = di::Inject<SpaceModel>;
    using Interfaces = di::Interfaces<>;
    explicit SpaceProfilerStatsController(std::shared_ptr<SpaceModel> space);
    ~SpaceProfilerStatsController() override;

    void Dispose() override { subscriptions_.Dispose(); }

private:
    CompositeDisposable subscriptions_;
};

}  // namespace korvan
