/*
 * Plays a main clip and any number of one-shots by mixing them into the output's frame buffer.
 * Play, Pause and Stop only change state; the sound is made in Update, which calls Mix for each
 * clip at its current position and then moves that position on by the frame's time. Mix does the
 * resampling, panning and attenuation, and adds to what other sources have already put in the
 * buffer. GetSpectrumData reads the main clip again just behind the position and does not use the
 * mix.
 */
#include "platform/media/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Transform.h"
#include "platform/media/AudioOutput.h"

namespace korvan::media {

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    // Stopping first drops the one-shots and rewinds, so the new clip does not inherit the old
    // position.
    Stop();
    clip_ = std::move(clip);
}

void AudioSource::Play() {
    if (!clip_) return;
    // A source set to the end by SetTime would otherwise finish at once, so it starts over. A
    // paused one keeps its place.
    if (!paused_ && !playing_ && position_ >= clip_->Length()) position_ = 0;
    playing_ = true;
    paused_ = false;
}

void AudioSource::Pause() {
    // Only a playing source can become paused, so UnPause never starts one that was stopped.
    if (!playing_) return;
    playing_ = false;
    paused_ = true;
}

void AudioSource::Stop() {
    oneShots_.clear();
    playing_ = false;
    paused_ = false;
    position_ = 0;
}

void AudioSource::SetTime(float seconds) {
    const double length = clip_ ? clip_->Length() : 0.0;
    position_ = std::clamp(static_cast<double>(seconds), 0.0, length);
}

void AudioSource::SetVolume(float volume) { volume_ = std::clamp(volume, 0.0f, 1.0f); }
void AudioSource::SetSpatialBlend(float blend) { spatialBlend_ = std::clamp(blend, 0.0f, 1.0f); }

void AudioSource::Start() {
    if (playOnAwake_) Play();
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!clip || clip->Samples() == 0) return;
    oneShots_.push_back(OneShot{std::move(clip), 0.0, std::max(volumeScale, 0.0f)});
}

void AudioSource::Update() {
    const bool main = playing_ && clip_ && clip_->Samples() > 0;
    // Returning before FrameBuffer is touched is what keeps silent frames out of the recording.
    // The pause check below also comes before any position moves.
    if (!main && oneShots_.empty()) return;
    auto& output = AudioOutput::Instance();
    if (output.Paused()) return;
    const double dt = engine::Runtime::Current().UnscaledDeltaTime();
    const float level = mute_ ? 0.0f : volume_;

    if (main) {
        const double length = clip_->Length();
        // Mixing comes before the advance, so the frame sounds from the old position up to the new
        // one.
        Mix(*clip_, position_, level, loop_);
        position_ += dt;
        if (position_ >= length) {
            // The remainder is kept to hold the loop in time: in a 2 s clip, 1.99 s plus 0.02 s
            // goes on at 0.01 s, not at 0.
            if (loop_) position_ = std::fmod(position_, length);
            else Stop();
        }
    }
    for (auto& shot : oneShots_) {
        // A clip destroyed while it sounds has no samples for Mix to read. Its length is then 0,
        // so the erase below removes the shot.
        if (shot.clip->Samples() > 0) Mix(*shot.clip, shot.position, level * shot.scale, false);
        shot.position += dt;
    }
    std::erase_if(oneShots_, [](const OneShot& shot) { return shot.position >= shot.clip->Length(); });
}

// The clip must hold at least one frame, or the index below would be -1; Update checks this before
// each call.
bool AudioSource::Mix(const AudioClip& clip, double position, float level, bool loop) {
    const double length = clip.Length();
    // Gains of the left and right output channels: flat, then positioned (constant-power pan by
    // the side the source is on, the level falling with the distance beyond a metre).
    float flat[2] = {1, 1};
    Vector3 listener, right;
    AudioOutput::Listener(listener, right);
    const Vector3 offset = GetTransform().Position() - listener;
    const float distance = std::sqrt(offset.x * offset.x + offset.y * offset.y + offset.z * offset.z);
    // This is the cosine of the angle between the source's direction and the listener's right: -1
    // is fully left, 1 fully right. The clamp keeps rounding from putting a negative number under
    // the square roots below, and a source at the listener's own place counts as centred.
    const float pan = distance > 0 ? std::clamp((offset.x * right.x + offset.y * right.y + offset.z * right.z) / distance, -1.0f, 1.0f)
                                   : 0.0f;
    const float attenuation = distance > 1 ? 1 / distance : 1;
    // A source straight ahead has pan 0 and gets about 0.707 on both sides; fully right gives 0
    // and 1. At 4 m both are multiplied by 1/4.
    const float positioned[2] = {std::sqrt((1 - pan) * 0.5f) * attenuation, std::sqrt((1 + pan) * 0.5f) * attenuation};

    auto& buffer = AudioOutput::Instance().FrameBuffer();
    const size_t frames = buffer.size() / AudioOutput::kChannels;
    const int channels = clip.Channels();
    const double rate = clip.Frequency();
    float sample[2];
    std::vector<float> frame(static_cast<size_t>(channels));
    for (size_t k = 0; k < frames; ++k) {
        // Time is worked out anew for each output frame at the output's rate and turned into a
        // clip frame with the clip's own rate, so a 24000 Hz clip uses each frame about twice.
        double t = position + static_cast<double>(k) / AudioOutput::kSampleRate;
        if (t >= length) {
            if (!loop) return false;
            t = std::fmod(t, length);
        }
        // Truncation picks the clip frame, without interpolation; the min guards against rounding
        // just before the end.
        const int index = std::min(static_cast<int>(t * rate), clip.Samples() - 1);
        clip.GetData(frame, index);
        // Mono goes to both sides; the positioned part hears the channels' mean.
        const float mean = [&] {
            float sum = 0;
            for (float v : frame) sum += v;
            return sum / static_cast<float>(channels);
        }();
        sample[0] = frame[0];
        // The flat part uses the first two channels only, while the mean above takes in all of
        // them.
        sample[1] = channels == 1 ? frame[0] : frame[1];
        for (int c = 0; c < 2; ++c) {
            const float flatPart = (1 - spatialBlend_) * flat[c] * sample[c];
            const float positionedPart = spatialBlend_ * positioned[c] * mean;
            buffer[k * 2 + static_cast<size_t>(c)] += level * (flatPart + positionedPart);
        }
    }
    return true;
}

void AudioSource::GetSpectrumData(std::span<float> bins, int channel, FFTWindow window) const {
    std::vector<float> samples;
    if (playing_ && clip_ && channel >= 0 && channel < clip_->Channels()) {
        // Two samples are taken per bin, ending at the position: 256 bins at 0.5 s of a 48000 Hz
        // clip read frames 23488 to 23999. Near the start there are fewer, and with nothing
        // playing none are passed on.
        const int wanted = static_cast<int>(bins.size() * 2);
        const int end = std::min(static_cast<int>(position_ * clip_->Frequency()), clip_->Samples());
        const int start = std::max(0, end - wanted);
        const float level = mute_ ? 0.0f : volume_;
        std::vector<float> frames(static_cast<size_t>(end - start) * static_cast<size_t>(clip_->Channels()));
        if (!frames.empty()) clip_->GetData(frames, start);
        for (int i = 0; i < end - start; ++i)
            samples.push_back(frames[static_cast<size_t>(i) * clip_->Channels() + static_cast<size_t>(channel)] * level);
    }
    ComputeSpectrum(samples, bins, window);
}

}  // namespace korvan::media
