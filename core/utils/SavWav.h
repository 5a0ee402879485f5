#pragma once
// Turns an audio clip into the bytes of a 16-bit PCM WAV file, and trims silence from a clip.
// Stateless; main thread, like the clips it reads.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "platform/media/AudioClip.h"

namespace korvan {

class SavWav {
public:
    static constexpr int HEADER_SIZE = 44;

    // The WAV file of the clip: the 44-byte header, then every sample frame with its channels
    // interleaved, each value clamped to -1..1 and scaled by 32767 (a NaN counts as 0).
    // std::length_error for a clip too long for a WAV file (4 GiB).
    static std::vector<uint8_t> Save(const media::AudioClip& clip);

    // Writes the WAV to `fileName` under the application's persistent data folder (".wav"
    // appended unless the name ends with it in any letter case), creating the folders it needs;
    // an earlier file of that name is replaced only once the new one is complete. Logs the full
    // path and returns it. std::invalid_argument for an empty or absolute name or one with a ".."
    // part, which would leave the folder; std::runtime_error naming the file when it cannot be
    // written.
    static std::filesystem::path Save(std::string_view fileName, const media::AudioClip& clip);

    // A new clip named "TempClip" without the quiet start and end of `clip`: whole sample frames
    // are cut, a frame being quiet when none of its channels has an absolute value above `min`.
    // A clip with no frame above `min` gives a clip of zero frames. Channels and frequency are kept.
    static std::shared_ptr<media::AudioClip> TrimSilence(const media::AudioClip& clip, float min);
    // The same on interleaved `samples` of `channels` channels; std::invalid_argument when the
    // count is not a whole number of frames or channels / frequency are not positive.
    static std::shared_ptr<media::AudioClip> TrimSilence(std::span<const float> samples, float min, int channels,
                                                         int frequency, bool is3D = false, bool stream = false);
};

}  // namespace korvan
