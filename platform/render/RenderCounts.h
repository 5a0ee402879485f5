#pragma once
// The renderer and material counts that profiler statistics report.

#include <span>

#include "platform/engine/Object.h"

namespace korvan::render {

class Renderer;
class RenderGraphic;

struct RenderCounts {
    int renderers = 0;  // renderers and graphics
    int materials = 0;  // distinct materials among their shared materials and graphic materials
};

// Destroyed renderers and empty material slots are left out.
RenderCounts CountRenderersAndMaterials(std::span<const engine::Ref<Renderer>> renderers,
                                        std::span<const RenderGraphic* const> graphics = {});

}  // namespace korvan::render
