#pragma once
// Binds render-based hit testing for the whole application: the settings, the tester, the colour
// map and the colour pool.

#include <memory>

#include "core/hit-testing/RenderBasedHitTestingSettings.h"
#include "platform/di/Installer.h"

namespace korvan {

// Run by the core installer. Both settings members must be set ("RenderBasedHitTestingSettings.
// <member> cannot be null").
class HitTestingInstaller final : public di::Installer {
public:
    using Inject = di::Inject<RenderBasedHitTestingSettings>;
    explicit HitTestingInstaller(std::shared_ptr<RenderBasedHitTestingSettings> settings)
        : settings_(std::move(settings)) {}
    void InstallBindings() override;

private:
    std::shared_ptr<RenderBasedHitTestingSettings> settings_;
};

// Binds a spot's colorizer in its sub-container where hit testing is installed (the spot
// installers' base calls it).
void BindHitTestablesColorizer(di::DiContainer& container);

}  // namespace korvan
