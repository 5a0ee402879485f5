/*
 * Adds the renderer and material counts of one spot's content to the stats object that a profiler
 * question carries. The counts are kept between questions, with the container's child count as the
 * key that tells whether they still hold.
 */
#include "core/spots/RuntimeProfilerStatsController.h"

#include "core/spots/ISpotModel.h"
#include "core/spots/SpotCapabilities.h"
#include "platform/render/RenderCounts.h"
#include "platform/render/Renderer.h"

namespace korvan {

RuntimeProfilerStatsController::RuntimeProfilerStatsController(std::shared_ptr<ISpotModel> spot,
                                                               std::shared_ptr<engine::Ref<engine::Transform>> container)
    : spot_(std::move(spot)), container_(container ? *container : nullptr) {
    auto* profilable = dynamic_cast<IProfilableSpotModel*>(spot_.get());
    if (!profilable) return;
    subscription_ = profilable->GetProfilerStats().Subscribe([this](const std::shared_ptr<SpotProfilerStats>& stats) {
        if (stats) AddTo(*stats);
    });
}

RuntimeProfilerStatsController::~RuntimeProfilerStatsController() { Dispose(); }

void RuntimeProfilerStatsController::AddTo(SpotProfilerStats& stats) {
    const int childCount = container_ ? container_->ChildCount() : 0;
    // The stored child count and both totals start at 0, so an empty container is answered without
    // a search. Going from 0 to 2 children triggers a count, and dropping back to 0 triggers
    // another.
    if (childCount != childCount_) {
        childCount_ = childCount;
        const auto renderers = SpotContent::Renderers(container_);
        const auto graphics = SpotContent::Graphics(container_);
        const auto counts = render::CountRenderersAndMaterials(renderers, graphics);
        renderers_ = counts.renderers;
        materials_ = counts.materials;
    }
    // Added rather than assigned, so one stats object can gather totals from several spots.
    stats.Renderers += renderers_;
    stats.Materials += materials_;
}

void RuntimeProfilerStatsController::Dispose() {
    if (auto subscription = std::move(subscription_)) subscription->Dispose();
}

}  // namespace korvan
