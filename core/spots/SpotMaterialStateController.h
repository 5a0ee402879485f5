#pragma once
// Keeps the material changes of one spot: records what scripts change, puts the record into every
// captured state, takes the changes of a received state, and has them applied again to rebuilt
// content.

#include <memory>

#include "core/spots/ISpotModel.h"
#include "core/spots/SpotMaterialState.h"
#include "platform/di/Inject.h"
#include "platform/rx/CompositeDisposable.h"

namespace korvan {

class IMaterialsSpotModel;

// One per spot, in the spot's sub-container, bound after the spot's state controller so that it
// amends the state that controller captured. For a spot type without materials it only holds the
// empty record. Main thread only; the subscriptions end with Dispose (at the latest on
// destruction).
//
// At most one entry exists per material slot and mesh name: a change replaces the entries of its
// slot on the same mesh, and a change without a mesh name every entry of its slot. A change that
// no renderer matches records nothing, but the state change is still signalled.
class SpotMaterialStateController final : public IDisposable {
public:
    using Inject = di::Inject<ISpotModel>;
    using Interfaces = di::Interfaces<IDisposable>;
    explicit SpotMaterialStateController(std::shared_ptr<ISpotModel> spot);
    ~SpotMaterialStateController() override;

    void Dispose() override { disposables_.Dispose(); }

    // The record captured states carry (the same object every time).
    const std::shared_ptr<ISpotMaterialState::MaterialStates>& MaterialStates() const { return record_; }

private:
    void Record(const MaterialCommandParams& params);
    void OnGetState(const std::shared_ptr<SpotStateResult>& result) const;
    void OnSetState(const SpotSetStateArgs& args);
    void ApplyRecorded() const;

    std::shared_ptr<ISpotModel> spot_;
    IMaterialsSpotModel* materials_ = nullptr;  // the spot itself, when it has materials
    std::shared_ptr<ISpotMaterialState::MaterialStates> record_;
    CompositeDisposable disposables_;
};

}  // namespace korvan
