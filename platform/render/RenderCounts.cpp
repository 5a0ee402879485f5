/*
 * Counts what is drawn and with how many different materials, in one pass over the renderers and
 * one over the graphics that share a single set of material addresses.
 */
#include "platform/render/RenderCounts.h"

#include <unordered_set>

#include "platform/render/Material.h"
#include "platform/render/RenderGraphic.h"
#include "platform/render/Renderer.h"

namespace korvan::render {

RenderCounts CountRenderersAndMaterials(std::span<const engine::Ref<Renderer>> renderers,
                                        std::span<const RenderGraphic* const> graphics) {
    RenderCounts counts;
    // Keyed by address: two renderers and a graphic sharing one material count as 3 renderers and
    // 1 material, while two equal copies count as 2.
    std::unordered_set<const Material*> materials;
    for (const auto& renderer : renderers) {
        if (!renderer) continue;
        ++counts.renderers;
        for (const auto& material : renderer->SharedMaterials())
            if (material) materials.insert(material.get());
    }
    for (const RenderGraphic* graphic : graphics) {
        if (!graphic) continue;
        // Counted before its material is looked at, so a graphic without one still counts.
        ++counts.renderers;
        if (auto material = graphic->MaterialForRendering()) materials.insert(material.get());
    }
    counts.materials = static_cast<int>(materials.size());
    return counts;
}

}  // namespace korvan::render
