#pragma once
// Settings of render-based hit testing, held by the core installer.

#include <memory>

#include "platform/render/Material.h"
#include "platform/render/Shader.h"

namespace korvan {

struct RenderBasedHitTestingSettings {
    // Draws hit-testables in their hit-test colour; required.
    std::shared_ptr<const render::Shader> ReplacementShader;
    // For UI graphics that still use their default material; required.
    std::shared_ptr<render::Material> UIDefaultMaterial;
    // Size of the camera-test image relative to the screen.
    float CameraTestRenderScale = 0.5f;

    // The built-in replacement shader and a UI material drawn by it.
    static std::shared_ptr<RenderBasedHitTestingSettings> Default();
};

}  // namespace korvan
