#pragma once
// VideoPlayer: the engine's video player component. Decodes a clip (a local path or a url the
// ffmpeg libraries can open) on a worker thread and shows its frames on a Texture2D while it plays.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/render/Texture.h"

namespace korvan::media {

// Where the clip's sound goes.
enum class VideoAudioOutputMode {
    None,         // the sound is not played
    AudioSource,  // through audio sources of the scene (none are assigned by this player)
    Direct,       // straight into the AudioOutput, past the scene's sources and the audio listener
};

// Main-thread only; the worker hands back everything through the main-thread queue, so events
// are raised on the main thread, in the frame loop, and never from inside a call that changes
// the player.
//
// States: idle → Prepare → opening (on the worker) → prepared (Prepared fires; the texture
// exists, no frame shown yet) → Play shows frames as the play time advances, Pause holds them →
// Stop ends decoding and returns to idle. Play on an idle player prepares it first and plays once
// prepared. The play time advances with unscaled frame time while decoded frames are waiting (it
// holds while the decoder catches up); a frame is shown once the play time reaches its time stamp. At the end of the clip LoopPointReached fires and the player either
// starts again at 0 (looping) or stops playing at the end, still prepared.
//
// In the Direct audio output mode the clip's sound goes into the AudioOutput as the play time
// advances (each audio track at its volume unless muted, mono heard on both sides); it is silent
// while the clock holds, while paused and while the output is paused.
//
// A clip that cannot be opened or decoded raises ErrorReceived with the decoder's reason (the
// player stays unprepared, or keeps its last frame when decoding fails midway); nothing waits
// for the worker in the frame loop.
class VideoPlayer final : public engine::Component {
public:
    VideoPlayer();
    ~VideoPlayer() override;

    // Changing the url of a prepared or preparing player stops it.
    const std::string& Url() const { return url_; }
    void SetUrl(std::string url);
    // Plays by itself when the component starts and a url is set.
    bool PlayOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool value) { playOnAwake_ = value; }
    bool IsLooping() const { return looping_; }
    void SetLooping(bool value) { looping_ = value; }
    // FrameReady fires only while this is true; false at creation.
    bool SendFrameReadyEvents() const { return sendFrameReadyEvents_; }
    void SetSendFrameReadyEvents(bool value) { sendFrameReadyEvents_ = value; }

    void Prepare();
    void Play();
    void Pause();
    void Stop();

    bool IsPrepared() const { return prepared_; }
    bool IsPlaying() const { return playing_; }
    // Whether a write of the time can take effect: prepared and the clip can seek.
    bool CanSetTime() const { return prepared_ && seekable_; }
    // Seconds. Writing it jumps there (clamped to 0..Length()); SeekCompleted fires when the first
    // frame at or after that point is shown. Before preparation the value is kept and applied
    // once prepared.
    double Time() const { return time_; }
    void SetTime(double seconds);
    // Seconds; 0 before preparation or when the clip gives none.
    double Length() const { return length_; }
    // The index of the frame shown (its time stamp times the frame rate); -1 before the first.
    int64_t Frame() const { return frame_; }
    // Frames per second as the clip announces it; 0 when unknown.
    double FrameRate() const { return frameRate_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // The texture the frames are shown on: made when the clip is prepared, kept while the next
    // clip has the same size. None before the first preparation.
    const std::shared_ptr<render::Texture2D>& Texture() const { return texture_; }

    VideoAudioOutputMode AudioOutputMode() const { return audioOutputMode_; }
    void SetAudioOutputMode(VideoAudioOutputMode mode) { audioOutputMode_ = mode; }
    // The clip's audio streams; 0 before preparation.
    int AudioTrackCount() const { return static_cast<int>(tracks_.size()); }
    bool CanSetDirectAudioVolume() const { return true; }
    // Per track; a track beyond the clip's is remembered for when a clip has it.
    bool GetDirectAudioMute(int track) const;
    void SetDirectAudioMute(int track, bool mute);
    float GetDirectAudioVolume(int track) const;  // 0..1, 1 by default
    void SetDirectAudioVolume(int track, float volume);

    // Raised when the clip is open and its size and length are known (before the first frame).
    engine::IEvent<>& Prepared() { return prepared; }
    // Raised with Frame() for every frame shown, while SendFrameReadyEvents() is true.
    engine::IEvent<int64_t>& FrameReady() { return frameReady; }
    engine::IEvent<std::string>& ErrorReceived() { return errorReceived; }
    engine::IEvent<>& LoopPointReached() { return loopPointReached; }
    engine::IEvent<>& SeekCompleted() { return seekCompleted; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct Shared;
    // One converted picture: RGBA rows bottom first, as the texture keeps them.
    struct DecodedFrame {
        uint64_t generation = 0;  // the jump it belongs to; older ones are dropped
        double time = 0;          // seconds
        double duration = 0;
        std::vector<Color32> pixels;
    };
    struct Track {
        bool mute = false;
        float volume = 1;
    };
    // Sound at the output's rate: interleaved samples of 1 or 2 channels, the first at `first`
    // (play time in output frames).
    struct Sound {
        uint64_t generation = 0;
        int track = 0;
        int channels = 2;
        int64_t first = 0;
        std::vector<float> samples;
    };

    Track& TrackAt(int track);
    void Seek(double seconds, bool announce);
    void OnOpened(int width, int height, double length, double frameRate, int audioTracks, bool seekable);
    void OnFrame(DecodedFrame frame);
    void OnEnd(uint64_t generation);
    void OnError(const std::string& message);
    void OnSound(Sound sound);
    // Mixes the sound of the engine frame that runs from play time `from` to `to`.
    void MixSound(double from, double to);
    void Show(DecodedFrame& frame);

    std::string url_;
    bool playOnAwake_ = false;
    bool looping_ = false;
    bool sendFrameReadyEvents_ = false;
    VideoAudioOutputMode audioOutputMode_ = VideoAudioOutputMode::Direct;

    bool preparing_ = false;
    bool prepared_ = false;
    bool playing_ = false;
    bool playWhenPrepared_ = false;
    bool seekable_ = false;
    bool ended_ = false;        // the worker has delivered every frame of the current generation
    bool seekPending_ = false;  // waiting for the first frame after a jump
    bool announceSeek_ = false;
    bool atEnd_ = false;        // stopped at the end of a clip that does not loop
    double time_ = 0;
    double length_ = 0;
    double frameRate_ = 0;
    double lastFrameEnd_ = 0;  // time stamp plus duration of the last frame delivered
    int64_t frame_ = -1;
    int width_ = 0;
    int height_ = 0;
    std::shared_ptr<render::Texture2D> texture_;
    std::vector<Track> tracks_;
    std::vector<Sound> sound_;   // per track, delivered and not yet played
    int64_t soundCursor_ = 0;    // play time, in output frames, of the next sample to mix

    std::shared_ptr<Shared> shared_;  // the running worker's; none while idle
    uint64_t generation_ = 0;
    std::deque<DecodedFrame> frames_;  // delivered, not yet shown

    engine::Event<> prepared;
    engine::Event<int64_t> frameReady;
    engine::Event<std::string> errorReceived;
    engine::Event<> loopPointReached;
    engine::Event<> seekCompleted;
};

}  // namespace korvan::media
