/*
 * Registers the controller under its own type and its interfaces as one shared instance, created
 * without waiting for a request.
 */
#include "blocks/BlocksInstaller.h"

#include "blocks/BlocksController.h"
#include "core/input/ISpaceInputModel.h"
#include "core/player/PlayerCamera.h"
#include "core/space/SpaceModel.h"
#include "platform/di/DiContainer.h"

namespace korvan::blocks {

void BindBlocksController(di::DiContainer& container) {
    container.BindInterfacesAndSelfTo<BlocksController>().AsSingle().NonLazy();
}

}  // namespace korvan::blocks
