#pragma once
// Shows a single spot of a space and hides all others (through the spots' mute), and undoes that.
// One per space; the isolate and unisolate actions call it. Main thread only.

#include <memory>

#include "platform/di/Inject.h"
#include "platform/engine/Guid.h"

namespace korvan {

class ISpotModel;
class SpaceModel;

class IsolateSpotController final {
public:
    using Interfaces = di::Interfaces<>;
    using Inject = di::Inject<SpaceModel>;
    explicit IsolateSpotController(std::shared_ptr<SpaceModel> space);

    // No spot with that uuid keeps the current isolation; another spot moves it.
    void IsolateSpot(const Guid& uuid);
    // Only the isolated spot's uuid lifts the isolation.
    void UnisolateSpot(const Guid& uuid);
    std::shared_ptr<ISpotModel> IsolatedSpot() const { return isolated_.lock(); }

private:
    std::weak_ptr<SpaceModel> space_;
    std::weak_ptr<ISpotModel> isolated_;
};

}  // namespace korvan
