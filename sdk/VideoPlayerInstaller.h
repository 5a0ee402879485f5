#pragma once
// The app's choice of player for video-based spots: the engine player, decorated so that spaces
// opened from their downloaded copy play the downloaded files.

#include "spots/video/IVideoPlayerInstaller.h"

namespace korvan {

// One for the app. The decorator's end-of-life work is tied to the spot installer's object.
class VideoPlayerInstaller final : public IVideoPlayerInstaller {
public:
    using Interfaces = di::Interfaces<IVideoPlayerInstaller>;
    void Install(engine::Component& installer, di::DiContainer& container,
                 engine::Ref<media::VideoPlayer> player) override;
};

}  // namespace korvan
