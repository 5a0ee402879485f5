#pragma once
// The OBJ model spot's template: its view, settings and installer, and the registration of its
// state class.

#include <memory>

#include "core/spots/SpotInstaller.h"
#include "core/spots/SpotStateTypes.h"
#include "core/spots/SpotView.h"
#include "platform/engine/Template.h"
#include "platform/render/Shader.h"
#include "spots/obj/OBJModelSpotModel.h"

namespace korvan {

// Values of the type set with the template.
struct OBJModelSpotSettings {
    // The shader of the default material, used where the files give none; must be set.
    std::shared_ptr<const render::Shader> Shader;
};

// Shows the spot's size as a box, refreshed after every UpdateScale.
class OBJModelSpotView final : public DefaultSpotView<OBJModelSpotModel, OBJModelSpotResponse> {
public:
    // The box that shows the spot's size; its origin is at its bottom.
    engine::Ref<engine::Transform> Bounds;

protected:
    void Initialize() override;

private:
    void Refresh();
};

class OBJModelSpotInstaller final
    : public SpotInstaller<OBJModelSpotInstaller, OBJModelSpotModel, OBJModelSpotResponse> {
public:
    engine::Ref<engine::Transform> ContentContainer;
    std::shared_ptr<OBJModelSpotSettings> Settings;

    // Fails with std::logic_error when the content container or the settings' shader is missing.
    void InstallBindings() override;
};

// The OBJ spot template: context, installer, hit testables, view with preview and content
// containers and the bounds box, and settings with the textured unlit shader.
std::shared_ptr<engine::Template> ObjModelSpotTemplate();

// Registers OBJModelSpotState (state type 7).
void RegisterObjModelSpotStates(SpotStateTypes& types);

}  // namespace korvan
