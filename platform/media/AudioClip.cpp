/*
 * Keeps a clip's samples in one flat vector and guards access to it. Create rejects impossible
 * shapes before the constructor multiplies them into a size, and both GetData and SetData go
 * through CheckedStart, which turns a frame offset into an index of values.
 */
#include "platform/media/AudioClip.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

namespace korvan::media {

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int frames, int channels, int frequency, bool is3D,
                                             bool stream) {
    if (frames < 0 || channels <= 0 || frequency <= 0)
        throw std::invalid_argument(fmt::format(
            "audio clip \"{}\": {} frames, {} channels at {} Hz is not a valid clip (frames >= 0, channels and "
            "frequency > 0)",
            name, frames, channels, frequency));
    // The constructor is private, so make_shared could not reach it.
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), frames, channels, frequency, is3D, stream));
}

AudioClip::AudioClip(std::string name, int frames, int channels, int frequency, bool is3D, bool stream)
    : name_(std::move(name)),
      frames_(frames),
      channels_(channels),
      frequency_(frequency),
      is3D_(is3D),
      stream_(stream),
      samples_(static_cast<size_t>(frames) * static_cast<size_t>(channels), 0.0f) {}

// With 10 frames of 2 channels, frame 8 starts at value 16 and leaves room for 4. Comparing count
// with the room left, instead of adding it to start, keeps a huge count from wrapping round.
size_t AudioClip::CheckedStart(size_t count, int offsetFrames) const {
    const size_t start = static_cast<size_t>(std::max(offsetFrames, 0)) * static_cast<size_t>(channels_);
    if (offsetFrames < 0 || start > samples_.size() || count > samples_.size() - start)
        throw std::out_of_range(fmt::format("audio clip \"{}\": {} values from frame {} do not fit its {} frames x {} "
                                            "channels",
                                            name_, count, offsetFrames, frames_, channels_));
    return start;
}

void AudioClip::GetData(std::span<float> data, int offsetFrames) const {
    const size_t start = CheckedStart(data.size(), offsetFrames);
    std::copy_n(samples_.begin() + static_cast<std::ptrdiff_t>(start), data.size(), data.begin());
}

void AudioClip::SetData(std::span<const float> data, int offsetFrames) {
    const size_t start = CheckedStart(data.size(), offsetFrames);
    std::copy(data.begin(), data.end(), samples_.begin() + static_cast<std::ptrdiff_t>(start));
}

void AudioClip::Destroy() {
    destroyed_ = true;
    // Channels and frequency stay, so Length() still divides by a positive number; a non-empty
    // GetData or SetData now throws.
    frames_ = 0;
    samples_.clear();
    samples_.shrink_to_fit();
}

}  // namespace korvan::media
