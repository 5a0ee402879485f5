#pragma once
// IVideoPlayer: how spots that show a video drive their player. The spots never touch a concrete
// player; they get one from their sub-container (bound by the video player installer) and use it
// through this interface and VideoPlayerExtensions.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Texture.h"

namespace korvan {

// Main-thread only; events are raised on the main thread.
//
// Rules every implementation keeps:
// - url, looping, play-on-awake, volume and mute may be set before preparation; they apply once
//   the clip is ready;
// - PrepareCompleted fires after every preparation (also after Stop and a new Prepare) with the
//   texture the frames show on from then on;
// - Play and Pause on a player that is not prepared do nothing on the engine player: callers
//   prepare first (the extension operations do).
class IVideoPlayer {
public:
    virtual ~IVideoPlayer() = default;

    // With a frame's id, for every new frame after preparation while SendFrameReadyEvents(); a
    // signal only.
    virtual engine::IEvent<int64_t>& FrameReady() = 0;
    virtual engine::IEvent<std::shared_ptr<render::Texture>>& PrepareCompleted() = 0;
    // A playback or preparation error with its message.
    virtual engine::IEvent<std::string>& ErrorReceived() = 0;
    // The end of the clip was reached (also when looping).
    virtual engine::IEvent<>& LoopPointReached() = 0;
    // A jump asked for through SetTime has finished.
    virtual engine::IEvent<>& SeekCompleted() = 0;

    // The object that carries the player; none once it is gone.
    virtual engine::Ref<engine::GameObject> SceneObject() const = 0;
    virtual engine::Ref<engine::Transform> GetTransform() const = 0;

    // A preparation has finished and the first frame is there.
    virtual bool IsPrepared() const = 0;
    virtual bool IsPlaying() const = 0;
    // Muted through Mute().
    virtual bool IsMuted() const = 0;
    virtual std::string Url() const = 0;
    virtual void SetUrl(const std::string& url) = 0;
    virtual bool PlayOnAwake() const = 0;
    virtual void SetPlayOnAwake(bool value) = 0;
    // False at creation.
    virtual bool SendFrameReadyEvents() const = 0;
    virtual void SetSendFrameReadyEvents(bool value) = 0;
    virtual bool IsLooping() const = 0;
    virtual void SetIsLooping(bool value) = 0;
    // Seconds; 0 before it is known or when the player is gone.
    virtual double Length() const = 0;
    // Seconds; writing jumps there.
    virtual double Time() const = 0;
    virtual void SetTime(double seconds) = 0;
    // Whether a write of the time can take effect.
    virtual bool CanSetTime() const = 0;

    // Loads the clip and makes its first frame available.
    virtual void Prepare() = 0;
    virtual void Play() = 0;
    // Keeps the position.
    virtual void Pause() = 0;
    // Drops the prepared state.
    virtual void Stop() = 0;
    virtual void Mute() = 0;
    virtual void Unmute() = 0;
    // 0..1, the player's own volume.
    virtual void SetVolume(float volume) = 0;
    // When true the player follows the global audio listener: its volume scales the player's and
    // its pause silences it.
    virtual bool SyncDirectAudioWithAudioListener() const = 0;
    virtual void SetSyncDirectAudioWithAudioListener(bool value) = 0;
    // The player can no longer be used.
    virtual bool IsDisposed() const = 0;
};

}  // namespace korvan
