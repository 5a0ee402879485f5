#pragma once
// Installers: the units that fill a container with bindings.
//
//   class SpaceInstaller : public di::Installer {
//   public:
//       using Inject = di::Inject<SpotsSettings>;        // bindings limited to it are seen here
//       explicit SpaceInstaller(std::shared_ptr<SpotsSettings> settings);
//       void InstallBindings() override {
//           Container().Bind<SpaceInputModel>().AsSingle().NonLazy();
//           Install<SpotsInstaller>(templates);           // runs at once, in call order
//       }
//   };
//
// A container runs an installer with DiContainer::Install; contexts (ProjectContext, SceneContext,
// GameObjectContext) run their lists of installers in order.

#include <memory>
#include <utility>

#include "platform/di/DiContainer.h"

namespace korvan::di {

// Anything that installs bindings: plain installers, installer settings objects, installer
// components on templates. Installing sets the container it works on; the installer keeps seeing
// it afterwards (a component installer resolves its model when it starts) without owning it.
class IInstaller {
public:
    virtual ~IInstaller() = default;
    virtual void InstallBindings() = 0;

    // The container this installer last installed into; fails with DiException before that or
    // after that container is gone.
    DiContainer& Container() const;

private:
    friend class DiContainer;
    std::weak_ptr<DiContainer> container_;
};

// The usual base of an installer, with nested installs.
class Installer : public IInstaller {
protected:
    // Runs another installer now (see DiContainer::Install).
    template <typename TInstaller, typename... Args>
    void Install(Args&&... arguments) {
        Container().Install<TInstaller>(std::forward<Args>(arguments)...);
    }
};

}  // namespace korvan::di
