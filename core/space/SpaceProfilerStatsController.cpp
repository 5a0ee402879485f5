/*
 * Adds up the render cost of a space's spots on request, in a stats object that the caller passes
 * in.
 */
#include "core/space/SpaceProfilerStatsController.h"

#include "core/spots/SpotCapabilities.h"

namespace korvan {

SpaceProfilerStatsController::SpaceProfilerStatsController(std::shared_ptr<SpaceModel> space) {
    SpaceModel* model = space.get();
    subscriptions_.Add(model->GetProfilerStats().Subscribe([model](const std::shared_ptr<SpotProfilerStats>& stats) {
        // Counts are added without a reset: two plain spots turn 3 renderers into 5.
        if (!stats) return;
        for (const auto& spot : model->Spots()) {
            if (auto* profilable = dynamic_cast<IProfilableSpotModel*>(spot.get())) {
                profilable->GetProfilerStats().Execute(stats);
            } else {
                ++stats->Renderers;
                ++stats->Materials;
            }
        }
    }));
}

SpaceProfilerStatsController::~SpaceProfilerStatsController() { Dispose(); }

}  // namespace korvan
