#pragma once
// EngineVideoPlayer: IVideoPlayer over the engine's video player component of a spot's template.

#include <memory>

#include "platform/media/VideoPlayer.h"
#include "platform/rx/CompositeDisposable.h"
#include "spots/video/IVideoPlayer.h"

namespace korvan {

// Reports a preparation only once a real frame exists and the player is paused on it: the engine
// player counts itself prepared before its first frame, so preparing plays silently up to that
// frame, then pauses and applies the last known volume, mute state and time. Every member
// tolerates a destroyed engine player: reads give defaults, writes and operations do nothing, and
// IsDisposed() reads true. Main thread only; disposing detaches from the engine player's events.
class EngineVideoPlayer final : public IVideoPlayer, public IDisposable {
public:
    explicit EngineVideoPlayer(engine::Ref<media::VideoPlayer> player);
    ~EngineVideoPlayer() override;

    engine::IEvent<int64_t>& FrameReady() override { return frameReady_; }
    engine::IEvent<std::shared_ptr<render::Texture>>& PrepareCompleted() override { return prepareCompleted_; }
    engine::IEvent<std::string>& ErrorReceived() override { return errorReceived_; }
    engine::IEvent<>& LoopPointReached() override { return loopPointReached_; }
    engine::IEvent<>& SeekCompleted() override { return seekCompleted_; }

    engine::Ref<engine::GameObject> SceneObject() const override;
    engine::Ref<engine::Transform> GetTransform() const override;
    bool IsPrepared() const override;
    bool IsPlaying() const override;
    bool IsMuted() const override { return isMuted_; }
    std::string Url() const override;
    void SetUrl(const std::string& url) override;
    bool PlayOnAwake() const override;
    void SetPlayOnAwake(bool value) override;
    bool SendFrameReadyEvents() const override { return sendFrameReadyEvents_; }
    void SetSendFrameReadyEvents(bool value) override { sendFrameReadyEvents_ = value; }
    bool IsLooping() const override;
    void SetIsLooping(bool value) override;
    double Length() const override;
    double Time() const override;
    void SetTime(double seconds) override;
    bool CanSetTime() const override { return static_cast<bool>(player_); }

    void Prepare() override;
    void Play() override;
    void Pause() override;
    void Stop() override;
    void Mute() override;
    void Unmute() override;
    void SetVolume(float volume) override;
    bool SyncDirectAudioWithAudioListener() const override { return syncDirectAudio_; }
    void SetSyncDirectAudioWithAudioListener(bool value) override;
    bool IsDisposed() const override { return !player_; }

    void Dispose() override { subscriptions_.Dispose(); }

    // The global audio listener as the player follows it: paused silences a direct-output
    // player whose listener sync is on; the volume scales it.
    struct ListenerState {
        bool paused = false;
        float volume = 1;
    };
    void SetListenerState(ListenerState state);

private:
    void OnEnginePrepared();
    void OnEngineFrame(int64_t frame);
    void ApplyLastKnownState();
    void ApplyMute();
    void ApplyVolume();
    bool Direct() const;

    engine::Ref<media::VideoPlayer> player_;
    engine::Event<int64_t> frameReady_;
    engine::Event<std::shared_ptr<render::Texture>> prepareCompleted_;
    engine::Event<std::string> errorReceived_;
    engine::Event<> loopPointReached_;
    engine::Event<> seekCompleted_;
    bool isMuted_ = false;
    bool isPrepared_ = false;
    bool isPreparing_ = false;
    float volume_ = 1;
    double time_ = 0;
    bool sendFrameReadyEvents_ = false;
    bool syncDirectAudio_ = true;
    ListenerState listener_;
    CompositeDisposable subscriptions_;
};

}  // namespace korvan
