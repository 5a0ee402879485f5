/*
 * Binds the seven record factories as single instances, then binds ActionFactory to
 * CustomActionFactory, whose constructor takes those seven.
 */
#include "core/actions/ActionsInstaller.h"

#include "core/actions/Actions.h"
#include "core/actions/IsolateSpotController.h"
#include "core/space/SpaceModel.h"
#include "platform/di/DiContainer.h"

namespace korvan {

void ActionsInstaller::InstallBindings() {
    auto& container = Container();
    container.Bind<OpenUrlAction::Factory>().AsSingle();
    container.Bind<SpaceSwitchAction::Factory>().AsSingle();
    container.Bind<ToggleSpotsAction::Factory>().AsSingle();
    container.Bind<ToggleSpotsOverruleAction::Factory>().AsSingle();
    container.Bind<IsolateSpotAction::Factory>().AsSingle();
    container.Bind<UnisolateSpotAction::Factory>().AsSingle();
    container.Bind<QuestionAction::Factory>().AsSingle();
    // Consumers ask for the ActionFactory interface. Resolving it needs every factory bound above,
    // since each is a constructor parameter of CustomActionFactory.
    container.Bind<ActionFactory>().To<CustomActionFactory>().AsSingle();
}

}  // namespace korvan
