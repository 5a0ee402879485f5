#pragma once
// Binds, in the project container, the services that all spaces share and the factory that makes
// each space's model in its own sub-container.

#include <memory>

#include "core/spots/SpotTemplates.h"
#include "platform/di/Installer.h"
#include "platform/engine/Template.h"

namespace korvan {

// Run by the core installer, which hands it the space content template and the spots settings.
class SpaceInstaller final : public di::Installer {
public:
    using Inject = di::Inject<di::Optional<engine::Template>, di::Optional<SpotsSettingsAsset>>;
    SpaceInstaller(std::shared_ptr<engine::Template> spaceModelTemplate, std::shared_ptr<SpotsSettingsAsset> spotsSettings)
        : spaceModelTemplate_(std::move(spaceModelTemplate)), spotsSettings_(std::move(spotsSettings)) {}

    // Fails with "SpaceInstaller._spaceModelTemplate cannot be null" or
    // "SpaceInstaller._spotsSettings cannot be null" when one is missing.
    void InstallBindings() override;

private:
    std::shared_ptr<engine::Template> spaceModelTemplate_;
    std::shared_ptr<SpotsSettingsAsset> spotsSettings_;
};

}  // namespace korvan
