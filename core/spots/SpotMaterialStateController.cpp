/*
 * Mirrors a spot's material changes in one record object. Commands rewrite its entries, captured
 * states receive a pointer to it, and a received state's entries replace its own and are applied
 * through MaterialSet. A change of the renderer list applies the record again, which is how
 * rebuilt content gets its changes back.
 */
#include "core/spots/SpotMaterialStateController.h"

#include <algorithm>

#include "core/spots/IMaterialsSpotModel.h"
#include "core/spots/SpotCapabilities.h"

namespace korvan {

using MaterialState = ISpotMaterialState::MaterialState;

// spot_ is declared first, so it is set before materials_ and record_ read it; the parameter
// itself has been moved from by then. Holding spot_ also keeps materials_ valid, as it points into
// the same object.
SpotMaterialStateController::SpotMaterialStateController(std::shared_ptr<ISpotModel> spot)
    : spot_(std::move(spot)),
      materials_(dynamic_cast<IMaterialsSpotModel*>(spot_.get())),
      record_(std::make_shared<ISpotMaterialState::MaterialStates>(spot_->Uuid().ToString())) {
    if (!materials_) return;
    disposables_.Add(materials_->MaterialUpdate().Subscribe([this](const MaterialCommandParams& params) { Record(params); }));
    disposables_.Add(spot_->GetState().Subscribe(
        [this](const std::shared_ptr<SpotStateResult>& result) { OnGetState(result); }));
    disposables_.Add(spot_->SetState().Subscribe([this](const SpotSetStateArgs& args) { OnSetState(args); }));
    if (auto* resettable = dynamic_cast<IResettableSpotModel*>(spot_.get())) {
        // The spot's own reset restores its materials; nothing is applied here.
        disposables_.Add(resettable->Reset().Subscribe([this] { record_->States.reset(); }));
    }
    disposables_.Add(materials_->Renderers().Subscribe([this](const SpotRendererList&) { ApplyRecorded(); }));
}

SpotMaterialStateController::~SpotMaterialStateController() { Dispose(); }

void SpotMaterialStateController::Record(const MaterialCommandParams& params) {
    std::vector<MaterialState> entries = record_->States.value_or(std::vector<MaterialState>{});
    if (const SpotRendererList renderers = materials_->Renderers().Value()) {
        for (const auto& renderer : *renderers) {
            if (!renderer) continue;  // destroyed since the list was made
            if (params.MeshName && *params.MeshName != renderer->GetGameObject().Name()) continue;
            // An entry without a mesh name survives a named change: if slot 0 is recorded for all
            // meshes, a change of slot 0 on A is appended behind it, and a later unnamed change
            // removes both. When several renderers match, each pass erases the entry added by the
            // pass before, so one remains.
            std::erase_if(entries, [&params](const MaterialState& entry) {
                return entry.MaterialId == params.MaterialId && (!params.MeshName || entry.MeshName == params.MeshName);
            });
            entries.emplace_back(params);
        }
    }
    // States captured earlier share this record, so they show the new entries too.
    record_->States = std::move(entries);
    spot_->NotifyStateChanged();
}

void SpotMaterialStateController::OnGetState(const std::shared_ptr<SpotStateResult>& result) const {
    if (!result) return;
    if (auto* state = dynamic_cast<ISpotMaterialState*>(result->Value().get())) state->materialStates = record_;
}

void SpotMaterialStateController::OnSetState(const SpotSetStateArgs& args) {
    // A state meant for another spot is not this spot's to take, as the spot's state controller
    // also ignores it.
    if (!args.State || args.State->Uuid != record_->Uuid) return;
    const auto* state = dynamic_cast<const ISpotMaterialState*>(args.State.get());
    if (!state || !state->materialStates) return;
    // A received record with absent States clears the changes held here.
    record_->States = state->materialStates->States;
    ApplyRecorded();
}

void SpotMaterialStateController::ApplyRecorded() const { materials_->MaterialSet().Execute(record_); }

}  // namespace korvan
