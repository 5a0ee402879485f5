/*
 * Wraps an engine video player in a preparation of its own, staged by isPreparing_ and
 * isPrepared_. Prepare raises the first flag, OnEnginePrepared starts playback, and the first
 * OnEngineFrame swaps the flags, pauses and raises PrepareCompleted; Stop clears both. Volume,
 * mute state and requested time are kept here as well as sent to the engine, so values set early
 * are applied again when the player can take them.
 */
#include "spots/video/EngineVideoPlayer.h"

namespace korvan {

EngineVideoPlayer::EngineVideoPlayer(engine::Ref<media::VideoPlayer> player) : player_(std::move(player)) {
    if (!player_) return;
    subscriptions_.Add(player_->Prepared().Subscribe([this] { OnEnginePrepared(); }));
    subscriptions_.Add(player_->FrameReady().Subscribe([this](int64_t frame) { OnEngineFrame(frame); }));
    subscriptions_.Add(player_->ErrorReceived().Subscribe([this](const std::string& message) { errorReceived_.Invoke(message); }));
    subscriptions_.Add(player_->LoopPointReached().Subscribe([this] { loopPointReached_.Invoke(); }));
    subscriptions_.Add(player_->SeekCompleted().Subscribe([this] { seekCompleted_.Invoke(); }));
    if (player_->IsPrepared()) OnEnginePrepared();
}

EngineVideoPlayer::~EngineVideoPlayer() { subscriptions_.Dispose(); }

engine::Ref<engine::GameObject> EngineVideoPlayer::SceneObject() const {
    return player_ ? engine::Ref<engine::GameObject>(&player_->GetGameObject()) : nullptr;
}
engine::Ref<engine::Transform> EngineVideoPlayer::GetTransform() const {
    return player_ ? engine::Ref<engine::Transform>(&player_->GetTransform()) : nullptr;
}
// The engine player may report itself prepared before its first frame; isPreparing_ hides that
// until OnEngineFrame has run.
bool EngineVideoPlayer::IsPrepared() const { return isPrepared_ || (player_ && player_->IsPrepared() && !isPreparing_); }
bool EngineVideoPlayer::IsPlaying() const { return player_ && player_->IsPlaying(); }
std::string EngineVideoPlayer::Url() const { return player_ ? player_->Url() : std::string(); }
void EngineVideoPlayer::SetUrl(const std::string& url) {
    if (player_) player_->SetUrl(url);
}
bool EngineVideoPlayer::PlayOnAwake() const { return player_ && player_->PlayOnAwake(); }
void EngineVideoPlayer::SetPlayOnAwake(bool value) {
    if (player_) player_->SetPlayOnAwake(value);
}
bool EngineVideoPlayer::IsLooping() const { return player_ && player_->IsLooping(); }
void EngineVideoPlayer::SetIsLooping(bool value) {
    if (player_) player_->SetLooping(value);
}
double EngineVideoPlayer::Length() const { return player_ ? player_->Length() : 0.0; }
double EngineVideoPlayer::Time() const { return player_ ? player_->Time() : 0.0; }

void EngineVideoPlayer::SetTime(double seconds) {
    // Kept even when the engine cannot jump yet; ApplyLastKnownState makes the jump later.
    time_ = seconds;
    if (player_ && player_->CanSetTime()) player_->SetTime(seconds);
}

void EngineVideoPlayer::Prepare() {
    // A repeated call neither restarts a running preparation nor reloads a prepared clip; Stop has
    // to come first for that.
    if (!player_ || player_->IsPrepared() || isPreparing_) return;
    isPrepared_ = false;
    isPreparing_ = true;
    player_->Prepare();
}

void EngineVideoPlayer::Play() {
    if (isPrepared_ && player_) player_->Play();
}
void EngineVideoPlayer::Pause() {
    if (isPrepared_ && player_) player_->Pause();
}
void EngineVideoPlayer::Stop() {
    if (!isPrepared_ && !isPreparing_) return;
    // Cleared before the engine stops, so a prepared event or frame that still arrives is dropped
    // by the handlers below.
    isPrepared_ = isPreparing_ = false;
    if (player_) player_->Stop();
}

void EngineVideoPlayer::OnEnginePrepared() {
    if (!isPreparing_ || !player_) return;
    ApplyLastKnownState();
    // Silent up to the first frame, without changing what IsMuted() says.
    const bool muted = isMuted_;
    Mute();
    isMuted_ = muted;
    player_->Play();
    // Switched on whatever sendFrameReadyEvents_ says, because the preparation ends on a frame
    // event; that flag only filters what OnEngineFrame passes on.
    player_->SetSendFrameReadyEvents(true);
}

void EngineVideoPlayer::OnEngineFrame(int64_t frame) {
    if (!player_) return;
    if (isPreparing_ && !isPrepared_) {
        // The flags change before PrepareCompleted is raised, so a handler that calls Play or
        // Pause is not ignored.
        isPrepared_ = true;
        isPreparing_ = false;
        player_->Pause();
        ApplyLastKnownState();
        prepareCompleted_.Invoke(player_->Texture());
    } else if (!isPreparing_ && !isPrepared_) {
        return;
    }
    if (sendFrameReadyEvents_) frameReady_.Invoke(frame);
}

// time_ is the last position asked for through SetTime, 0 if none, and not the position playback
// has reached.
void EngineVideoPlayer::ApplyLastKnownState() {
    SetVolume(volume_);
    if (isMuted_) Mute();
    else Unmute();
    // Only a real change of position jumps: a jump restarts decoding.
    if (player_->CanSetTime() && player_->Time() != time_) player_->SetTime(time_);
}

void EngineVideoPlayer::Mute() {
    isMuted_ = true;
    if (player_) ApplyMute();
}
void EngineVideoPlayer::Unmute() {
    isMuted_ = false;
    if (player_) ApplyMute();
}
void EngineVideoPlayer::SetVolume(float volume) {
    volume_ = volume;
    if (player_) ApplyVolume();
}
void EngineVideoPlayer::SetSyncDirectAudioWithAudioListener(bool value) {
    syncDirectAudio_ = value;
    if (!player_) return;
    ApplyMute();
    ApplyVolume();
}
void EngineVideoPlayer::SetListenerState(ListenerState state) {
    const bool pausedChanged = state.paused != listener_.paused;
    const bool volumeChanged = state.volume != listener_.volume;
    listener_ = state;
    if (!player_) return;
    // Only the part that changed is sent to the tracks; without a player the state is just stored.
    if (pausedChanged) ApplyMute();
    if (volumeChanged) ApplyVolume();
}

bool EngineVideoPlayer::Direct() const {
    // Reads player_ unchecked: whoever calls ApplyMute or ApplyVolume must have tested it.
    return player_->AudioOutputMode() == media::VideoAudioOutputMode::Direct && syncDirectAudio_;
}

void EngineVideoPlayer::ApplyMute() {
    // A listener pause silences the tracks without touching isMuted_, so sound returns after the
    // pause unless Mute was called.
    const bool silent = isMuted_ || (Direct() && listener_.paused);
    for (int track = 0; track < player_->AudioTrackCount(); ++track) player_->SetDirectAudioMute(track, silent);
}

void EngineVideoPlayer::ApplyVolume() {
    // With volume_ 0.5 and listener volume 0.5, a direct player gets 0.25 per track and any other
    // gets 0.5.
    const float factor = Direct() ? listener_.volume : 1.0f;
    if (!player_->CanSetDirectAudioVolume()) return;
    for (int track = 0; track < player_->AudioTrackCount(); ++track)
        player_->SetDirectAudioVolume(track, volume_ * factor);
}

}  // namespace korvan
