/*
 * Unloads in the late disposal step, after the space has let go of its assets.
 */
#include "core/space/SpaceController.h"

#include "platform/engine/Resources.h"

namespace korvan {

void SpaceController::LateDispose() { engine::Resources::UnloadUnusedAssets(); }

}  // namespace korvan
