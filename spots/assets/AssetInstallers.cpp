/*
 * Wires the asset pipeline at two levels. For the app, one LocalAssetsDownloaders answers for the
 * downloader interfaces bound here, and one ClearCachesController empties the bytes cache. For
 * each space, shared requests decorate those downloaders, and a ClearCacheHelper reports the space
 * to the controller. The shared requests resolve the controller, so the app-level bindings must be
 * reachable from a space's container.
 */
#include "spots/assets/AssetInstallers.h"

#include "platform/render/Texture.h"
#include "spots/assets/AssetCaches.h"
#include "spots/assets/AssetDownloaders.h"
#include "spots/assets/ClearCachesController.h"
#include "spots/assets/LocalAssetsDownloaders.h"
#include "spots/assets/SharedGLTFSceneDownloaderDecorator.h"
#include "spots/assets/SharedRequests.h"
#include "spots/assets/SharedTotals.h"

namespace korvan {
namespace {

// Forwards the interface to the LocalAssetsDownloaders binding and creates nothing itself, so
// every asset kind bound this way reaches the same cached object.
template <typename TAsset>
void BindAsLocalDownloader(di::DiContainer& container) {
    container.Bind<IAssetDownloader<TAsset>>().FromMethod(
        [](di::InjectContext& context) { return context.Resolve<LocalAssetsDownloaders>(); });
}

}  // namespace

void DownloadersInstaller::InstallBindings() {
    auto& container = Container();
    // The sub-container keeps two meanings of the same interfaces apart: inside it they are the
    // plain downloaders, outside it LocalAssetsDownloaders itself.
    container.Bind<LocalAssetsDownloaders>()
        .FromSubContainerResolve([](di::DiContainer& downloaders) {
            downloaders.Bind<LocalAssetsDownloaders>().AsSingle().NonLazy();
            downloaders.BindInterfacesTo<FileDownloader>().AsSingle();
            downloaders.BindInterfacesTo<BytesDownloader>().AsSingle();
            downloaders.Bind<IAssetDownloader<render::Texture2D>>()
                .FromMethod([] { return std::make_shared<Texture2DDownloader>(false); })
                .AsCached();
            downloaders.Bind<IAssetDownloader<ReadableTexture2D>>()
                .FromMethod([] {
                    // Needs a texture downloader of its own made with `true`, since the one bound
                    // above drops the readable pixels.
                    return std::make_shared<ReadableTexture2DDownloader>(std::make_shared<Texture2DDownloader>(true));
                })
                .AsSingle();
        })
        .AsCached()
        .NonLazy();
    BindAsLocalDownloader<DownloadedFile>(container);
    BindAsLocalDownloader<ByteArray>(container);
    BindAsLocalDownloader<render::Texture2D>(container);
    BindAsLocalDownloader<ReadableTexture2D>(container);
    // IfNotBound lets another provider win, but only if it is bound before this installer runs.
    container.Bind<ILocalAssetPathProvider>().To<LocalAssetPathProvider>().AsSingle().NonLazy().IfNotBound();
    container.Bind<IVideoTypeFromFileNameProvider>().To<VideoTypeFromFileNameProvider>().AsSingle().NonLazy().IfNotBound();
}

void CacheClearingInstaller::InstallBindings() {
    auto& container = Container();
    container.BindInterfacesTo<BytesCache>().AsSingle();
    container.Bind<ClearCachesController>().AsSingle().NonLazy();
}

void SharedAssetDownloadersInstaller::InstallBindings() {
    auto& container = Container();
    // A destroyed texture counts as null, so it is not taken for a usable one. Only textures pass
    // a destroy callback here; the other kinds leave it empty.
    BindSharedRequests<render::Texture2D>(
        container, [](const std::shared_ptr<render::Texture2D>& texture) { return !texture || texture->IsDestroyed(); },
        [](render::Texture2D& texture) { texture.Destroy(); });
    BindSharedRequests<ByteArray>(container, [](const std::shared_ptr<ByteArray>& bytes) { return !bytes; });
    BindSharedRequests<DownloadedFile>(
        container, [](const std::shared_ptr<DownloadedFile>& file) { return !file || file->Path.empty(); });
    container.BindInterfacesAndSelfTo<SharedTotals>().AsSingle().NonLazy();
    BindSharedRequests<GLTFSceneWrapper>(
        container, [](const std::shared_ptr<GLTFSceneWrapper>& scene) { return !scene || !scene->Scene; });
    // BindSharedRequests has already decorated this interface, so glTF scenes get a second
    // decorator. Keep the order of the two calls, as it decides how they nest.
    container.Decorate<IAssetDownloader<GLTFSceneWrapper>>().With<SharedGLTFSceneDownloaderDecorator>().AsCached().NonLazy();
}

void SpaceAssetsInstaller::InstallBindings() {
    auto& container = Container();
    container.Install<SharedAssetDownloadersInstaller>();
    // Must be created at once: the helper's constructor is what registers the space, and nothing
    // here asks for it later.
    container.Bind<ClearCacheHelper>().AsSingle().NonLazy();
}

}  // namespace korvan
