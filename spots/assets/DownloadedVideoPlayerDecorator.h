#pragma once
// DownloadedVideoPlayerDecorator: plays the downloaded copy of a video-based spot's clip when the
// space was opened from its downloaded copy. Downloaded files carry no extension, so the player
// gets the copy under a name with its video type's extension for as long as the decorator lives.

#include <memory>
#include <optional>
#include <string>

#include "platform/di/Inject.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/SerialDisposable.h"
#include "spots/assets/LocalAssetsDownloaders.h"
#include "spots/video/IVideoPlayer.h"

namespace korvan {

// Decided at the first url write: with a downloaded copy (local mode) a paused or stopped clip
// shows a still copy of its last frame while the decoder is stopped, and playing again prepares
// anew and resumes at the remembered position; without one every member is the inner player's.
//
// The named copy is a second link to the downloaded file, never a move: the stored file keeps
// its name throughout, so a stop of the app at any moment loses nothing; a link left by an earlier
// run is replaced, and the link goes when the installer's object does. Where links cannot be made
// the file is copied instead. Main thread only.
class DownloadedVideoPlayerDecorator final : public IVideoPlayer, public IDisposable {
public:
    using Inject = di::Inject<IVideoPlayer, LocalAssetsDownloaders, SerialDisposable>;
    // `disposable` (tied to the spot's installer object) receives the decorator's end-of-life work.
    DownloadedVideoPlayerDecorator(std::shared_ptr<IVideoPlayer> inner, std::shared_ptr<LocalAssetsDownloaders> local,
                                   std::shared_ptr<SerialDisposable> disposable);
    ~DownloadedVideoPlayerDecorator() override;

    engine::IEvent<int64_t>& FrameReady() override { return inner_->FrameReady(); }
    engine::IEvent<std::shared_ptr<render::Texture>>& PrepareCompleted() override { return prepareCompleted_; }
    engine::IEvent<std::string>& ErrorReceived() override { return inner_->ErrorReceived(); }
    engine::IEvent<>& LoopPointReached() override { return inner_->LoopPointReached(); }
    engine::IEvent<>& SeekCompleted() override { return inner_->SeekCompleted(); }
    engine::Ref<engine::GameObject> SceneObject() const override { return inner_->SceneObject(); }
    engine::Ref<engine::Transform> GetTransform() const override { return inner_->GetTransform(); }
    bool IsPlaying() const override { return inner_->IsPlaying(); }
    bool IsMuted() const override { return inner_->IsMuted(); }
    bool PlayOnAwake() const override { return inner_->PlayOnAwake(); }
    void SetPlayOnAwake(bool value) override { inner_->SetPlayOnAwake(value); }
    bool SendFrameReadyEvents() const override { return inner_->SendFrameReadyEvents(); }
    void SetSendFrameReadyEvents(bool value) override { inner_->SetSendFrameReadyEvents(value); }
    bool IsLooping() const override { return inner_->IsLooping(); }
    void SetIsLooping(bool value) override { inner_->SetIsLooping(value); }
    void Mute() override { inner_->Mute(); }
    void Unmute() override { inner_->Unmute(); }
    void SetVolume(float volume) override { inner_->SetVolume(volume); }
    bool SyncDirectAudioWithAudioListener() const override { return inner_->SyncDirectAudioWithAudioListener(); }
    void SetSyncDirectAudioWithAudioListener(bool value) override { inner_->SetSyncDirectAudioWithAudioListener(value); }
    bool IsDisposed() const override { return inner_->IsDisposed(); }

    std::string Url() const override;
    void SetUrl(const std::string& url) override;
    bool IsPrepared() const override;
    double Length() const override;
    double Time() const override;
    void SetTime(double seconds) override;
    bool CanSetTime() const override;
    void Prepare() override;
    void Play() override;
    void Pause() override;
    void Stop() override;

    void Dispose() override { disposables_->Dispose(); }

    // The name the player reads the downloaded copy under; empty without one.
    const std::string& PlayedPath() const { return playedPath_; }

private:
    void Initialize(bool enabled);
    void OnInnerPrepared(const std::shared_ptr<render::Texture>& texture);
    void CopyCurrentFrame();

    std::shared_ptr<IVideoPlayer> inner_;
    std::shared_ptr<LocalAssetsDownloaders> local_;
    std::shared_ptr<SerialDisposable> disposable_;
    std::shared_ptr<CompositeDisposable> disposables_ = std::make_shared<CompositeDisposable>();
    bool initialized_ = false;
    bool enabled_ = false;
    std::optional<std::string> originalUrl_;
    std::string playedPath_;
    bool isPrepared_ = false;
    double videoLength_ = 0;
    std::shared_ptr<render::Texture> videoTexture_;
    std::shared_ptr<render::Texture2D> textureCopy_;
    bool frameReady_ = false;
    double targetTime_ = 0;
    DisposablePtr frameWait_, playWait_;
    engine::Event<std::shared_ptr<render::Texture>> prepareCompleted_;
};

}  // namespace korvan
