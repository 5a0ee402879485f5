/*
 * Records from the default microphone and plays voice clips, with Update watching both for an end
 * that no call announced. RecStart and RecStop share isRecording_ and the microphone buffer, while
 * Play and StopPlayback share wasPlaying_ with Update, which compares it with the source once per
 * frame.
 */
#include "spots/ai-avatar/AudioRecorder.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/media/AudioOutput.h"
#include "platform/media/Microphone.h"

namespace korvan::ai {

int AudioRecorder::RecordingLimit(int maxRecordingTime, int outputSampleRate) {
    // Two bytes per sample: at 48000 Hz the byte limit allows 26214400 / 96000 = 273 whole
    // seconds, so a request for 300 gives 273. The rate must not be 0.
    return std::min(maxRecordingTime, kMaxRecordingBytes / (2 * outputSampleRate));
}

std::shared_ptr<media::AudioClip> AudioRecorder::AsAudioClip() const {
    return _audioSourceForPreviews ? _audioSourceForPreviews->Clip() : nullptr;
}

bool AudioRecorder::IsRecording() const { return isRecording_ || media::Microphone::Instance().IsRecording({}); }

void AudioRecorder::PlayIndicator(const std::shared_ptr<media::AudioClip>& clip) {
    if (_audioSourceForIndicator && clip) _audioSourceForIndicator->PlayOneShot(clip, 1.0f);
}

void AudioRecorder::RecStart(int maxRecordingTime) {
    if (isRecording_) return;
    PlayIndicator(_recordingAudioIndicator);
    isRecording_ = true;
    const int rate = media::AudioOutput::kSampleRate;
    const int limit = RecordingLimit(maxRecordingTime, rate);
    microphoneBuffer_ = media::Microphone::Instance().Start({}, false, limit, rate);
}

void AudioRecorder::RecStop(bool wasCanceled) {
    isRecording_ = false;
    auto& microphone = media::Microphone::Instance();
    // If the microphone has already stopped, only the flag is cleared, with no sound and no event;
    // Update relies on this.
    if (!microphone.IsRecording({})) return;
    microphone.End({});
    if (wasCanceled) return;
    PlayIndicator(_recordingStopAudioIndicator);
    onAudioRecorded_.Invoke(microphoneBuffer_);
}

void AudioRecorder::Update() {
    if (isRecording_ && !media::Microphone::Instance().IsRecording({})) RecStop(true);
    if (IsPlaying()) {
        wasPlaying_ = true;
    } else if (wasPlaying_) {
        // Cleared before the event, so a listener may start the next voice at once.
        wasPlaying_ = false;
        onFinishedPlaying_.Invoke();
    }
}

void AudioRecorder::Play(std::span<const std::uint8_t> rawAudio) {
    if (rawAudio.size() < 2 || !_audioSourceForPreviews) return;
    // An odd last byte is dropped: 5 bytes give 2 samples.
    const size_t count = rawAudio.size() / 2;
    auto clip = media::AudioClip::Create("LoadedAudioClip", static_cast<int>(count), 1, 16000, false, false);
    std::vector<float> samples(count);
    for (size_t i = 0; i < count; ++i) {
        const auto value = static_cast<std::int16_t>(static_cast<std::uint16_t>(rawAudio[2 * i]) |
                                                     static_cast<std::uint16_t>(rawAudio[2 * i + 1]) << 8);
        // Maps -32768 to -1.0 and 32767 to just under 1.0.
        samples[i] = static_cast<float>(value) / 32768.0f;
    }
    clip->SetData(samples, 0);
    _audioSourceForPreviews->SetClip(clip);
    _audioSourceForPreviews->Play();
}

bool AudioRecorder::IsPlaying() const { return _audioSourceForPreviews && _audioSourceForPreviews->IsPlaying(); }

void AudioRecorder::StopPlayback() {
    if (_audioSourceForPreviews && _audioSourceForPreviews->IsPlaying()) _audioSourceForPreviews->Stop();
    // Cleared even if the source has just ended by itself, so the next Update does not report that
    // end.
    wasPlaying_ = false;
}

void AudioRecorder::PlayLast() {
    if (!_audioSourceForPreviews || !microphoneBuffer_) {
        Log::Error("Something went wrong.");
        return;
    }
    _audioSourceForPreviews->PlayOneShot(microphoneBuffer_, 1.0f);
}

}  // namespace korvan::ai
