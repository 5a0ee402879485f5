/*
 * Searches a spot's content, inactive objects included, for the parts that draw; a null container
 * gives an empty list.
 */
#include "core/spots/SpotContent.h"

#include "platform/engine/GameObject.h"
#include "platform/render/MaterialGraphic.h"
#include "platform/render/RenderGraphic.h"
#include "platform/render/Renderer.h"

namespace korvan {

namespace {

// Fetches every component and filters by dynamic cast, so T can be an interface that is not itself
// a component type. The pointers do not own their components and must not be kept beyond them.
template <typename T>
std::vector<T*> ComponentsAs(const engine::Ref<engine::Transform>& container) {
    std::vector<T*> result;
    if (!container) return result;
    for (const auto& component : container->GetGameObject().GetComponentsInChildren<engine::Component>(true))
        if (auto* match = dynamic_cast<T*>(component.Get())) result.push_back(match);
    return result;
}

}  // namespace

std::vector<engine::Ref<render::Renderer>> SpotContent::Renderers(const engine::Ref<engine::Transform>& container) {
    if (!container) return {};
    return container->GetGameObject().GetComponentsInChildren<render::Renderer>(true);
}

std::vector<const render::RenderGraphic*> SpotContent::Graphics(const engine::Ref<engine::Transform>& container) {
    auto graphics = ComponentsAs<render::RenderGraphic>(container);
    // Copies the range because a vector of plain pointers does not convert to one of const
    // pointers.
    return {graphics.begin(), graphics.end()};
}

std::vector<render::IMaterialGraphic*> SpotContent::MaterialGraphics(const engine::Ref<engine::Transform>& container) {
    return ComponentsAs<render::IMaterialGraphic>(container);
}

}  // namespace korvan
