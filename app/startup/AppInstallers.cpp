/*
 * Registers the app's services in the dependency container. The project installer binds platform
 * values, backend, settings and action slots, then runs the shell, device and backend-state
 * installers and finally AppInstaller for the app-wide controllers. The scene installer adds the
 * pages and, in the main scene, the link log. Bindings marked IfNotBound are defaults that give
 * way to an earlier binding, so the order of the calls decides which implementation is used.
 */
#include "app/startup/AppInstallers.h"

#include "app/actions/AppActionHandlersInstaller.h"
#include "app/commands/AppShellServicesInstaller.h"
#include "app/device/AppDeviceServicesInstaller.h"
#include "app/links/AppDeepLinkRouteLog.h"
#include "app/settings/AppRuntimeSettingsController.h"
#include "app/startup/Bootstrap.h"
#include "app/ui/AppImmersiveModeController.h"
#include "app/update/AppUpdateController.h"
#include "app/utils/ui/PhysicalDragThreshold.h"
#include "backend/http/BackendSettings.h"
#include "backend/installers/BackendAppBackendInstaller.h"
#include "backend/pincodes/IProtectedSpacePincodeInputProviderManager.h"
#include "backend/seams/Analytics.h"
#include "backend/service/AppBackendInstaller.h"
#include "backend/service/AppBackendSettings.h"
#include "backend/service/BackendInstaller.h"
#include "core/actions/ActionHandlerManagers.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/Log.h"

namespace korvan::app {

namespace {

// Analytics events as debug lines until an analytics service is bound.
class LogAnalyticsReporter final : public IAnalyticsReporter {
public:
    // Writes the name and the number of parameters but not their values: an event "share" with two
    // parameters gives "analytics: share (2 parameters)".
    void ReportEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override {
        Log::Debug("analytics: {} ({} parameters)", name, parameters.size());
    }
};

}  // namespace

void AppProjectInstaller::InstallBindings() {
    auto& container = Container();
    // The id tells this string apart from other bound strings, and whoever asks for it must use
    // the same id. An unknown platform is bound as an empty string, so the binding exists in
    // either case.
    container.Bind<std::string>().WithId("platformType").FromInstance(std::make_shared<std::string>(GetPlatformType().value_or("")));
    // The device description is read once, during installation, and that one instance is shared.
    container.Bind<NetworkUserDevice>().FromInstance(std::make_shared<NetworkUserDevice>(GetNetworkUserDevice()));
    container.Bind<Bootstrap>().AsSingle().NonLazy();

    // The backend client.
    auto appBackend = std::make_shared<AppBackendSettings>();
    // Only the production address comes from the app's settings; the other fields keep their
    // defaults.
    appBackend->ProductionUri = settings_->BackendUrl;
    container.Bind<AppBackendSettings>().FromInstance(appBackend);
    Install<BackendInstaller>(std::make_shared<BackendSettings>());
    // To use another manager, bind it before this installer reaches this point.
    container.Bind<IProtectedSpacePincodeInputProviderManager>()
        .To<ProtectedSpacePincodeInputProviderManager>()
        .AsSingle()
        .IfNotBound();
    Install<AppBackendInstaller>();
    container.Bind<IAnalyticsReporter>().To<LogAnalyticsReporter>().AsSingle().IfNotBound();

    // The settings objects.
    container.Bind<GitAppVersion>().FromInstance(std::const_pointer_cast<GitAppVersion>(settings_->GitVersion));
    container.Bind<AppNavigationSettings>().FromInstance(std::const_pointer_cast<AppNavigationSettings>(settings_->Navigation));
    container.Bind<LoadingAnimationSettings>().FromInstance(
        std::const_pointer_cast<LoadingAnimationSettings>(settings_->LoadingAnimation));
    container.Bind<DebugPageSettings>().FromInstance(std::const_pointer_cast<DebugPageSettings>(settings_->DebugPage));
    container.Bind<CanvasScalerByScreenDPISettings>().FromInstance(
        std::const_pointer_cast<CanvasScalerByScreenDPISettings>(settings_->CanvasScaling));
    container.Bind<HomePageSettings>().FromInstance(std::const_pointer_cast<HomePageSettings>(settings_->HomePage));
    // From here on the pointers are bound directly, without a cast.
    container.Bind<AppUsageStatsSettings>().FromInstance(settings_->UsageStats);
    container.Bind<AppUserEngagementSettings>().FromInstance(settings_->UserEngagement);
    container.Bind<AppDownloadsSettings>().FromInstance(settings_->Downloads);
    container.Bind<UserStorySettings>().FromInstance(settings_->UserStories);
    container.Bind<UserProfileSettings>().FromInstance(settings_->UserProfile);

    // The content's actions reach the app through these slots.
    container.Bind<IOpenUrlActionHandlerManager>().To<OpenUrlActionHandlerManager>().AsSingle().IfNotBound();
    container.Bind<IQuestionActionHandlerManager>().To<QuestionActionHandlerManager>().AsSingle().IfNotBound();

    // The app shell's services, then the backend's app state that builds on them.
    Install<AppShellServicesInstaller>(settings_->DebugConsoleEnabled);
    Install<AppDeviceServicesInstaller>();
    Install<BackendAppBackendInstaller>();
    // Runs last, when the bindings above are already in the container.
    Install<AppInstaller>();
}

void AppInstaller::InstallBindings() {
    auto& container = Container();
    // NonLazy has these objects created even if no other service asks for them; without it, a
    // controller that works only by subscribing might never start.
    container.Bind<AppNavigationBar>().AsSingle().NonLazy();
    container.Bind<AppNavigationBarController>().AsSingle().NonLazy();
    container.Bind<AppRuntimeSettingsController>().AsSingle().NonLazy();
    container.Bind<AppSectionController>().AsSingle().NonLazy();
    container.Bind<AppUpdateController>().AsSingle().NonLazy();
    Install<AppActionHandlersInstaller>();
    container.Bind<AppImmersiveModeController>().AsSingle().NonLazy();
    container.Bind<PhysicalDragThresholdManager>().AsSingle().NonLazy();
}

void AppSceneInstaller::InstallBindings() {
    // The pages are installed whatever mainScene_ says; only the link log below depends on it.
    Install<AppPagesInstaller>(settings_->Pages, settings_->FeedPages, pageCanvas_, missingReported_);
    // Links are taken once the main scene runs; one that came earlier waits for it.
    if (mainScene_) Container().Bind<AppDeepLinkRouteLog>().AsSingle().NonLazy();
}

}  // namespace korvan::app
