#pragma once
// The installer component of the code spot template, and the code spot's state class registration.

#include <memory>

#include "core/spots/SpotInstaller.h"
#include "core/spots/SpotStateTypes.h"
#include "platform/engine/Template.h"
#include "spots/code/BlocksCodeSpotModel.h"

namespace korvan {

class BlocksSpotInstaller final
    : public SpotInstaller<BlocksSpotInstaller, BlocksCodeSpotModel, BlocksSpotResponse> {
public:
    void InstallBindings() override;
};

// The code spot template: a GameObjectContext, a BlocksSpotInstaller and a HitTestablesCollection.
std::shared_ptr<engine::Template> BlocksSpotTemplate();

// Registers BlocksSpotState (state type 17).
void RegisterBlocksSpotStates(SpotStateTypes& types);

}  // namespace korvan
