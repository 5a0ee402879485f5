/*
 * Checks the configured assets, then registers the shared spot services and the factory that
 * builds each space model from the content template. The factory is given the project container
 * when it runs, so nothing is created from the template here.
 */
#include "core/space/SpaceInstaller.h"

#include <stdexcept>

#include "core/input/SpaceInputModel.h"
#include "core/space/SpaceModelFactory.h"
#include "core/spots/SpotStatesJsonConverter.h"
#include "platform/di/GameObjectContext.h"

namespace korvan {

void SpaceInstaller::InstallBindings() {
    // All checks come before the first binding, so a missing asset throws with nothing of this
    // installer bound.
    if (!spaceModelTemplate_) throw std::logic_error("SpaceInstaller._spaceModelTemplate cannot be null");
    if (!spotsSettings_) throw std::logic_error("SpaceInstaller._spotsSettings cannot be null");
    auto templates = spotsSettings_->SpotTemplates();
    if (!templates) throw std::logic_error("SpotsSettingsAsset._spotTemplates cannot be null");

    auto& container = Container();
    container.Bind<SpotTemplates>().FromInstance(templates);
    container.Bind<SpotStateTypes>().FromInstance(std::make_shared<SpotStateTypes>(templates->States));
    container.Bind<IJsonConverter>().To<SpotStatesJsonConverter>().AsSingle().NonLazy();
    container.BindInterfacesTo<SpaceInputModel>().AsSingle().NonLazy();
    // The lambda holds its own shared pointer to the template, which therefore outlives this
    // installer.
    container.BindFactory<SpaceModelFactory>()
        .FromMethod([source = spaceModelTemplate_](di::DiContainer& project) {
            return di::CreateFromTemplate<SpaceModel>(project, *source, nullptr);
        })
        .NonLazy();
}

}  // namespace korvan
