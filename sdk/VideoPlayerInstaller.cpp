/*
 * Installs the engine's video player in the given container and wraps it in a decorator whose
 * disposable is tied to the installer component.
 */
#include "sdk/VideoPlayerInstaller.h"

#include "platform/rx/SerialDisposable.h"
#include "spots/assets/DownloadedVideoPlayerDecorator.h"

namespace korvan {

void VideoPlayerInstaller::Install(engine::Component& installer, di::DiContainer& container,
                                   engine::Ref<media::VideoPlayer> player) {
    InstallEngineVideoPlayer(container, std::move(player));
    auto lifetime = engine::AddTo(std::make_shared<SerialDisposable>(), installer);
    // Bound for the decorator alone, so this binding gives no other class the same disposable.
    container.Bind<SerialDisposable>().FromInstance(lifetime).WhenInjectedInto<DownloadedVideoPlayerDecorator>();
    container.Decorate<IVideoPlayer>().With<DownloadedVideoPlayerDecorator>().AsCached();
}

}  // namespace korvan
