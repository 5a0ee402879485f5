/*
 * Connects a spot's commands and properties to one IVideoPlayer. The constructor hands over url,
 * volume and looping, then subscribes; from there PrepareCompleted puts the texture into the
 * model, and its presence decides whether playback and sound may run. Load, Enable, Activate and
 * Click may ask for a preparation, whose result comes back through that event. Since the player
 * can react later than it is asked, the last three poll it each frame where needed and report a
 * state change once the effect shows.
 */
#include "spots/video/VideoBasedSpotController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/input/SpaceInputEvents.h"
#include "platform/engine/Transform.h"
#include "platform/rx/Combining.h"
#include "platform/rx/FrameOperators.h"
#include "platform/rx/Operators.h"
#include "spots/video/VideoPlayerExtensions.h"

namespace korvan {

namespace {
// Float's smallest positive value, about 1.4e-45, so practically any difference between two times
// counts as movement.
constexpr double kEpsilon = std::numeric_limits<float>::denorm_min();
}

VideoBasedSpotController::VideoBasedSpotController(std::shared_ptr<SpaceModel> space,
                                                   std::shared_ptr<ISpaceInputModel> input,
                                                   std::shared_ptr<ISpotModel> spot,
                                                   std::shared_ptr<IVideoBasedSpotModel> model,
                                                   std::shared_ptr<IVideoPlayer> player)
    : space_(std::move(space)),
      input_(std::move(input)),
      spot_(std::move(spot)),
      model_(std::move(model)),
      player_(std::move(player)) {
    namespace vpe = VideoPlayerExtensions;
    // 1. The player lives at the scene root, following the spot, so that hiding the spot does not
    // disable the decoder; it goes with this controller.
    if (auto object = player_->SceneObject()) {
        object->GetTransform().SetParent(nullptr);
        object->SetKeepAcrossScenes(true);
    }
    // 2.
    player_->SetUrl(model_->GetUrl());
    // The settings go in before the subscriptions, some of which can prepare the player as soon as
    // a value arrives.
    player_->SetVolume(model_->GetVolume());
    player_->SetIsLooping(model_->GetLoop());
    // 3.
    disposables_.Add(rx::CombineLatest(spot_->IsActive(), spot_->IsPreview(),
                                       [](bool active, bool preview) { return active && !preview; })
                         .DelayFrame(1)
                         .Subscribe([this](bool follow) {
                             // Each true copies the spot's position once, a frame later. Both
                             // objects are looked up at that moment, since either may be gone by
                             // then.
                             auto object = player_->SceneObject();
                             auto spotObject = spot_->SceneObject();
                             if (follow && object && spotObject)
                                 object->GetTransform().SetPosition(spotObject->GetTransform().Position());
                         }));
    // 4.
    disposables_.Add(spot_->Load().Subscribe([this] { Load(); }));
    // 5.
    disposables_.Add(model_->SetTime().Subscribe([this](float fraction) {
        // A fraction of 0.25 in a 40 second clip jumps to 10 seconds. While the length is still 0
        // the request is dropped.
        const double length = player_->Length();
        if (player_->CanSetTime() && length > 0) player_->SetTime(length * std::clamp<double>(fraction, 0, 1));
    }));
    // 6.
    disposables_.Add(model_->Pause().Subscribe([this] {
        spacePauseState_ = true;
        SyncPause();
    }));
    disposables_.Add(model_->Resume().Subscribe([this] {
        spacePauseState_ = false;
        SyncPause();
    }));
    disposables_.Add(model_->Reset().Subscribe([this] { ResetVideo(); }));
    // 7.
    disposables_.Add(model_->PauseVideo().Subscribe([this] {
        videoLocalPauseState_ = true;
        SyncPause();
    }));
    disposables_.Add(model_->ResumeVideo().Subscribe([this] {
        videoLocalPauseState_ = false;
        SyncPause();
    }));
    disposables_.Add(model_->ResetVideo().Subscribe([this] { ResetVideo(); }));
    // 8.
    disposables_.Add(player_->PrepareCompleted().Subscribe(
        [this](const std::shared_ptr<render::Texture>& texture) { model_->Texture().SetValue(texture); }));
    // 9.
    disposables_.Add(spot_->SetActive().Subscribe([this](bool active) { Activate(active); }));
    // 10.
    auto hasTexture = model_->Texture().Select([](const std::shared_ptr<render::Texture>& t) { return t != nullptr; })
                          .DistinctUntilChanged();
    disposables_.Add(rx::CombineLatest(spot_->IsActiveSelf(), spot_->IsLoaded(), spot_->IsPreview(), hasTexture,
                                       [](bool self, bool loaded, bool preview, bool texture) {
                                           // Only the presence of a texture counts here, so
                                           // swapping one texture for another does not run Enable
                                           // again.
                                           return self && loaded && !preview && texture;
                                       })
                         .Subscribe([this](bool enabled) { Enable(enabled); }));
    // 11.
    disposables_.Add(rx::CombineLatest(space_->IsAudioMuted(), spot_->IsActive(), spot_->IsPreview(), model_->Texture(),
                                       [](bool muted, bool active, bool preview, const std::shared_ptr<render::Texture>& t) {
                                           return active && !muted && !preview && t != nullptr;
                                       })
                         .Subscribe([this](bool audible) {
                             // This combination takes the texture itself, so a new texture also
                             // sets the mute state again.
                             if (audible) PrepareIfNeeded();
                             if (audible) player_->Unmute();
                             else player_->Mute();
                         }));
    // 12.
    if (input_)
        disposables_.Add(input_->IsSpotClickable().Subscribe([this](const std::shared_ptr<IsSpotClickableQueryArgs>& query) {
            if (query && query->SpotUuid == spot_->Uuid() && model_->HasClickAction().Value() &&
                model_->Click().CanExecute().Value())
                query->MarkAsClickable();
        }));
    // 13.
    disposables_.Add(model_->Click().Subscribe([this] { Click(); }));
    // 14.
    model_->DelegateTime(
        DelegatedProperty<double>([this] { return player_->Time(); },
                                  [this](double value) {
                                      // Unlike the SetTime command above, a write through these
                                      // properties marks a seek and announces a state change. It
                                      // is ignored while the length is unknown.
                                      const double length = player_->Length();
                                      if (!player_->CanSetTime() || length <= 0) return;
                                      player_->SetTime(std::clamp(value, 0.0, length));
                                      isSeeking_ = true;
                                      spot_->NotifyStateChanged();
                                  }),
        DelegatedProperty<double>(
            [this] {
                const double length = player_->Length();
                // At 10 seconds of a 40 second clip this reads 0.25; an unknown length reads 0
                // instead of dividing by zero.
                return length > 0 ? std::clamp(player_->Time() / length, 0.0, 1.0) : 0.0;
            },
            [this](double value) {
                const double length = player_->Length();
                if (!player_->CanSetTime() || length <= 0) return;
                player_->SetTime(std::clamp(value, 0.0, 1.0) * length);
                isSeeking_ = true;
                spot_->NotifyStateChanged();
            }),
        DelegatedReadProperty<double>([this] { return player_->Length(); }));
    model_->DelegateLoopingAndSeeking(DelegatedProperty<bool>([this] { return player_->IsLooping(); },
                                                              [this](bool value) {
                                                                  player_->SetIsLooping(value);
                                                                  spot_->NotifyStateChanged();
                                                              }),
                                      DelegatedReadProperty<bool>([this] { return isSeeking_; }));
    disposables_.Add(player_->SeekCompleted().Subscribe([this] {
        // A finished jump still counts as seeking until the time moves away from its value at
        // completion, so on a paused player isSeeking_ stays true until playback moves on or
        // ResetVideo clears it. A further SeekCompleted replaces the watch and its reference time.
        auto skip = std::make_shared<double>(player_->Time());
        seekWatch_.Set(rx::EveryUpdate().Subscribe([this, skip](int64_t) {
            if (player_->Time() == *skip) return;
            isSeeking_ = false;
            seekWatch_.Set(nullptr);
        }));
    }));
}

VideoBasedSpotController::~VideoBasedSpotController() { Dispose(); }

void VideoBasedSpotController::PrepareIfNeeded() {
    if (!player_->IsPrepared()) player_->Prepare();
}

void VideoBasedSpotController::Load() {
    loadDisposables_.Clear();
    // A load that ended by timeout or error is Loaded too, but has no texture, so another Load
    // tries again.
    if (spot_->LoadState().Value() == LoadStates::Loaded && HasTexture()) return;
    // Stop drops the prepared state; without it Prepare could take the clip as ready and never
    // raise PrepareCompleted.
    player_->Stop();
    model_->Texture().SetValue(nullptr);
    spot_->LoadError().SetValue(nullptr);
    spot_->LoadProgress().SetValue(0);
    spot_->LoadState().SetValue(LoadStates::Loading);
    const double start = rx::MainThread().RealtimeSinceStartup();
    // Shared by all three endings: a prepared clip, a player error and the timeout. Each leaves
    // the spot Loaded, and LoadError stays null.
    auto finish = [this] {
        spot_->LoadProgress().SetValue(1);
        spot_->LoadState().SetValue(LoadStates::Loaded);
    };
    loadDisposables_.Add(rx::EveryUpdate().Subscribe([this, start, finish](int64_t) {
        const double elapsed = rx::MainThread().RealtimeSinceStartup() - start;
        if (elapsed >= kLoadTimeoutSeconds) return finish();
        // Progress is the share of the time limit used up, not of data received: halfway to the
        // timeout it shows 0.5.
        spot_->LoadProgress().SetValue(static_cast<float>(std::clamp(elapsed / kLoadTimeoutSeconds, 0.0, 1.0)));
    }));
    loadDisposables_.Add(player_->PrepareCompleted().Subscribe([finish](const std::shared_ptr<render::Texture>&) { finish(); }));
    loadDisposables_.Add(player_->ErrorReceived().Subscribe([finish](const std::string&) { finish(); }));
    // Any departure from Loading, whoever causes it, ends the timer and the player subscriptions.
    // The state was set to Loading above, so a value delivered on subscribing does not clear them
    // at once.
    loadDisposables_.Add(spot_->LoadState().Subscribe([this](LoadStates state) {
        if (state != LoadStates::Loading) loadDisposables_.Clear();
    }));
    // Comes last so that a completion or error raised straight away finds its subscribers.
    player_->Prepare();
}

// The space's pause overrides the video's own without erasing it. With the video paused locally, a
// space pause and resume leave spacePauseState_ false and videoLocalPauseState_ true, so the video
// stays paused.
void VideoBasedSpotController::SyncPause() {
    model_->IsPaused().SetValue(spacePauseState_);
    model_->IsVideoPaused().SetValue(videoLocalPauseState_ || spacePauseState_);
    VideoPlayerExtensions::SetIsPlaying(*player_, !model_->IsVideoPaused().Value());
}

void VideoBasedSpotController::ResetVideo() {
    isSeeking_ = false;
    // Rewinds without changing whether the player runs; at time 0 no jump is made.
    if (player_->CanSetTime() && player_->Time() > 0) player_->SetTime(0);
}

// Checks the condition every frame and announces a state change once it holds. A StateChanged from
// elsewhere ends the watch early, as the state has then been reported already. A slot holds one
// watch, so a new one replaces the old; the slot is captured by reference and must outlive its
// watch.
void VideoBasedSpotController::WatchUntilStateChange(SerialDisposable& slot, std::function<bool()> condition) {
    slot.Set(rx::EveryUpdate().TakeUntil(spot_->StateChanged()).Subscribe([this, &slot, condition](int64_t) {
        if (!condition()) return;
        // Emptied before notifying, so a watch that a listener puts into this slot meanwhile is
        // kept.
        slot.Set(nullptr);
        spot_->NotifyStateChanged();
    }));
}

void VideoBasedSpotController::Enable(bool enabled) {
    // Runs when disabling too, so a spot that is not showing still gets its player prepared.
    PrepareIfNeeded();
    if (enabled) {
        if (player_->IsPlaying() || !HasTexture()) return;
        player_->Play();
        // Both directions share enableWatch_: a wait for playback to stop replaces an unfinished
        // wait for it to start, and the reverse.
        if (player_->IsPlaying()) spot_->NotifyStateChanged();
        else WatchUntilStateChange(enableWatch_, [this] { return player_->IsPlaying(); });
    } else {
        if (!HasTexture()) return;
        player_->Pause();
        // Reaches ResetVideo through the constructor's subscription, so the clip starts from the
        // beginning when it is next enabled.
        model_->Reset().Execute();
        if (!player_->IsPlaying()) spot_->NotifyStateChanged();
        else WatchUntilStateChange(enableWatch_, [this] { return !player_->IsPlaying(); });
    }
}

void VideoBasedSpotController::Activate(bool active) {
    PrepareIfNeeded();
    if (!active) return;
    // Read before the reset, which may change it. If activated at 12 seconds, the watch reports
    // once the time differs from 12; at 0 there is no jump to wait for and the report goes out at
    // once.
    const double start = player_->Time();
    model_->ResetVideo().Execute();
    // Lifts only the video's own pause; under a space pause SyncPause keeps the player stopped.
    model_->ResumeVideo().Execute();
    if (!HasTexture()) return;
    if (start <= 0) spot_->NotifyStateChanged();
    else WatchUntilStateChange(activateWatch_, [this, start] { return std::abs(player_->Time() - start) > kEpsilon; });
}

void VideoBasedSpotController::Click() {
    PrepareIfNeeded();
    if (!HasTexture()) return;
    const double time = player_->Time();
    const bool wasPlaying = player_->IsPlaying();
    // Set up with the values from before the toggle. A pause counts once the player stops, a start
    // only once the time has moved as well.
    WatchUntilStateChange(clickWatch_, [this, time, wasPlaying] {
        if (wasPlaying) return !player_->IsPlaying();
        return player_->IsPlaying() && std::abs(player_->Time() - time) > kEpsilon;
    });
    VideoPlayerExtensions::TogglePlayPause(*player_);
    // The toggle bypasses SyncPause, so its outcome is recorded here; otherwise the next space
    // resume would restart a video paused by a click.
    videoLocalPauseState_ = !player_->IsPlaying();
}

void VideoBasedSpotController::Dispose() {
    // The destructor calls Dispose again after an explicit one.
    if (disposed_) return;
    disposed_ = true;
    // Cleared while the subscriptions still live, so the sound handler can react to the lost
    // texture by muting the player.
    model_->Texture().SetValue(nullptr);
    disposables_.Dispose();
    loadDisposables_.Dispose();
    enableWatch_.Dispose();
    activateWatch_.Dispose();
    clickWatch_.Dispose();
    seekWatch_.Dispose();
    // The constructor moved this object to the scene root, so it does not go with the spot's own
    // object and has to be destroyed here.
    if (auto object = player_->SceneObject()) engine::Object::Destroy(engine::Ref<engine::Object>(object.Get()));
}

}  // namespace korvan
