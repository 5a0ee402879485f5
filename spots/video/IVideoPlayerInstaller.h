#pragma once
// How a video-based spot's installer gets its IVideoPlayer bound: the space may bind an
// IVideoPlayerInstaller that chooses and stacks the player; without one the spot plays through a
// plain EngineVideoPlayer.

#include "platform/di/DiContainer.h"
#include "platform/engine/Component.h"
#include "platform/media/VideoPlayer.h"

namespace korvan {

class IVideoPlayerInstaller {
public:
    virtual ~IVideoPlayerInstaller() = default;
    // Binds the spot's single IVideoPlayer in `container` over `player`; what it builds lives as
    // long as `installer`'s object.
    virtual void Install(engine::Component& installer, di::DiContainer& container,
                         engine::Ref<media::VideoPlayer> player) = 0;
};

// Binds an EngineVideoPlayer over `player`, owned by the container.
void InstallEngineVideoPlayer(di::DiContainer& container, engine::Ref<media::VideoPlayer> player);

// What a spot installer calls: the space's IVideoPlayerInstaller when one is bound, else
// InstallEngineVideoPlayer. Fails with std::logic_error naming `installerName` when `player` is
// not set.
void InstallVideoPlayer(const std::string& installerName, engine::Component& installer, di::DiContainer& container,
                        engine::Ref<media::VideoPlayer> player);

}  // namespace korvan
