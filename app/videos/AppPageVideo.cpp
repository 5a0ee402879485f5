/*
 * Plays a page's video and raises its play, stop, progress, loop and error events. The base class
 * wraps the engine's player on first use; the derived class ties playback to visibility.
 * Initialize combines the canvas flag with the object's active state, and each change runs
 * StartVideo or StopVideo. StartVideo shows the preview and waits for the first picture,
 * OnPrepared fades picture and sound in, and errors or a timeout lead to RetryLater. Subscriptions
 * and timers sit in replaceable slots, so a new attempt displaces those of the last. The muted
 * choice is shared by all instances.
 */
#include "app/videos/AppPageVideo.h"

#include <algorithm>

#include "app/device/iOSMuteSwitchController.h"
#include "platform/engine/Log.h"
#include "platform/rx/Combining.h"
#include "platform/rx/Creation.h"
#include "platform/rx/TimeOperators.h"
#include "platform/ui/Widgets.h"
#include "spots/video/EngineVideoPlayer.h"
#include "spots/video/VideoPlayerExtensions.h"

namespace korvan::app {

AppPageVideo::AppPageVideo(engine::Ref<media::VideoPlayer> videoPlayer) : engineVideoPlayer_(std::move(videoPlayer)) {}

// OnDestroy disposes the player as well and neither place resets the pointer, so Dispose may reach
// the same player twice. A player that is not disposable is skipped.
AppPageVideo::~AppPageVideo() {
    if (auto disposable = std::dynamic_pointer_cast<IDisposable>(videoPlayer_)) disposable->Dispose();
}

// Creates the wrapper on the first call, whoever makes it, so Initialize may run before Awake.
// Without an engine player the result is null, and callers have to check.
IVideoPlayer* AppPageVideo::VideoPlayer() {
    if (!videoPlayer_ && engineVideoPlayer_) {
        auto player = std::make_shared<EngineVideoPlayer>(engineVideoPlayer_);
        // The page's sound is its own: neither the listener's volume nor its pause reach it.
        player->SetSyncDirectAudioWithAudioListener(false);
        videoPlayer_ = std::move(player);
    }
    return videoPlayer_.get();
}

void AppPageVideo::Awake() { VideoPlayer(); }

// The event subjects are cleared before the player is disposed, so that its shutdown is not
// reported to the page's listeners.
void AppPageVideo::OnDestroy() {
    onPlay_.Clear();
    onStop_.Clear();
    onProgress_.Clear();
    onLoopPointReached_.Clear();
    onErrorReceived_.Clear();
    if (auto disposable = std::dynamic_pointer_cast<IDisposable>(videoPlayer_)) disposable->Dispose();
}

// ---------------------------------------------------------------------------------------------

AppPageVideoWithMuteAndFades::AppPageVideoWithMuteAndFades(Parts parts, Dependencies dependencies)
    : AppPageVideo(parts.videoPlayer), parts_(std::move(parts)), deps_(std::move(dependencies)) {}

// The tween callbacks hold a raw this, so none may outlive the object.
AppPageVideoWithMuteAndFades::~AppPageVideoWithMuteAndFades() { tween::Tweens::KillTarget(this); }

// Overrides only what the context can resolve; the rest stays as the constructor received it.
// Initialize reads the canvas and the mute switch command once, so this has to run before it.
void AppPageVideoWithMuteAndFades::Construct(di::InjectContext& context) {
    if (auto canvas = context.TryResolve<engine::Ref<ObservableCanvas>>()) deps_.canvas = *canvas;
    if (auto settings = context.TryResolve<DetailPageSettings>()) deps_.pageSettings = settings;
    if (auto muteSwitch = context.TryResolve<iOSMuteSwitchController>())
        deps_.notifyMuteSwitchOn = muteSwitch->NotifyMuteSwitchOn();
}

// One value for the whole process, starting unmuted. A tap on one video therefore changes every
// initialised one, and a page opened later starts with the choice made before.
rx::ReactiveProperty<bool>& AppPageVideoWithMuteAndFades::VideosAreMuted() {
    static rx::ReactiveProperty<bool> muted(false);
    return muted;
}

void AppPageVideoWithMuteAndFades::Initialize(const InitParams& params) {
    if (isInitialized_) return;
    // Set before the URL is looked at: a call with an empty URL hides the object and still uses up
    // the single initialisation, so a later call with a proper URL is ignored.
    isInitialized_ = true;
    if (params.VideoUrl.empty()) {
        GetGameObject().SetActive(false);
        return;
    }
    retryOnError_ = params.RetryOnError;
    timeoutInSeconds_ = params.TimeoutInSeconds;
    if (auto* player = VideoPlayer()) {
        player->SetUrl(params.VideoUrl);
        player->SetIsLooping(params.Loop);
    }

    // Shown: the page canvas is shown and this object is active.
    if (!active_) active_.emplace(IsActiveAndEnabled());
    // An injected canvas wins over one found among the parents. With neither, the canvas counts as
    // shown and the object's own state decides alone.
    if (!deps_.canvas) deps_.canvas = ObservableCanvas::GetComponentInParent<ObservableCanvas>(*this, true);
    rx::Observable<bool> canvasShown = deps_.canvas ? deps_.canvas->IsEnabled().AsObservable() : rx::Return(true);
    // Without the distinct step, a canvas going off followed by the object being disabled would
    // stop the video twice and raise two stop events.
    engine::AddTo(canvasShown.CombineLatest(active_->AsObservable(), [](const bool& a, const bool& b) { return a && b; })
                      .DistinctUntilChanged()
                      .Subscribe([this](bool shown) {
                          if (shown) {
                              // Each showing gets the full number of retries, even if the previous
                              // one had given up.
                              retries_ = 0;
                              StartVideo();
                          } else {
                              StopVideo();
                          }
                      }),
                  *this);

    if (parts_.video) {
        auto button = parts_.video->GetGameObject().GetComponent<ui::Button>();
        if (!button) {
            button = parts_.video->GetGameObject().AddComponent<ui::Button>();
            // A press would otherwise tint the video picture.
            button->SetColorTint(false);
        }
        engine::AddTo(button->Clicked().Subscribe([this] { OnVideoTapped(); }), *this);
    }

    // The command can be executed while the mute switch is on, so its state doubles as the
    // switch's state. Without the command the switch counts as off.
    rx::Observable<bool> switchOn = deps_.notifyMuteSwitchOn ? deps_.notifyMuteSwitchOn->CanExecute().AsObservable()
                                                            : rx::Return(false);
    // Marks the first value, which only sets the initial look. A page opening with sound on thus
    // hides the mute indicator at once instead of fading it out.
    auto first = std::make_shared<bool>(true);
    engine::AddTo(VideosAreMuted()
                      .CombineLatest(switchOn, [](const bool& chosen, const bool& on) { return chosen || on; })
                      .Subscribe([this, first](bool muted) {
                          ApplyMuted(muted, *first);
                          *first = false;
                      }),
                  *this);
}

void AppPageVideoWithMuteAndFades::OnEnable() {
    if (active_) active_->SetValue(true);
}

void AppPageVideoWithMuteAndFades::OnDisable() {
    if (active_) active_->SetValue(false);
}

// A player that is stopped, paused or without a known length reports 0, and the length check also
// prevents a division by zero. Time 3 of length 12 gives 0.25. Listeners hear only values that
// differ from the last one.
void AppPageVideoWithMuteAndFades::Update() {
    if (!isInitialized_) return;
    auto* player = VideoPlayer();
    float progress = 0;
    if (player && player->IsPlaying() && player->Length() > 0)
        progress = static_cast<float>(std::clamp(player->Time() / player->Length(), 0.0, 1.0));
    if (progress == lastProgress_) return;
    lastProgress_ = progress;
    RaiseProgress(progress);
}

// Ends the tweens, subscriptions and timers that call back into this object before the base class
// disposes the player they use.
void AppPageVideoWithMuteAndFades::OnDestroy() {
    tween::Tweens::KillTarget(this);
    playerEvents_.Dispose();
    prepared_.Dispose();
    pause_.Dispose();
    timeout_.Dispose();
    retry_.Dispose();
    AppPageVideo::OnDestroy();
}

// Begins one attempt, on showing or from the retry timer, so it first puts everything back to the
// preview state, whatever the last attempt left behind.
void AppPageVideoWithMuteAndFades::StartVideo() {
    retry_.Set(nullptr);
    KillFade();
    SetVideoShown(false);
    if (parts_.canvasGroup) {
        parts_.canvasGroup->SetAlpha(0);
        parts_.canvasGroup->SetBlocksRaycasts(false);
    }
    SetPreviewShown(true);

    // Bounds the wait for the first picture; OnPrepared, OnError and StopVideo each cancel it.
    // Zero or less means waiting without limit. It is armed before the player is checked, so a
    // page without a player still reports the timeout.
    if (timeoutInSeconds_ > 0) {
        timeout_.Set(rx::Timer(timeoutInSeconds_).Subscribe([this](const int64_t&) {
            timeout_.Set(nullptr);
            RaiseErrorReceived(TIMEOUT_ERROR);
            if (retryOnError_) RetryLater(TIMEOUT_ERROR);
        }));
    }

    auto* player = VideoPlayer();
    if (!player) return;
    // The handlers are attached before playback is requested, so an early error or picture is not
    // missed.
    auto events = std::make_shared<CompositeDisposable>();
    events->Add(player->LoopPointReached().Subscribe([this] { OnLoopPoint(); }));
    events->Add(player->ErrorReceived().Subscribe([this](const std::string& message) { OnError(message); }));
    playerEvents_.Set(events);
    prepared_.Set(player->PrepareCompleted().Subscribe(
        [this](const std::shared_ptr<render::Texture>& texture) { OnPrepared(texture); }));
    player->SetSendFrameReadyEvents(true);
    VideoPlayerExtensions::SetIsPlaying(*player, true);
}

void AppPageVideoWithMuteAndFades::OnPrepared(const std::shared_ptr<render::Texture>& texture) {
    auto picture = std::dynamic_pointer_cast<render::Texture2D>(texture);
    // Anything but a 2D texture is ignored: the subscription stays, and the timeout keeps running.
    if (!picture) return;
    auto* player = VideoPlayer();
    // The attempt has succeeded, so the timeout goes and the retry count starts again; an error
    // later in playback has the full number of retries.
    timeout_.Set(nullptr);
    retries_ = 0;
    RaisePlay();
    if (!player->IsPlaying()) player->Play();
    // Only the first picture matters here. Frame events are switched off with it, as nothing in
    // this class needs them any more.
    prepared_.Set(nullptr);
    player->SetSendFrameReadyEvents(false);

    SetVideoShown(true);
    if (parts_.video) parts_.video->SetTexture(picture);
    // The height check avoids a division by zero; 1920 by 1080 gives about 1.78.
    if (parts_.aspectRatioFitter && picture->Height() > 0)
        parts_.aspectRatioFitter->SetAspectRatio(static_cast<float>(picture->Width()) / static_cast<float>(picture->Height()));

    // The sound fades in with the picture.
    KillFade();
    if (auto group = parts_.canvasGroup) {
        group->SetBlocksRaycasts(true);
        group->SetAlpha(0);
        player->SetVolume(0);
        // Volume follows alpha, so halfway through both are 0.5. The preview is hidden only on
        // completion, because it has to fill in behind the picture while that is still
        // translucent.
        fade_ = tween::To<float>([group] { return group ? group->Alpha() : 1.0f; },
                                 [this, group](const float& alpha) {
                                     if (group) group->SetAlpha(alpha);
                                     if (auto* p = VideoPlayer()) p->SetVolume(alpha);
                                 },
                                 1.0f, FadeTime());
        fade_->SetEase(FadeEase()).SetTarget(this).OnComplete([this] { SetPreviewShown(false); });
    } else {
        player->SetVolume(1);
        SetPreviewShown(false);
    }
    // ApplyMuted runs only when the muted state emits, so a video that starts between two
    // emissions has to be given the current state here.
    VideoPlayerExtensions::SetIsMuted(*player, IsMuted());

    if (auto maskable = parts_.pauseMaskable) {
        auto apply = [this](bool culled) {
            if (auto* p = VideoPlayer()) culled ? p->Pause() : p->Play();
        };
        // Applied once for the present state, since the subscription below reports only changes; a
        // picture that is already culled pauses at once.
        apply(maskable->IsCulled());
        pause_.Set(maskable->CullStateChanged().Subscribe(apply));
    }
}

// A looping video only raises the event and plays on. Otherwise the preview returns first, beneath
// the last picture, and the picture fades away over it.
void AppPageVideoWithMuteAndFades::OnLoopPoint() {
    RaiseLoopPointReached();
    auto* player = VideoPlayer();
    if (!player || player->IsLooping()) return;
    SetPreviewShown(true);
    // A clip shorter than the fade time can end while still fading in. Two tweens would then write
    // one alpha, and the older one's completion would hide the preview again.
    KillFade();
    auto finish = [this] {
        SetVideoShown(false);
        // Otherwise an ended video that is scrolled out of sight and back would be played again by
        // the cull handler.
        pause_.Set(nullptr);
    };
    if (auto group = parts_.canvasGroup) {
        fade_ = tween::To<float>([group] { return group ? group->Alpha() : 0.0f; },
                                 [group](const float& alpha) {
                                     if (group) group->SetAlpha(alpha);
                                 },
                                 0.0f, FadeTime());
        fade_->SetEase(FadeEase()).SetTarget(this).OnComplete(finish);
    } else {
        finish();
    }
}

void AppPageVideoWithMuteAndFades::OnError(const std::string& message) {
    // Left running, the timeout would report and retry the same attempt a second time.
    timeout_.Set(nullptr);  // this attempt is over
    RaiseErrorReceived(message);
    if (retryOnError_) RetryLater(message);
}

// Each failed attempt adds one until kMaxRetries is reached; the next failure logs a warning and
// schedules nothing. The timer sits in one slot, so a second failure during the delay replaces the
// pending restart instead of adding another.
void AppPageVideoWithMuteAndFades::RetryLater(const std::string& message) {
    if (retries_ >= kMaxRetries) {
        Log::Warning("Page video gave up after {} retries: {}", retries_, message);
        retry_.Set(nullptr);
        return;
    }
    ++retries_;
    retry_.Set(rx::Timer(kRetryDelaySeconds).Subscribe([this](const int64_t&) {
        retry_.Set(nullptr);
        // StartVideo does not stop the player itself, so the failed attempt is ended here first.
        if (auto* player = VideoPlayer()) player->Stop();
        StartVideo();
    }));
}

void AppPageVideoWithMuteAndFades::StopVideo() {
    // A restart still waiting would otherwise play the video on a page that is no longer shown.
    retry_.Set(nullptr);
    KillFade();
    SetPreviewShown(true);
    if (auto* player = VideoPlayer()) {
        player->Stop();
        player->SetSendFrameReadyEvents(false);
    }
    playerEvents_.Set(nullptr);
    prepared_.Set(nullptr);
    pause_.Set(nullptr);
    timeout_.Set(nullptr);
    // Raised last, when player, subscriptions and timers are already released, so a listener finds
    // the page at rest.
    RaiseStop();
}

void AppPageVideoWithMuteAndFades::OnVideoTapped() {
    // With the switch on, the tap explains the switch instead.
    if (deps_.notifyMuteSwitchOn && deps_.notifyMuteSwitchOn->Execute()) return;
    // Changes only the shared value; the subscription made in Initialize then calls ApplyMuted,
    // here and in the other initialised videos.
    VideosAreMuted().SetValue(!VideosAreMuted().Value());
}

bool AppPageVideoWithMuteAndFades::SwitchOn() const {
    return deps_.notifyMuteSwitchOn && deps_.notifyMuteSwitchOn->CanExecute().Value();
}

bool AppPageVideoWithMuteAndFades::IsMuted() const { return VideosAreMuted().Value() || SwitchOn(); }

void AppPageVideoWithMuteAndFades::ApplyMuted(bool muted, bool first) {
    if (auto* player = VideoPlayer()) VideoPlayerExtensions::SetIsMuted(*player, muted);
    if (parts_.muteStateImage) parts_.muteStateImage->SetSprite(muted ? parts_.muteStateOnSprite : parts_.muteStateOffSprite);
    // Muting again during the hold or the fade must end the old tween, or it would fade out and
    // deactivate an indicator that should stay.
    if (indicator_) indicator_->Kill();
    indicator_.reset();
    auto group = parts_.muteStateCanvasGroup;
    if (!group) return;
    // Muted shows the indicator at full alpha for as long as it lasts. Sound coming back takes the
    // path below: the sprite, already swapped above, is held for a moment, fades out, and its
    // object is switched off at the end.
    if (muted || first) {
        group->SetAlpha(muted ? 1.0f : 0.0f);
        group->GetGameObject().SetActive(muted);
        return;
    }
    indicator_ = tween::To<float>([group] { return group ? group->Alpha() : 0.0f; },
                                  [group](const float& alpha) {
                                      if (group) group->SetAlpha(alpha);
                                  },
                                  0.0f, kIndicatorFadeSeconds);
    indicator_->SetDelay(kIndicatorHoldSeconds).SetTarget(this).OnComplete([group] {
        if (group) group->GetGameObject().SetActive(false);
    });
}

void AppPageVideoWithMuteAndFades::SetPreviewShown(bool shown) {
    if (parts_.videoPreviewImage) parts_.videoPreviewImage->SetActive(shown);
}

void AppPageVideoWithMuteAndFades::SetVideoShown(bool shown) {
    if (parts_.video) parts_.video->GetGameObject().SetActive(shown);
}

// A negative configured time becomes 0. Without page settings the defaults of DetailPageSettings
// apply, here and in FadeEase.
float AppPageVideoWithMuteAndFades::FadeTime() const {
    return deps_.pageSettings ? std::max(0.0f, deps_.pageSettings->VideoFadeTime) : DetailPageSettings{}.VideoFadeTime;
}

tween::Ease AppPageVideoWithMuteAndFades::FadeEase() const {
    return deps_.pageSettings ? deps_.pageSettings->VideoFadeEase : DetailPageSettings{}.VideoFadeEase;
}

// Kills through the handle, not by target: the mute indicator's tween has the same target and must
// survive a restart of the picture's fade.
void AppPageVideoWithMuteAndFades::KillFade() {
    if (fade_) fade_->Kill();
    fade_.reset();
}

}  // namespace korvan::app
