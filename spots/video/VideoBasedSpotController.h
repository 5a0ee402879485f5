#pragma once
// VideoBasedSpotController: loads a video-based spot by preparing its player, and couples
// playback, sound and position to the spot: active or not, preview or not, space paused or not,
// clicked, scripted.

#include <memory>

#include "core/input/ISpaceInputModel.h"
#include "core/space/SpaceModel.h"
#include "core/spots/ISpotModel.h"
#include "platform/di/Inject.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/SerialDisposable.h"
#include "spots/video/IVideoPlayer.h"
#include "spots/video/VideoBasedSpotModel.h"

namespace korvan {

// One per spot, in its sub-container; main thread only. A video never fails the space's load:
// the first frame, a player error or 20 s without either all end the load as Loaded (without a
// texture in the last two cases, so the spot stays hidden and silent until a frame arrives).
class VideoBasedSpotController final : public IDisposable {
public:
    static constexpr double kLoadTimeoutSeconds = 20;

    using Interfaces = di::Interfaces<IDisposable>;
    using Inject = di::Inject<SpaceModel, ISpaceInputModel, ISpotModel, IVideoBasedSpotModel, IVideoPlayer>;
    VideoBasedSpotController(std::shared_ptr<SpaceModel> space, std::shared_ptr<ISpaceInputModel> input,
                             std::shared_ptr<ISpotModel> spot, std::shared_ptr<IVideoBasedSpotModel> model,
                             std::shared_ptr<IVideoPlayer> player);
    ~VideoBasedSpotController() override;

    void Dispose() override;

private:
    void Load();
    void SyncPause();
    void ResetVideo();
    void Enable(bool enabled);
    void Activate(bool active);
    void Click();
    void PrepareIfNeeded();
    bool HasTexture() const { return model_->Texture().Value() != nullptr; }
    // Calls `done` in the first frame `condition` holds, unless the spot's state changes first;
    // a new watch in `slot` replaces the old one.
    void WatchUntilStateChange(SerialDisposable& slot, std::function<bool()> condition);

    std::shared_ptr<SpaceModel> space_;
    std::shared_ptr<ISpaceInputModel> input_;
    std::shared_ptr<ISpotModel> spot_;
    std::shared_ptr<IVideoBasedSpotModel> model_;
    std::shared_ptr<IVideoPlayer> player_;
    CompositeDisposable disposables_;
    CompositeDisposable loadDisposables_;
    SerialDisposable enableWatch_, activateWatch_, clickWatch_, seekWatch_;
    bool videoLocalPauseState_ = false;
    bool spacePauseState_ = false;
    bool isSeeking_ = false;
    bool disposed_ = false;
};

}  // namespace korvan
