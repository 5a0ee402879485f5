#pragma once
// The runtime's project installer: binds, once per run, the services every space shares and the
// SDK facade's dependencies, and installs the backend core (whose IBackendService gives way to one
// the host bound before).

#include <memory>

#include "backend/http/BackendSettings.h"
#include "core/hit-testing/RenderBasedHitTestingSettings.h"
#include "core/space/ProjectInstaller.h"
#include "core/spots/SpotTemplates.h"
#include "platform/engine/Template.h"
#include "spots/assets/shaders/RuntimeShadersSettings.h"

namespace korvan {

// The program makes one and registers it under "Installers" before the project container is
// installed. Its settings stand for what an editor would set.
class KorvanCoreInstaller final : public ProjectInstaller {
public:
    struct Settings {
        // The space content template (carrying a SpaceModelInstaller); by default SpaceModelTemplate()
        // with the SDK's SdkSpaceModelInstaller, which gives each space its default space-switch handler,
        // and the asset pipeline's SpaceAssetsInstaller (shared requests, cache clearing).
        std::shared_ptr<engine::Template> SpaceModelTemplate;
        // The spot templates of the types this program builds.
        std::shared_ptr<SpotsSettingsAsset> SpotsSettings;
        // Where the runtime shader bundles are kept and whether their list comes from the backend.
        RuntimeShadersSettings RuntimeShaders;
        // The backend core's base address and request settings, given to the backend installer
        // only; the defaults when none.
        std::shared_ptr<korvan::BackendSettings> BackendSettings;
        // The replacement shader and UI material of hit testing; the built-in ones when none.
        std::shared_ptr<RenderBasedHitTestingSettings> HitTestingSettings;
    };

    explicit KorvanCoreInstaller(Settings settings);

protected:
    void Install() override;

private:
    Settings settings_;
};

}  // namespace korvan
