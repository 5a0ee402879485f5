/*
 * Captures and applies the state of a whole space, spot by spot. Both directions share state_:
 * OnGetState refills it and hands it out, and OnSetState replaces it with a received state once
 * the uuid matches the loaded space.
 */
#include "core/space/SpaceStateController.h"

namespace korvan {

namespace {

std::optional<std::string> SpaceUuidOf(const SpaceModel& space) {
    const auto& data = space.Data().Value();
    if (!data) return std::nullopt;
    return data->Uuid.ToString();
}

}  // namespace

SpaceStateController::SpaceStateController(std::shared_ptr<SpaceModel> space) : space_(std::move(space)) {
    disposables_.Add(space_->SetState().Subscribe([this](const SpaceSetStateArgs& args) { OnSetState(args); }));
    disposables_.Add(space_->GetState().Subscribe(
        [this](const std::shared_ptr<SpaceStateResult>& result) { OnGetState(result); }));
}

void SpaceStateController::OnGetState(const std::shared_ptr<SpaceStateResult>& result) {
    state_->Uuid = SpaceUuidOf(*space_);
    const auto& spots = space_->Spots();
    const int count = spots.Count();
    // Entries are reused while the count is unchanged; otherwise the list restarts with null
    // entries.
    if (!state_->Spots || state_->Spots->size() != static_cast<size_t>(count)) state_->Spots.emplace(count);
    auto& entries = *state_->Spots;
    for (int i = 0; i < count; ++i) {
        const auto& spot = spots[i];
        spotResult_->Dispose();
        // A spot whose GetState cannot run keeps the entry of the previous capture.
        if (spot->GetState().Execute(spotResult_)) entries[i] = spotResult_->Value();
        // A spot with no entry yet gets a placeholder carrying its uuid, so no entry is null when
        // IsActive is written.
        if (!entries[i]) entries[i] = std::make_shared<UndefinedSpotState>(spot->Uuid().ToString());
        entries[i]->IsActive = spot->IsActiveSelf().Value();
    }
    spotResult_->Dispose();
    if (result) result->SetValue(state_);
}

void SpaceStateController::OnSetState(const SpaceSetStateArgs& args) {
    const auto& state = args.State;
    if (!state) return;
    const auto uuid = SpaceUuidOf(*space_);
    // A state without a uuid, or for another space, is ignored.
    if (!uuid || state->Uuid != uuid) return;
    state_ = state;
    if (!state->Spots) return;
    for (int i = 0; i < space_->Spots().Count(); ++i) {
        // Copied: a spot's state handling may change the collection.
        const auto spot = space_->Spots()[i];
        auto entry = state->GetSpotState(spot->Uuid().ToString());
        // Runs even when `entry` is null; only the active flag below needs an entry.
        spot->SetState().Execute(SpotSetStateArgs(entry, args.Options));
        if (entry) spot->IsActiveSelf().SetValue(entry->IsActive);
    }
}

}  // namespace korvan
