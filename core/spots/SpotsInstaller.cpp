#include "core/spots/SpotsInstaller.h"

#include <stdexcept>
#include <string>

#include "core/spots/CustomSpotsFactory.h"
#include "core/spots/SpotModelFactory.h"

namespace korvan {

void SpotsInstaller::InstallBindings() {
    if (!templates_) throw std::logic_error("SpotsInstaller._spotTemplates cannot be null");
    // The types of this build. The other required templates (image, video, text, holo presenter,
    // OBJ model, image portal, video portal, asset bundle, augmented image, 3D text, AI avatar,
    // particles) join this check with their types; audio and glTF are never required.
    const std::pair<const char*, const std::shared_ptr<engine::Template>*> required[] = {
        {"UnknownSpotTemplate", &templates_->UnknownSpotTemplate},
        {"BlocksSpotTemplate", &templates_->BlocksSpotTemplate},
    };
    for (const auto& [field, source] : required)
        if (!*source) throw std::logic_error(std::string("SpotsInstaller.") + field + " cannot be null");

    auto& container = Container();
    container.BindInterfacesAndSelfTo<CustomSpotsFactory>().AsCached();
    container.BindFactory<SpotModelFactory>().FromMethod(
        [](di::DiContainer& space, std::shared_ptr<SpotResponse> record) {
            return space.Resolve<CustomSpotsFactory>()->Create(std::move(record));
        });
}

}  // namespace korvan
