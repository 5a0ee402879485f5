#pragma once
// Loads a code spot: there is nothing to download, so every Load ends Loaded at once.

#include <memory>

#include "spots/code/BlocksCodeSpotModel.h"
#include "platform/rx/CompositeDisposable.h"

namespace korvan {

// In the code spot's sub-container, subscribed from construction until disposal.
class BlocksSpotController final : public IDisposable {
public:
    using Inject = di::Inject<BlocksCodeSpotModel>;
    using Interfaces = di::Interfaces<>;
    explicit BlocksSpotController(std::shared_ptr<BlocksCodeSpotModel> model);
    void Dispose() override { subscriptions_.Dispose(); }

private:
    CompositeDisposable subscriptions_;
};

}  // namespace korvan
