#include "sdk/KorvanCoreInstaller.h"

#include "backend/pincodes/IProtectedSpacePincodeInputProviderManager.h"
#include "backend/service/BackendInstaller.h"
#include "core/actions/ActionHandlerManagers.h"
#include "core/data/LocalizationProvider.h"
#include "core/hit-testing/HitTestingInstaller.h"
#include "core/player/PlayerCamera.h"
#include "sdk/DefaultSpaceSwitchActionHandler.h"
#include "sdk/KorvanSDK.h"
#include "sdk/VideoPlayerInstaller.h"
#include "spots/assetpackage/AssetBundleDownloader.h"
#include "spots/assetpackage/SharedAssetBundleDownloading.h"
#include "spots/assets/AssetCaches.h"
#include "spots/assets/AssetDownloaders.h"
#include "spots/assets/AssetInstallers.h"
#include "spots/assets/shaders/RuntimeShadersFilesRepository.h"
#include "spots/assets/shaders/RuntimeShadersWithFileCache.h"
#include "spots/obj/SharedOBJLoading.h"
#include "spots/portal/PortalSpot.h"
#include "core/space/SpaceInstaller.h"
#include "core/space/SpaceModelInstaller.h"
#include "core/settings/SettingsProvider.h"
#include "core/utils/PhysicalSizeCalculator.h"
#include "core/utils/ScreenDpiProvider.h"
#include "core/utils/TransformFactory.h"
#include "core/utils/XorStringObfucator.h"

namespace korvan {

KorvanCoreInstaller::KorvanCoreInstaller(Settings settings)
    : ProjectInstaller("KorvanCoreInstaller"), settings_(std::move(settings)) {
    if (!settings_.SpaceModelTemplate)
        settings_.SpaceModelTemplate = SpaceModelTemplate([](engine::GameObject& root) {
            root.AddComponent<SdkSpaceModelInstaller>();
            root.AddComponent<SpaceAssetsInstaller>();
            root.AddComponent<SpaceAssetBundleSharingInstaller>();
            root.AddComponent<SpaceOBJSharingInstaller>();
        });
    if (!settings_.BackendSettings) settings_.BackendSettings = std::make_shared<BackendSettings>();
    if (!settings_.HitTestingSettings) settings_.HitTestingSettings = RenderBasedHitTestingSettings::Default();
}

void KorvanCoreInstaller::Install() {
    auto& container = Container();
    container.Bind<engine::Template>().FromInstance(settings_.SpaceModelTemplate).WhenInjectedInto<SpaceInstaller>();
    container.Bind<SpotsSettingsAsset>().FromInstance(settings_.SpotsSettings).WhenInjectedInto<SpaceInstaller>();
    container.Bind<BackendSettings>().FromInstance(settings_.BackendSettings).WhenInjectedInto<BackendInstaller>();
    container.Bind<RenderBasedHitTestingSettings>()
        .FromInstance(settings_.HitTestingSettings)
        .WhenInjectedInto<HitTestingInstaller>();
    container.Install<SpaceInstaller>();
    container.Install<CacheClearingInstaller>();
    container.Install<DownloadersInstaller>();
    container.Install<AssetPackageInstaller>();
    container.Install<BackendInstaller>();
    container.Install<HitTestingInstaller>();

    container.Bind<RuntimeShadersSettings>().FromInstance(settings_.RuntimeShaders);
    container.BindInterfacesTo<RuntimeShadersFilesRepository>().AsSingle();
    container.BindInterfacesTo<RuntimeShadersWithFileCache>().AsSingle().NonLazy();

    container.BindInterfacesTo<OpenUrlActionHandlerManager>().AsSingle();
    container.BindInterfacesTo<QuestionActionHandlerManager>().AsSingle();
    container.BindInterfacesTo<SpaceSwitchActionManager>().AsSingle();
    container.BindInterfacesAndSelfTo<PlayerCameraManager>().AsSingle();
    container.Bind<StencilIdPool>().AsSingle();
    container.BindInterfacesAndSelfTo<PlayerHandOrControllersManager>().AsSingle();
    container.Bind<IPlayerLeftHandOrController>().FromMethod([](di::InjectContext& context) {
        return context.Resolve<PlayerHandOrControllersManager>()->LeftHand();
    });
    container.Bind<IPlayerRightHandOrController>().FromMethod([](di::InjectContext& context) {
        return context.Resolve<PlayerHandOrControllersManager>()->RightHand();
    });
    container.Bind<IProtectedSpacePincodeInputProviderManager>().To<ProtectedSpacePincodeInputProviderManager>().AsSingle();
    container.Bind<ILocalizationProvider>().To<LocalizationProvider>().AsSingle();
    container.Bind<IVideoPlayerInstaller>().To<VideoPlayerInstaller>().AsSingle();

    container.Bind<ITransformFactory>().To<TransformFactory>().AsSingle();
    container.Bind<ISettingsProvider, SettingsProvider>().To<SettingsProvider>().AsSingle().NonLazy();

    container.Bind<IScreenDpiProvider>().To<ScreenDpiProvider>().AsSingle();
    container.Bind<IPhysicalSizeCalculator>()
        .FromMethod([](di::InjectContext& context) {
            return std::make_shared<PhysicalSizeCalculator>(*context.Resolve<IScreenDpiProvider>());
        })
        .AsSingle();
    container.Bind<IStringObfuscator>().To<XorStringObfucator>().AsSingle();

    // From a private sub-container, with the facade's own texture downloader and cache.
    container.Bind<KorvanSDK::DependenciesContainer>()
        .FromSubContainerResolve([](di::DiContainer& facade) {
            facade.Bind<KorvanSDK::DependenciesContainer>().AsSingle().NonLazy();
            facade.BindInterfacesTo<Texture2DDownloader>().AsSingle();
            facade.BindInterfacesTo<Texture2DCache>().AsSingle();
            facade.Bind<SdkTextures>().AsSingle();
        })
        .AsCached()
        .NonLazy();
}

}  // namespace korvan
