/*
 * Fills the project container with the app shell's services. Apart from the debug console, which
 * is built on the spot, the statements only declare how an object is to be made. Bindings with
 * NonLazy are created without waiting for a request, the rest when something first resolves them.
 * Where an app type and a seam type are bound together, both lead to the same object.
 */
#include "app/commands/AppShellServicesInstaller.h"

#include "app/ar/ARReadyChecker.h"
#include "app/ar/ARSupportedController.h"
#include "app/commands/AppBackendUserModel.h"
#include "app/commands/AppCommands.h"
#include "app/debug/AppDebugConsole.h"
#include "app/device/iOSMuteSwitchController.h"
#include "app/flows/SceneContainerLoader.h"
#include "app/flows/AppNetworkingDelegate.h"
#include "app/flows/StartAREditorOrHeatmapFlowController.h"
#include "app/feeds/AppRefreshFeedsController.h"
#include "app/feeds/StartQRScanController.h"
#include "app/flows/ViewerFlowServices.h"
#include "app/navigation/AppBackController.h"
#include "backend/seams/AppNavigation.h"
#include "app/navigation/LoadingCurtain.h"
#include "app/pages/AppPagesController.h"
#include "app/pages/DetailPageVisits.h"
#include "app/restricted/AppRestrictedContentController.h"
#include "app/stories/AppUserStoryPageSwipeHandler.h"
#include "app/sharing/AppShareController.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/Application.h"

namespace korvan::app {

void AppShellServicesInstaller::InstallBindings() {
    auto& container = Container();
    // Built by hand because its constructor takes the installer's flag. The command hub reads the
    // switch once in its own constructor, so the flag has to be settled by now.
    container.Bind<AppDebugConsole>().FromOwnedInstance(std::make_shared<AppDebugConsole>(debugConsoleEnabled_));
    container.Bind<AppCommands, korvan::AppCommands>().To<AppCommands>().AsSingle().NonLazy();
    // Both names must give one object: what login writes through one type is then seen by readers
    // of the other.
    container.Bind<AppBackendUserModel, korvan::AppBackendUserModel>().To<AppBackendUserModel>().AsSingle().NonLazy();
    container.Bind<AppNavigation>().AsSingle().NonLazy();
    // Bound under the interface alone, so dependants ask for the curtain and not for its class.
    container.Bind<ILanguageSwitchCurtain>().To<PageStackLoadingCurtain>().AsSingle();
    container.Bind<AppBackCommandStack>().AsSingle().NonLazy();
    container.Bind<AppBackController>().AsSingle().NonLazy();
    container.Bind<AndroidBackButtonHandler>().AsSingle().NonLazy();
    container.Bind<AppRestrictedContentAnalytics>().AsSingle().NonLazy();
    container.Bind<AppRestrictedContentIdentityVerifier>().AsSingle().NonLazy();
    container.Bind<AppRestrictedContentErrorMessenger>().AsSingle().NonLazy();
    container.Bind<AppRestrictedContentController, korvan::IRestrictedContentVisibility>()
        .To<AppRestrictedContentController>()
        .AsSingle()
        .NonLazy();
    // Eager creation lets the availability check start before any menu asks for its result.
    container.Bind<ARSupportedController>().AsSingle().NonLazy();
    container.Bind<ARReadyChecker, IArReadiness>().To<ARReadyChecker>().AsSingle().NonLazy();
    // This model and the loader below wait until a dependant needs them.
    container.Bind<SpaceLoadingPageModel>().AsSingle();
    container.Bind<SceneContainerLoader>().AsSingle();
    container.Bind<StartAREditorOrHeatmapFlowController>().AsSingle().NonLazy();
    container.Bind<AppPagesController>().AsSingle().NonLazy();
    container.Bind<AppExternalPagesController>().AsSingle().NonLazy();
    container.Bind<AppUserStoryPageSwipeHandler, IUserStoryPageSwipeHandler>()
        .To<AppUserStoryPageSwipeHandler>()
        .AsSingle()
        .NonLazy();
    container.Bind<AppRefreshFeedsController>().AsSingle().NonLazy();
    container.Bind<StartQRScanController>().AsSingle().NonLazy();
    container.Bind<AppShareController>().AsSingle().NonLazy();
    container.Bind<AppUserStorySharedController>().AsSingle().NonLazy();
    container.Bind<networking::INetworkingDelegate>().To<AppNetworkingDelegate>().AsSingle().NonLazy();
    container.Bind<AppNetworkingHostedEventHostPincodeInputProvider,
                   networking::INetworkingHostedEventHostPincodeInputProvider>()
        .To<AppNetworkingHostedEventHostPincodeInputProvider>()
        .AsSingle()
        .NonLazy();
    // Decided at run time. On other platforms this installer binds no mute switch, so shared code
    // must not require one.
    if (engine::Application::Platform() == engine::RuntimePlatform::IPhonePlayer) BindiOSMuteSwitch(container);
}

}  // namespace korvan::app
