#pragma once
// Registers the spot factories in a space's container.

#include <memory>

#include "core/spots/SpotTemplates.h"
#include "platform/di/Installer.h"

namespace korvan {

// Run by the space model's installer. Checks that the templates of the types this program builds
// are set ("SpotsInstaller.<field> cannot be null"), then binds CustomSpotsFactory (one cached
// instance) and SpotModelFactory, whose Create runs it.
class SpotsInstaller final : public di::Installer {
public:
    using Inject = di::Inject<SpotTemplates>;
    explicit SpotsInstaller(std::shared_ptr<SpotTemplates> templates) : templates_(std::move(templates)) {}
    void InstallBindings() override;

private:
    std::shared_ptr<SpotTemplates> templates_;
};

}  // namespace korvan
