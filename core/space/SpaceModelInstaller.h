#pragma once
// The installer component of the space content template: fills each space's own sub-container
// with the space model and its controllers, and destroys the content object when the model is
// disposed.

#include <memory>

#include "platform/di/Installer.h"
#include "platform/engine/Component.h"
#include "platform/engine/Template.h"

namespace korvan {

// Main thread only. Sits beside the template's GameObjectContext.
class SpaceModelInstaller final : public engine::Component, public di::IInstaller {
public:
    void InstallBindings() override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    DisposablePtr disposedSubscription_;
};

// The space content template: a root "SpaceModel" with a GameObjectContext, a SpaceModelInstaller
// and a DefaultSpaceView. `extend`, when given, adds to that root afterwards what the composition
// root installs in every space (installers of layers above this one).
std::shared_ptr<engine::Template> SpaceModelTemplate(engine::Template::Builder extend = nullptr);

}  // namespace korvan
