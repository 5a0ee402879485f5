#pragma once
// Marks the objects of a spot template's content that take part in hit testing.

#include "platform/engine/Component.h"

namespace korvan {

// A component on a spot template; every spot installer requires one. The renderers it will list
// come with the render layer; until then readers always look below the object at run time.
class HitTestablesCollection final : public engine::CopyableComponent<HitTestablesCollection> {
public:
    // When true, readers fetch the renderers below the object at run time instead of a fixed list.
    bool RequiresRuntimeUpdate = true;
};

}  // namespace korvan
