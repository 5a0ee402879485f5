#pragma once
// The model of a code spot: the spot that carries a space's script. Its script runs in the Blocks
// engine; the spot itself only loads at once and can be paused and resumed.

#include "core/data/BlocksSpotResponse.h"
#include "core/spots/SpotCapabilities.h"
#include "core/spots/SpotModel.h"

namespace korvan {

class BlocksCodeSpotModel : public SpotModelOf<BlocksCodeSpotModel, BlocksSpotResponse>, public IPausableSpotModel {
public:
    // Without conditions: the script host decides what pausing means.
    const rx::ReactiveCommand<>& Pause() const override { return pause_; }
    const rx::ReactiveCommand<>& Resume() const override { return resume_; }

    void Dispose() override;

protected:
    using SpotModelOf::SpotModelOf;

private:
    rx::ReactiveCommand<> pause_;
    rx::ReactiveCommand<> resume_;
};

// The form the code spot's container makes.
class NonAbstractBlocksCodeSpotModel final : public BlocksCodeSpotModel {
public:
    using Inject = SpotModelOf::Inject;
    NonAbstractBlocksCodeSpotModel(std::shared_ptr<engine::Ref<engine::GameObject>> sceneObject,
                                   std::shared_ptr<BlocksSpotResponse> response)
        : BlocksCodeSpotModel(std::move(sceneObject), std::move(response)) {}
};

}  // namespace korvan
