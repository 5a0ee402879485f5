#pragma once
// The AI avatar's microphone recorder and voice: records the user from the default microphone
// with indicator sounds at the start and the normal end, plays the synthesised voice and the last
// recording on the voice source, and reports when the voice has ended.

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/media/AudioClip.h"
#include "platform/media/AudioSource.h"
#include "spots/ai-avatar/IAudioPlayer.h"

namespace korvan::ai {

// A component on the avatar template's object; main thread only. Every frame it notices a
// recording that ended by itself (discarded) and a voice that stopped after playing
// (OnFinishedPlaying).
class AudioRecorder final : public engine::Component, public IAudioPlayer {
public:
    // A mono 16-bit recording stays within this many bytes.
    static constexpr int kMaxRecordingBytes = 26214400;
    // The longest recording asked for at `outputSampleRate`, in whole seconds.
    static int RecordingLimit(int maxRecordingTime, int outputSampleRate);

    // Editor-set: the indicator clips, the voice source and the indicator source.
    std::shared_ptr<media::AudioClip> _recordingAudioIndicator;
    std::shared_ptr<media::AudioClip> _recordingStopAudioIndicator;
    engine::Ref<media::AudioSource> _audioSourceForPreviews;
    engine::Ref<media::AudioSource> _audioSourceForIndicator;

    IAudioPlayer& AsAudioPlayer() { return *this; }
    std::shared_ptr<media::AudioClip> AsAudioClip() const;
    const engine::Ref<media::AudioSource>& AsAudioSource() const { return _audioSourceForPreviews; }
    // Its own recording, or any recording of the default microphone.
    bool IsRecording() const;
    const std::shared_ptr<media::AudioClip>& lastRecording() const { return microphoneBuffer_; }
    int Channels() const { return microphoneBuffer_ ? microphoneBuffer_->Channels() : 1; }

    void StartRecording(int maxRecordingTime) { RecStart(maxRecordingTime); }
    void StopRecording(bool wasCanceled) { RecStop(wasCanceled); }
    void RecStart(int maxRecordingTime);
    void RecStop(bool wasCanceled);

    // IAudioPlayer: the voice source plays the raw PCM as a clip named "LoadedAudioClip".
    void Play(std::span<const std::uint8_t> rawAudio) override;
    bool IsPlaying() const override;
    void StopPlayback() override;
    engine::IEvent<>& OnFinishedPlaying() override { return onFinishedPlaying_; }
    // Plays the whole last recording once on the voice source; logs an error without one.
    void PlayLast();

    // Raised with the microphone buffer when a recording ends normally.
    engine::IEvent<std::shared_ptr<media::AudioClip>>& OnAudioRecorded() { return onAudioRecorded_; }

protected:
    void Update() override;

private:
    void PlayIndicator(const std::shared_ptr<media::AudioClip>& clip);

    engine::Event<std::shared_ptr<media::AudioClip>> onAudioRecorded_;
    engine::Event<> onFinishedPlaying_;
    std::shared_ptr<media::AudioClip> microphoneBuffer_;
    bool isRecording_ = false;
    bool wasPlaying_ = false;
};

// A component without behaviour of its own.
class ButtonHandler final : public engine::Component {};

}  // namespace korvan::ai
