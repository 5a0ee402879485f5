/*
 * Registers the two action handlers with the container, each as one shared instance that is built
 * without waiting for a first request.
 */
#include "app/actions/AppActionHandlersInstaller.h"

#include "app/actions/AppOpenURLHandler.h"
#include "app/actions/AppQuestionsHandler.h"
#include "platform/di/DiContainer.h"

namespace korvan::app {

void AppActionHandlersInstaller::InstallBindings() {
    auto& container = Container();
    container.Bind<AppOpenURLHandler>().AsSingle().NonLazy();
    container.Bind<AppQuestionsHandler>().AsSingle().NonLazy();
}

}  // namespace korvan::app
