#pragma once
// AudioSource: a component that plays a clip from its object's place, advancing with the frame
// clock and mixing what it plays into the AudioOutput.

#include <memory>
#include <span>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/media/AudioClip.h"
#include "platform/media/Spectrum.h"

namespace korvan::media {

// Main thread only. Playback advances in the component's Update by the frame's unscaled time
// (nothing while the output is paused); a clip that reaches its end starts over when looping,
// else stops at position 0. Mute silences without stopping; the spatial blend goes from flat
// (0: the clip's channels as they are) to positioned (1: panned and attenuated by the distance
// to the listener).
class AudioSource final : public engine::Component {
public:
    const std::shared_ptr<AudioClip>& Clip() const { return clip_; }
    // Stops and rewinds.
    void SetClip(std::shared_ptr<AudioClip> clip);

    // Plays from the current position (a paused source continues; a stopped one starts at 0).
    void Play();
    // Keeps the position.
    void Pause();
    void UnPause() { if (paused_) Play(); }
    // Rewinds to 0.
    void Stop();
    bool IsPlaying() const { return playing_; }

    // Plays `clip` once from its start, mixed over whatever else the source plays, at the
    // source's volume times `volumeScale`; it leaves the source's own clip, position and
    // IsPlaying alone; Stop() and SetClip() end it early. Several may sound at once.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);
    // Whether a one-shot sound is still playing.
    bool IsPlayingOneShot() const { return !oneShots_.empty(); }

    // Seconds into the clip; set clamps to 0..length (0 without clip).
    float Time() const { return static_cast<float>(position_); }
    void SetTime(float seconds);

    float Volume() const { return volume_; }
    void SetVolume(float volume);  // clamped to 0..1
    bool Loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    float SpatialBlend() const { return spatialBlend_; }
    void SetSpatialBlend(float blend);  // clamped to 0..1
    float DopplerLevel() const { return dopplerLevel_; }
    void SetDopplerLevel(float level) { dopplerLevel_ = level < 0 ? 0 : level; }
    bool Mute() const { return mute_; }
    void SetMute(bool mute) { mute_ = mute; }
    bool PlayOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }

    // The spectrum of what this source played last on `channel`, volume applied (see
    // ComputeSpectrum for `bins`); silence while nothing plays.
    void GetSpectrumData(std::span<float> bins, int channel, FFTWindow window) const;

protected:
    // Plays the clip set by then when PlayOnAwake.
    void Start() override;
    void Update() override;

private:
    struct OneShot {
        std::shared_ptr<AudioClip> clip;
        double position = 0;  // seconds
        float scale = 1;
    };
    // Adds `clip` from `position` seconds for the frame's output frames into the frame buffer at
    // `level`; false once it has reached its end (never when looping).
    bool Mix(const AudioClip& clip, double position, float level, bool loop);

    std::shared_ptr<AudioClip> clip_;
    std::vector<OneShot> oneShots_;
    double position_ = 0;  // seconds
    bool playing_ = false;
    bool paused_ = false;
    float volume_ = 1;
    bool loop_ = false;
    float spatialBlend_ = 0;
    float dopplerLevel_ = 1;
    bool mute_ = false;
    bool playOnAwake_ = true;
};

}  // namespace korvan::media
