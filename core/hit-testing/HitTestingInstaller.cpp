/*
 * Checks the settings and binds the shared parts of hit testing once for the application; each
 * spot's container then gets its own colorizer, which draws on those shared parts.
 */
#include "core/hit-testing/HitTestingInstaller.h"

#include <stdexcept>

#include "core/hit-testing/HitTestablesColorizer.h"
#include "core/hit-testing/RenderBasedHitTester.h"
#include "core/player/PlayerCamera.h"
#include "platform/di/DiContainer.h"

namespace korvan {

std::shared_ptr<RenderBasedHitTestingSettings> RenderBasedHitTestingSettings::Default() {
    auto settings = std::make_shared<RenderBasedHitTestingSettings>();
    // Fills both members that InstallBindings insists on.
    settings->ReplacementShader = render::Shader::Find(render::BuiltinShaders::HitTestColor);
    settings->UIDefaultMaterial = std::make_shared<render::Material>(render::Shader::Find(render::BuiltinShaders::UIDefault));
    return settings;
}

void HitTestingInstaller::InstallBindings() {
    // Both checks come before the first binding, so a failed install leaves nothing bound.
    if (!settings_ || !settings_->ReplacementShader) {
        throw std::logic_error("RenderBasedHitTestingSettings.ReplacementShader cannot be null");
    }
    if (!settings_->UIDefaultMaterial) throw std::logic_error("RenderBasedHitTestingSettings.UIDefaultMaterial cannot be null");
    auto& container = Container();
    container.Bind<RenderBasedHitTestingSettings>().FromInstance(settings_);
    container.BindInterfacesAndSelfTo<RenderBasedHitTester>().AsSingle().NonLazy();
    container.BindInterfacesAndSelfTo<HitTestSpotModelColorMap>().AsSingle().NonLazy();
    // This binding also serves as the sign that hit testing is installed:
    // BindHitTestablesColorizer looks for it.
    container.Bind<HitTestColorPool>().AsSingle().NonLazy();
}

void BindHitTestablesColorizer(di::DiContainer& container) {
    // Containers made without hit testing (tools, tests of other parts) colour nothing.
    if (!container.HasBinding<HitTestColorPool>()) return;
    // NonLazy because the constructor does the work: it takes the colour and paints, even if
    // nothing else asks for the colorizer.
    container.BindInterfacesAndSelfTo<HitTestablesColorizer>().AsSingle().NonLazy();
}

}  // namespace korvan
