#pragma once
// AppPageVideo: the short video at the top of a space detail or user story page, over a still
// image. Pages initialise it with an address and a few options and listen to its events;
// AppPageVideoWithMuteAndFades is the one implementation: it plays only while its page is really
// shown, fades in over the still image, pauses while scrolled out of view and shares one mute
// choice between all page videos.
//
// Main thread only. The component owns its IVideoPlayer (over the engine player component it is
// given) and every subscription and tween it makes; all of them end when it is destroyed.

#include <memory>
#include <optional>
#include <string>

#include "app/pages/DetailPageSettings.h"
#include "app/pages/PageCanvas.h"
#include "platform/di/InjectContext.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/media/VideoPlayer.h"
#include "platform/rx/ReactiveCommand.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/rx/SerialDisposable.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Layout.h"
#include "spots/video/IVideoPlayer.h"

namespace korvan::app {

class AppPageVideo : public engine::Component {
public:
    struct InitParams {
        std::string VideoUrl;
        bool Loop = false;
        bool RetryOnError = false;
        float TimeoutInSeconds = 0;  // 0 or less: no time-out

        InitParams() = default;
        InitParams(std::string videoUrl, bool loop, bool retryOnError, float timeoutInSeconds)
            : VideoUrl(std::move(videoUrl)), Loop(loop), RetryOnError(retryOnError), TimeoutInSeconds(timeoutInSeconds) {}
    };

    // The message of OnErrorReceived when a clip did not start in time.
    static constexpr const char* TIMEOUT_ERROR = "timeout";

    virtual void Initialize(const InitParams& params) = 0;

    engine::IEvent<>& OnPlay() { return onPlay_; }
    engine::IEvent<>& OnStop() { return onStop_; }
    engine::IEvent<float>& OnProgress() { return onProgress_; }  // 0..1 of the clip
    engine::IEvent<>& OnLoopPointReached() { return onLoopPointReached_; }
    engine::IEvent<std::string>& OnErrorReceived() { return onErrorReceived_; }

    // The player in use; made when the component wakes (or first needed), none without an engine
    // player component.
    IVideoPlayer* VideoPlayer();

protected:
    explicit AppPageVideo(engine::Ref<media::VideoPlayer> videoPlayer);
    ~AppPageVideo() override;

    void Awake() override;
    void OnDestroy() override;

    void RaisePlay() { onPlay_.Invoke(); }
    void RaiseStop() { onStop_.Invoke(); }
    void RaiseLoopPointReached() { onLoopPointReached_.Invoke(); }
    void RaiseErrorReceived(const std::string& message) { onErrorReceived_.Invoke(message); }
    void RaiseProgress(float progress) { onProgress_.Invoke(progress); }

private:
    engine::Ref<media::VideoPlayer> engineVideoPlayer_;
    std::shared_ptr<IVideoPlayer> videoPlayer_;
    engine::Event<> onPlay_, onStop_, onLoopPointReached_;
    engine::Event<float> onProgress_;
    engine::Event<std::string> onErrorReceived_;
};

class AppPageVideoWithMuteAndFades final : public AppPageVideo, public di::IInjectable {
public:
    // A failed or timed-out clip with RetryOnError starts again after this delay, at most
    // kMaxRetries times in a row; a clip that prepares, or the page showing again, resets the count.
    static constexpr double kRetryDelaySeconds = 2.0;
    static constexpr int kMaxRetries = 3;
    // An unmuted indicator stays this long, then fades out in kIndicatorFadeSeconds.
    static constexpr double kIndicatorHoldSeconds = 3.0;
    static constexpr double kIndicatorFadeSeconds = 0.25;

    // The objects of the page template.
    struct Parts {
        engine::Ref<media::VideoPlayer> videoPlayer;     // the engine player the IVideoPlayer drives
        engine::Ref<engine::GameObject> videoPreviewImage;  // shown while no video picture is visible
        engine::Ref<ui::RawImage> video;                 // the picture; its Button (added when missing) is the tap target
        engine::Ref<ui::CanvasGroup> canvasGroup;        // fades the picture
        engine::Ref<ui::AspectRatioFitter> aspectRatioFitter;
        engine::Ref<ui::Graphic> pauseMaskable;          // culled while the video is scrolled out of view
        engine::Ref<ui::CanvasGroup> muteStateCanvasGroup;  // the mute indicator
        engine::Ref<ui::Image> muteStateImage;
        ui::SpritePtr muteStateOnSprite;   // shown while muted
        ui::SpritePtr muteStateOffSprite;  // shown while not muted
    };
    // What the page's container gives.
    struct Dependencies {
        engine::Ref<ObservableCanvas> canvas;  // the page's; none: the nearest one above, else always shown
        std::shared_ptr<DetailPageSettings> pageSettings;  // none: the defaults
        // The mute switch's "explain it" command, executable only while the switch is on; absent
        // where the device has no switch.
        std::optional<rx::ReactiveCommand<>> notifyMuteSwitchOn;
    };

    explicit AppPageVideoWithMuteAndFades(Parts parts, Dependencies dependencies = {});
    ~AppPageVideoWithMuteAndFades() override;

    // Takes the page canvas, the detail page settings and the mute switch when the container has them.
    void Construct(di::InjectContext& context) override;
    void SetDependencies(Dependencies dependencies) { deps_ = std::move(dependencies); }

    void Initialize(const InitParams& params) override;

    // The mute choice shared by every page video until the app ends; false at start.
    static rx::ReactiveProperty<bool>& VideosAreMuted();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void StartVideo();
    void StopVideo();
    void OnPrepared(const std::shared_ptr<render::Texture>& texture);
    void OnLoopPoint();
    void OnError(const std::string& message);
    void RetryLater(const std::string& message);
    void OnVideoTapped();
    void ApplyMuted(bool muted, bool first);
    bool IsMuted() const;
    bool SwitchOn() const;
    void SetPreviewShown(bool shown);
    void SetVideoShown(bool shown);
    float FadeTime() const;
    tween::Ease FadeEase() const;
    void KillFade();

    Parts parts_;
    Dependencies deps_;
    bool isInitialized_ = false;
    bool retryOnError_ = false;
    float timeoutInSeconds_ = 0;
    int retries_ = 0;
    float lastProgress_ = 0;
    std::optional<rx::ReactiveProperty<bool>> active_;  // tracked from enable and disable
    SerialDisposable playerEvents_;  // prepared, loop point, error
    SerialDisposable prepared_;
    SerialDisposable pause_;         // the culling watch
    SerialDisposable timeout_;
    SerialDisposable retry_;
    tween::TweenPtr fade_;
    tween::TweenPtr indicator_;
};

}  // namespace korvan::app
