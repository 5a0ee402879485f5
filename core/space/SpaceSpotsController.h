#pragma once
// Owns the spot models of one space: creates one per spot record when the data changes, places it
// under the space's "[Spots]" object, passes the space's preview flag, pause state and reset on to
// every spot, and answers the model's audio and pausable spot queries.

#include <memory>

#include "core/space/SpaceModel.h"
#include "core/spots/SpotModelFactory.h"
#include "platform/engine/Transform.h"
#include "platform/rx/CompositeDisposable.h"

namespace korvan {

// One per space sub-container, subscribed from construction until disposal, which disposes the
// spot models (and so their objects and sub-containers). A record whose spot cannot be created
// is logged as an error and skipped. Main thread only.
class SpaceSpotsController final : public IDisposable {
public:
    using Inject = di::Inject<SpaceModel, SpotModelFactory, engine::Ref<engine::Transform>>;
    using Interfaces = di::Interfaces<>;

    SpaceSpotsController(std::shared_ptr<SpaceModel> model, std::shared_ptr<SpotModelFactory> spotFactory,
                         std::shared_ptr<engine::Ref<engine::Transform>> spotsContainer);
    ~SpaceSpotsController() override;

    void Dispose() override;

private:
    void CreateSpots(const std::shared_ptr<SpaceResponse>& data);
    void ResetSpots();
    void SetPaused(bool paused);
    void QueryAudio(const std::shared_ptr<SpotModelList>& into, bool activeOnly) const;
    void QueryPausable(const std::shared_ptr<SpotModelList>& into, bool activeOnly) const;

    std::shared_ptr<SpaceModel> model_;
    std::shared_ptr<SpotModelFactory> spotFactory_;
    engine::Ref<engine::Transform> spotsContainer_;
    CompositeDisposable disposables_;
    CompositeDisposable spotDisposables_;  // the disposable spot models of the current data
};

}  // namespace korvan
