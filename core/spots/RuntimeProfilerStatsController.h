#pragma once
// Answers a profilable spot's GetProfilerStats with the renderers and distinct materials of its
// content. The counts are taken again only when the content container's number of direct
// children changed since the last question, so asking every frame stays cheap; content that
// changes without changing that number keeps its earlier counts.

#include <memory>

#include "core/spots/SpotContent.h"
#include "platform/di/Inject.h"
#include "platform/rx/Disposable.h"

namespace korvan {

class ISpotModel;
struct SpotProfilerStats;

// One per spot, in the spot's sub-container; a spot that is not an IProfilableSpotModel gets
// nothing. Main thread only.
class RuntimeProfilerStatsController final : public IDisposable {
public:
    using Inject = di::Inject<ISpotModel, SpotContentContainer>;
    using Interfaces = di::Interfaces<>;
    RuntimeProfilerStatsController(std::shared_ptr<ISpotModel> spot,
                                   std::shared_ptr<engine::Ref<engine::Transform>> container);
    ~RuntimeProfilerStatsController() override;

    void Dispose() override;

private:
    void AddTo(SpotProfilerStats& stats);

    std::shared_ptr<ISpotModel> spot_;
    engine::Ref<engine::Transform> container_;
    int childCount_ = 0;
    int renderers_ = 0;
    int materials_ = 0;
    DisposablePtr subscription_;
};

}  // namespace korvan
