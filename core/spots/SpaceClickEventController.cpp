/*
 * Connects the space's input model, the spot's Click command and the action of the spot's record.
 * A reported click with this spot's id executes Click, and a subscriber to Click then runs the
 * action, if the record yields one. The same wiring answers the input model's question whether the
 * spot is clickable.
 */
#include "core/spots/SpaceClickEventController.h"

#include <stdexcept>

#include "core/actions/Actions.h"
#include "core/input/ISpaceInputModel.h"
#include "core/spots/SpotCapabilities.h"
#include "core/spots/SpotModel.h"
#include "platform/di/DiContainer.h"
#include "platform/rx/Disposable.h"

namespace korvan {

SpaceClickEventController::SpaceClickEventController(std::shared_ptr<Guid> uuid,
                                                     std::shared_ptr<IClickableSpotModel> model,
                                                     std::shared_ptr<ISpotModel> spot,
                                                     std::shared_ptr<ActionFactory> actionFactory,
                                                     std::shared_ptr<ISpaceInputModel> spaceInputModel)
    : uuid_(*uuid),
      model_(std::move(model)),
      spot_(spot),
      actionFactory_(std::move(actionFactory)),
      spaceInputModel_(std::move(spaceInputModel)) {}

SpaceClickEventController::~SpaceClickEventController() { Dispose(); }

void SpaceClickEventController::Initialize() {
    if (!model_) return;
    if (!spaceInputModel_) throw std::logic_error("SpaceClickEventController needs the space's ISpaceInputModel");
    if (!actionFactory_) throw std::logic_error("SpaceClickEventController needs the space's ActionFactory");
    // The raw pointer stays valid in the subscribers because this controller owns the model and
    // ends the subscriptions in its destructor.
    auto* model = model_.get();
    const Guid uuid = uuid_;
    AddTo(spaceInputModel_->Clicked().Subscribe([model, uuid](const std::shared_ptr<ClickedEventArgs>& click) {
        if (click && click->SpotUuid == uuid) model->Click().Execute();
    }),
          disposables_);

    auto spot = spot_.lock();
    auto* spotModel = dynamic_cast<SpotModel*>(spot.get());
    // Leaving here or at the next two checks keeps the forwarding of clicks above, but the spot
    // does not report itself as clickable.
    if (!spotModel || !spotModel->AbstractResponse()) return;
    const auto& record = spotModel->AbstractResponse()->ClickAction();
    if (!record) return;
    action_ = actionFactory_->Create(record);
    if (!action_) return;

    model->HasClickAction().SetValue(true);
    // The subscriber holds the spot weakly, so the wired action does not keep it alive; once the
    // spot is gone, Click no longer runs the action.
    std::weak_ptr<ISpotModel> weakSpot = spot_;
    auto action = action_;
    AddTo(model->Click().Subscribe([action, weakSpot](rx::Unit) {
        if (auto spot = weakSpot.lock()) action->Execute(spot);
    }),
          disposables_);
    // HasClickAction is read at each question, so a later change of the property changes the
    // answer. The query is only ever marked, never cleared, which leaves other spots' answers
    // alone.
    AddTo(spaceInputModel_->IsSpotClickable().Subscribe(
              [model, uuid](const std::shared_ptr<IsSpotClickableQueryArgs>& query) {
                  if (query && query->SpotUuid == uuid && model->HasClickAction().Value()) query->MarkAsClickable();
              }),
          disposables_);
}

void SpaceClickEventController::Dispose() { disposables_.Clear(); }

void BindSpaceClickEventController(di::DiContainer& container) {
    container.BindInterfacesTo<SpaceClickEventController>().AsSingle().NonLazy();
}

}  // namespace korvan
