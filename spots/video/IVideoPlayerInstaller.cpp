/*
 * Binds a spot's IVideoPlayer, handing the engine player to an IVideoPlayerInstaller if the
 * container resolves one and wrapping it in an EngineVideoPlayer otherwise.
 */
#include "spots/video/IVideoPlayerInstaller.h"

#include <stdexcept>

#include "spots/video/EngineVideoPlayer.h"

namespace korvan {

void InstallEngineVideoPlayer(di::DiContainer& container, engine::Ref<media::VideoPlayer> player) {
    container.Bind<IVideoPlayer>().FromOwnedInstance(std::make_shared<EngineVideoPlayer>(std::move(player)));
}

void InstallVideoPlayer(const std::string& installerName, engine::Component& installer, di::DiContainer& container,
                        engine::Ref<media::VideoPlayer> player) {
    // EngineVideoPlayer accepts a null player and then does nothing, so a missing one is stopped
    // here.
    if (!player) throw std::logic_error(installerName + "._videoPlayer cannot be null");
    if (auto custom = container.TryResolve<IVideoPlayerInstaller>())
        custom->Install(installer, container, std::move(player));
    else
        InstallEngineVideoPlayer(container, std::move(player));
}

}  // namespace korvan
