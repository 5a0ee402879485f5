#pragma once
// An engine audio clip: a named buffer of sample frames, each frame holding one float sample per
// channel (interleaved, nominally -1..1). Shared by whoever plays or records into it; used on the
// main thread.

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace korvan::media {

class AudioClip {
public:
    // `frames` may be 0 (an empty clip); `channels` and `frequency` (samples per second per
    // channel) must be positive, else std::invalid_argument. The samples start silent. `is3D`
    // and `stream` are kept for the audio source that plays the clip.
    static std::shared_ptr<AudioClip> Create(std::string name, int frames, int channels, int frequency, bool is3D,
                                             bool stream);

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int Samples() const { return frames_; }  // sample frames, not values
    int Channels() const { return channels_; }
    int Frequency() const { return frequency_; }
    bool Is3D() const { return is3D_; }
    bool IsStream() const { return stream_; }
    float Length() const { return static_cast<float>(frames_) / static_cast<float>(frequency_); }  // seconds

    // Copies data.size() values, starting at sample frame `offsetFrames`, into `data`.
    // std::out_of_range when that reaches past the end of the clip.
    void GetData(std::span<float> data, int offsetFrames) const;
    // All Samples() x Channels() values.
    std::vector<float> GetData() const { return samples_; }
    // Overwrites data.size() values starting at sample frame `offsetFrames`; same range rule.
    void SetData(std::span<const float> data, int offsetFrames);

    // Frees the samples at once: the clip keeps its name and shape but holds no frames (Samples()
    // and Length() read 0), so sources that still hold it play nothing.
    void Destroy();
    bool IsDestroyed() const { return destroyed_; }

private:
    AudioClip(std::string name, int frames, int channels, int frequency, bool is3D, bool stream);
    size_t CheckedStart(size_t count, int offsetFrames) const;

    std::string name_;
    int frames_;
    int channels_;
    int frequency_;
    bool is3D_;
    bool stream_;
    bool destroyed_ = false;
    std::vector<float> samples_;
};

}  // namespace korvan::media
