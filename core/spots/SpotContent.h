#pragma once
// The content container of a spot: the object under which a spot type builds or loads what it
// shows. Each spot type's installer binds it under this id; the shared spot controllers read it.

#include <string_view>
#include <vector>

#include "platform/di/Inject.h"
#include "platform/engine/Transform.h"

namespace korvan {

namespace render {
class Renderer;
class RenderGraphic;
class IMaterialGraphic;
}  // namespace render

inline constexpr std::string_view kSpotContentContainerId = "SpotContentContainer";
using SpotContentContainer = di::Id<engine::Ref<engine::Transform>, "SpotContentContainer">;

// What lies under a content container, inactive objects included, in hierarchy order. A missing
// container holds nothing.
struct SpotContent {
    static std::vector<engine::Ref<render::Renderer>> Renderers(const engine::Ref<engine::Transform>& container);
    // UI graphics as the profiler counts them.
    static std::vector<const render::RenderGraphic*> Graphics(const engine::Ref<engine::Transform>& container);
    // UI graphics as hit testing colours them.
    static std::vector<render::IMaterialGraphic*> MaterialGraphics(const engine::Ref<engine::Transform>& container);
};

}  // namespace korvan
