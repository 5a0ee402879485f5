/*
 * Turns a package url into unpacked scene objects: one downloader fetches the bytes, they are
 * stored in the bytes cache under the url, and the unpacker is then called with the url and a
 * cancellation token. The unpacker is not passed the bytes themselves, so the cache entry is
 * filled before it is called. The installer binds a single unpacker and builds the downloader
 * around it.
 */
#include "spots/assetpackage/AssetBundleDownloader.h"

#include "platform/engine/Log.h"
#include "platform/rx/Combining.h"
#include "platform/rx/Creation.h"
#include "platform/rx/ErrorOperators.h"
#include "platform/rx/Operators.h"
#include "platform/rx/Sharing.h"

namespace korvan {

rx::Observable<std::shared_ptr<AssetBundleWrapper>> AssetBundleDownloader::DownloadAsset(const std::string& uri,
                                                                                       std::function<void(float)> progress) {
    using Result = std::shared_ptr<AssetBundleWrapper>;
    if (uri.empty()) {
        if (progress) progress(1.0f);
        return rx::Return(std::make_shared<AssetBundleWrapper>());
    }
    // The members are copied into locals so that [=] captures the shared pointers and not this;
    // the stream can then outlive the downloader that made it.
    auto downloader = downloader_;
    auto unpacker = unpacker_;
    auto cache = cache_;
    auto source = rx::Observable<Result>::Create([=](const rx::ObserverPtr<Result>& observer) -> DisposablePtr {
        auto cancel = std::make_shared<CancellationTokenSource>();
        auto ended = std::make_shared<bool>(false);
        auto token = cancel->Token();
        auto subscription =
            downloader->DownloadAsset(uri, progress)
                .Take(1)
                .SelectMany([=](const std::shared_ptr<ByteArray>& bytes) -> rx::Observable<SceneObjects> {
                    // Empty or missing bytes skip the cache as well as the unpacker, so no empty
                    // entry is stored under the url.
                    if (!bytes || bytes->empty() || token.IsCancellationRequested()) return rx::Return(SceneObjects{});
                    cache->Add(uri, bytes);
                    // Catch sits inside SelectMany, so it covers the unpacking alone; an error of
                    // the download passes it by and reaches OnError.
                    return unpacker->UnpackAssetBundle(uri, token).Catch([uri](std::exception_ptr error) {
                        try {
                            std::rethrow_exception(error);
                        } catch (const std::exception& e) {
                            Log::Warning("The asset package {} was not unpacked: {}", uri, e.what());
                        }
                        return rx::Return(SceneObjects{});
                    });
                })
                .Subscribe([observer](const SceneObjects& objects) {
                    observer->OnNext(std::make_shared<AssetBundleWrapper>(AssetBundleWrapper{objects}));
                },
                           [observer, ended](std::exception_ptr error) {
                               *ended = true;
                               observer->OnError(error);
                           },
                           [observer, ended] {
                               *ended = true;
                               observer->OnCompleted();
                           });
        return Disposable::Create([subscription, cancel, ended] {
            // Disposal can also follow a normal end, so the token is cancelled only if neither
            // OnError nor OnCompleted has come.
            if (!*ended) cancel->Cancel();
            subscription->Dispose();
        });
    });
    // Without sharing, a second subscriber would run the Create body again and start its own
    // download.
    return source.Share();
}

void AssetPackageInstaller::InstallBindings() {
    auto& container = Container();
    container.BindInterfacesAndSelfTo<SequentialAssetBundleUnpacker>().AsSingle().NonLazy();
    container.Bind<IAssetDownloader<AssetBundleWrapper>>()
        .FromMethod([](di::InjectContext& context) {
            return std::make_shared<AssetBundleDownloader>(context.Resolve<IAssetDownloader<ByteArray>>(),
                                                           context.Resolve<SequentialAssetBundleUnpacker>(),
                                                           context.Resolve<IAssetCache<ByteArray>>());
        })
        .AsSingle();
}

}  // namespace korvan
