#pragma once
// Marks the objects of a spot template's content that take part in hit testing.

#include <vector>

#include "platform/engine/Component.h"
#include "platform/render/Renderer.h"

namespace korvan {

// A component on a spot template; every spot installer requires one.
class HitTestablesCollection final : public engine::CopyableComponent<HitTestablesCollection> {
public:
    // The renderers of the template's content, when they are known up front.
    std::vector<engine::Ref<render::Renderer>> Renderers;
    // When true, readers fetch the renderers below the object at run time instead of the list
    // (content that is built or downloaded after the template is copied).
    bool RequiresRuntimeUpdate = true;
};

// Beside a renderer: how its texture's alpha clips it in hit tests.
class HitTestableSettings final : public engine::CopyableComponent<HitTestableSettings> {
public:
    bool AlphaClip = true;
    float AlphaCutoff = 0.5f;
};

}  // namespace korvan
