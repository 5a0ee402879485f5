#pragma once
// The glTF spot's template: its view, settings and installer, and the registration of its state
// class.

#include <memory>

#include "core/spots/SpotInstaller.h"
#include "core/spots/SpotStateTypes.h"
#include "core/spots/SpotView.h"
#include "platform/engine/Template.h"
#include "platform/render/Texture.h"
#include "spots/gltf/GLTFSpotModel.h"

namespace korvan {

// Values of the type set with the template.
struct GLTFSpotSettings {
    // Written as PNG for every image a zip package names but lacks: must be set, readable and
    // uncompressed.
    std::shared_ptr<render::Texture2D> FallbackTexture;

    // Fails with std::logic_error naming what is unusable.
    void Validate() const;
    // A white 2 x 2 fallback texture.
    static std::shared_ptr<GLTFSpotSettings> Default();
};

// Shows the spot's size as a box, refreshed after every UpdateScale.
class GLTFSpotView final : public DefaultSpotView<GLTFSpotModel, GltfSpotResponse> {
public:
    // The box that shows the spot's size; its origin is at its bottom.
    engine::Ref<engine::Transform> Bounds;

protected:
    void Initialize() override;

private:
    void Refresh();
};

class GLTFSpotInstaller final : public SpotInstaller<GLTFSpotInstaller, GLTFSpotModel, GltfSpotResponse> {
public:
    engine::Ref<engine::Transform> ContentContainer;
    std::shared_ptr<GLTFSpotSettings> Settings;

    // Fails with std::logic_error when the content container or the settings are unusable.
    void InstallBindings() override;
};

// The glTF spot template: context, installer, hit testables, view with preview and content
// containers and the bounds box, and settings with a white fallback texture.
std::shared_ptr<engine::Template> GltfSpotTemplate();

// Registers GLTFSpotState (state type 16).
void RegisterGltfSpotStates(SpotStateTypes& types);

}  // namespace korvan
