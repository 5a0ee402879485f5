#pragma once
// Reads and applies the synchronised media state (playing, position) of a video-based spot, so
// that every member of a group sees the video at the same position.

#include <memory>

#include "core/spots/SpotStateBase.h"
#include "core/spots/SpotStateControllerBase.h"
#include "spots/video/IVideoPlayer.h"
#include "spots/video/VideoPlayerExtensions.h"

namespace korvan {

// TState: the kind's MediaBasedSpotState. A state that arrives before the first frame is applied
// at once (the play request then has no effect) and again, with corrected times, when the first
// frame exists.
template <typename TState>
class VideoBasedSpotStateController : public SpotStateControllerBase<TState> {
    using Base = SpotStateControllerBase<TState>;

public:
    using Interfaces = di::Interfaces<IDisposable>;
    using Inject = di::Inject<ISpotModel, IVideoPlayer>;
    VideoBasedSpotStateController(std::shared_ptr<ISpotModel> spot, std::shared_ptr<IVideoPlayer> player)
        : Base(std::move(spot)), player_(std::move(player)), state_(std::make_shared<TState>(this->SpotUuid)) {
        firstPrepare_ = player_->PrepareCompleted().Subscribe([this](const std::shared_ptr<render::Texture>&) {
            firstPrepare_->Dispose();
            if (state_) Apply(*state_, SetStateOptions{.UseCorrectedTimes = true});
        });
        this->Disposables.Add(firstPrepare_);
    }

protected:
    std::shared_ptr<TState> GetState() override {
        if (!state_ || !player_) return nullptr;
        if (!player_->IsPrepared()) {
            player_->Prepare();
            return nullptr;
        }
        const double length = player_->Length();
        state_->IsPlaying = player_->IsPlaying();
        state_->Time = length > 0 ? static_cast<float>(player_->Time() / length) : 0.0f;
        return state_;
    }

    void SetState(const std::shared_ptr<TState>& state, const SetStateOptions& options) override {
        if (!state || !player_) return;
        state_ = state;
        Apply(*state, options);
    }

private:
    void Apply(const TState& state, const SetStateOptions& options) {
        if (!player_->IsPrepared()) player_->Prepare();
        if (player_->CanSetTime()) {
            const double length = player_->Length();
            player_->SetTime(options.UseCorrectedTimes ? state.CorrectedTime(length) : state.Time * length);
        }
        VideoPlayerExtensions::SetIsPlaying(*player_, state.IsPlaying);
    }

    std::shared_ptr<IVideoPlayer> player_;
    std::shared_ptr<TState> state_;
    DisposablePtr firstPrepare_;
};

}  // namespace korvan
