#pragma once
// Binds the space's Blocks controller in a space's container.

namespace korvan::di {
class DiContainer;
}

namespace korvan::blocks {

void BindBlocksController(di::DiContainer& container);

}  // namespace korvan::blocks
