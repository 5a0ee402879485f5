#pragma once
// Turns a click on its spot, reported by the space's input model, into the spot's Click command,
// and runs the click action of the spot's record on every Click. One per spot, in the spot's
// sub-container; its subscriptions end with it. Main thread only.

#include <memory>

#include "platform/di/Inject.h"
#include "platform/di/Lifecycle.h"
#include "platform/engine/Guid.h"
#include "platform/rx/CompositeDisposable.h"

namespace korvan {

namespace di {
class DiContainer;
}

class ActionFactory;
class IAction;
class IClickableSpotModel;
class ISpaceInputModel;
class ISpotModel;

class SpaceClickEventController final : public di::IInitializable, public IDisposable {
public:
    using Interfaces = di::Interfaces<di::IInitializable, IDisposable>;
    // The action factory and the input model come from the space's container; a spot type that
    // is not clickable needs neither.
    using Inject = di::Inject<Guid, di::Optional<IClickableSpotModel>, di::Optional<ISpotModel>,
                              di::Optional<ActionFactory>, di::Optional<ISpaceInputModel>>;
    SpaceClickEventController(std::shared_ptr<Guid> uuid, std::shared_ptr<IClickableSpotModel> model,
                              std::shared_ptr<ISpotModel> spot, std::shared_ptr<ActionFactory> actionFactory,
                              std::shared_ptr<ISpaceInputModel> spaceInputModel);
    ~SpaceClickEventController() override;

    // A spot type that is not clickable gets nothing. A click on this spot executes Click whether
    // or not the record has a click action, so spot types can react to clicks themselves.
    void Initialize() override;
    void Dispose() override;

private:
    Guid uuid_;
    std::shared_ptr<IClickableSpotModel> model_;
    std::weak_ptr<ISpotModel> spot_;
    std::shared_ptr<ActionFactory> actionFactory_;
    std::shared_ptr<ISpaceInputModel> spaceInputModel_;
    std::shared_ptr<IAction> action_;
    CompositeDisposable disposables_;
};

// Binds the controller, eager, in a spot's sub-container; the spot installers' base calls it.
void BindSpaceClickEventController(di::DiContainer& container);

}  // namespace korvan
