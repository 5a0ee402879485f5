#pragma once
// Answers the space model's GetState and SetState by asking or telling each spot model.

#include <memory>

#include "core/space/SpaceModel.h"
#include "core/space/SpaceState.h"
#include "platform/di/Inject.h"
#include "platform/rx/CompositeDisposable.h"

namespace korvan {

// One per space, in the space's sub-container. Main thread only. It reuses one SpaceState: a
// capture refreshes the same object in place (a caller that keeps it sees it change at the next
// get or set), and an accepted received state becomes that object.
class SpaceStateController final : public IDisposable {
public:
    using Inject = di::Inject<SpaceModel>;
    using Interfaces = di::Interfaces<>;
    explicit SpaceStateController(std::shared_ptr<SpaceModel> space);
    void Dispose() override { disposables_.Dispose(); }

private:
    void OnGetState(const std::shared_ptr<SpaceStateResult>& result);
    void OnSetState(const SpaceSetStateArgs& args);

    std::shared_ptr<SpaceModel> space_;
    std::shared_ptr<SpaceState> state_ = std::make_shared<SpaceState>(std::string());
    std::shared_ptr<SpotStateResult> spotResult_ = std::make_shared<SpotStateResult>();
    CompositeDisposable disposables_;
};

}  // namespace korvan
