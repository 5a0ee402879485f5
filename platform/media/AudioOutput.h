#pragma once
// The process's audio output: a null device at a fixed rate that records every sample the audio
// sources mix into it, with the listener's volume and pause.

#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace korvan::media {

// Marks the object the positioned sound is heard from; the first one that is active and enabled
// counts. Without one the listener stands at the world origin facing +z.
class AudioListener final : public engine::Component {
public:
    // The listener that counts now, or none.
    static AudioListener* Current();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

// Main thread only. Each engine frame of unscaled length dt in which a source plays adds
// round(dt x rate) frames (remainders carried over) of interleaved stereo samples: the sum of
// what the sources (and video players playing their sound directly) played in that frame, times
// the listener volume. Frames in which nothing
// plays add nothing. Recording keeps everything since the last Clear().
class AudioOutput {
public:
    static constexpr int kSampleRate = 48000;
    static constexpr int kChannels = 2;

    static AudioOutput& Instance();

    float Volume() const { return volume_; }
    void SetVolume(float volume) { volume_ = volume < 0 ? 0 : volume; }
    // While paused, sources do not advance and nothing is recorded.
    bool Paused() const { return paused_; }
    void SetPaused(bool paused) { paused_ = paused; }

    // Everything recorded, frame by frame (left, right).
    const std::vector<float>& Recorded();
    void Clear();

    // For sources: the buffer of the current engine frame, made at its first use in the frame.
    std::vector<float>& FrameBuffer();
    // Where the listener stands and faces.
    static void Listener(Vector3& position, Vector3& right);

private:
    void Flush();

    float volume_ = 1;
    bool paused_ = false;
    std::vector<float> recorded_;
    std::vector<float> frame_;
    int64_t frameCount_ = -1;
    double carry_ = 0;
};

}  // namespace korvan::media
