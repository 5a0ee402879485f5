#pragma once
// The base of every spot type's state controller: answers the spot's GetState and SetState.

#include <memory>
#include <string>

#include "core/spots/ISpotModel.h"
#include "platform/rx/CompositeDisposable.h"

namespace korvan {

// Lives in the spot's sub-container, subscribed to its model from construction until disposal.
// SetState ignores a missing state and one for another uuid; a TState is applied through
// SetState(state, options); then, only while the spot is hidden, the state's IsActive is applied
// (showing a hidden spot; hiding a shown one is left to the space). GetState stores GetState() —
// or an UndefinedSpotState of the spot when that is none — with IsActive = the spot's
// IsActiveSelf; controllers subscribed later may amend it in place.
template <typename TState>
class SpotStateControllerBase : public IDisposable {
public:
    ~SpotStateControllerBase() override = default;

    void Dispose() override { Disposables.Dispose(); }

protected:
    explicit SpotStateControllerBase(std::shared_ptr<ISpotModel> spot)
        : Spot(std::move(spot)), SpotUuid(Spot->Uuid().ToString()) {
        Disposables.Add(Spot->SetState().Subscribe([this](const SpotSetStateArgs& args) { OnSetState(args); }));
        Disposables.Add(Spot->GetState().Subscribe(
            [this](const std::shared_ptr<SpotStateResult>& result) { OnGetState(result); }));
    }

    virtual void SetState(const std::shared_ptr<TState>& state, const SetStateOptions& options) = 0;
    virtual std::shared_ptr<TState> GetState() = 0;

    const std::shared_ptr<ISpotModel> Spot;
    const std::string SpotUuid;
    CompositeDisposable Disposables;

private:
    void OnSetState(const SpotSetStateArgs& args) {
        if (!args.State || args.State->Uuid != SpotUuid) return;
        if (auto state = std::dynamic_pointer_cast<TState>(args.State)) SetState(state, args.Options);
        if (!Spot->IsActiveSelf().Value()) Spot->SetActive().Execute(args.State->IsActive);
    }

    void OnGetState(const std::shared_ptr<SpotStateResult>& result) {
        if (!result) return;
        std::shared_ptr<SpotStateBase> state = GetState();
        if (!state) state = std::make_shared<UndefinedSpotState>(SpotUuid);
        state->IsActive = Spot->IsActiveSelf().Value();
        result->SetValue(std::move(state));
    }
};

}  // namespace korvan
