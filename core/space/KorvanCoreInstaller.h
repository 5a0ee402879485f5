#pragma once
// The runtime's project installer: binds, once per run, the services every space shares and the
// SDK facade's dependencies.

#include <memory>

#include "core/space/ProjectInstaller.h"
#include "core/spots/SpotTemplates.h"
#include "platform/engine/Template.h"
#include "spots/assets/LocalRuntimeShaders.h"

namespace korvan {

// The program makes one and registers it under "Installers" before the project container is
// installed. Its settings stand for what an editor would set.
class KorvanCoreInstaller final : public ProjectInstaller {
public:
    struct Settings {
        // The space content template (carrying a SpaceModelInstaller); SpaceModelTemplate() by default.
        std::shared_ptr<engine::Template> SpaceModelTemplate;
        // The spot templates of the types this program builds.
        std::shared_ptr<SpotsSettingsAsset> SpotsSettings;
        // Which runtime shader service is bound until the shader bundles come from the backend.
        RuntimeShadersSettings RuntimeShaders;
    };

    explicit KorvanCoreInstaller(Settings settings);

protected:
    void Install() override;

private:
    Settings settings_;
};

}  // namespace korvan
