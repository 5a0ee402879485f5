#pragma once
// The device's microphone as the engine offers it: start a recording into a clip, ask whether it
// still records, end it. What the microphone hears comes from a MicrophoneInput: a WAV file, or
// samples a test hands over.

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/media/AudioClip.h"

namespace korvan::media {

// What the microphone hears, as mono samples at the input's own rate. Implementations may be fed
// from any thread; Read is called on the main thread.
class MicrophoneInput {
public:
    virtual ~MicrophoneInput() = default;
    // Samples per second of what Read delivers.
    virtual int Frequency() const = 0;
    // Fills `samples` with the next samples heard; what is not heard (yet) is silence (0).
    virtual void Read(std::span<float> samples) = 0;
};

// Samples pushed by their producer, heard once each in order; silence when none are waiting.
class SampleMicrophoneInput final : public MicrophoneInput {
public:
    // `frequency` must be positive, else std::invalid_argument.
    explicit SampleMicrophoneInput(int frequency);
    int Frequency() const override { return frequency_; }
    void Read(std::span<float> samples) override;
    // Any thread.
    void Push(std::span<const float> samples);

private:
    int frequency_;
    std::mutex mutex_;
    std::deque<float> pending_;
};

// The samples of a WAV file (any channel count, mixed down to mono), heard once from the start of
// each recording; silence after its end.
class WavFileMicrophoneInput final : public MicrophoneInput {
public:
    // Fails with std::runtime_error naming the file when it cannot be read or holds no audio.
    explicit WavFileMicrophoneInput(const std::string& path);
    int Frequency() const override { return frequency_; }
    void Read(std::span<float> samples) override;
    // Starts hearing the file again from its start.
    void Rewind() { position_ = 0; }

private:
    int frequency_ = 0;
    std::vector<float> samples_;
    size_t position_ = 0;
};

// The default microphone (device name "" or the input's device name). Main thread only, while an
// engine runtime runs.
//
// A recording fills its clip with what the input heard, frame by frame against the engine's
// unscaled clock: by the time t seconds have passed since Start, round(t x frequency) samples
// are in the clip (the input resampled to the recording's rate). A recording that is not looping
// ends by itself once the clip is full; a looping one starts over at the clip's beginning. The
// clip has its full length from the start: samples not yet recorded are zero.
class Microphone {
public:
    static Microphone& Instance();

    // The microphone's input; none means the device has no microphone. Setting it ends a
    // recording in progress.
    void SetInput(std::shared_ptr<MicrophoneInput> input);
    const std::shared_ptr<MicrophoneInput>& Input() const { return input_; }
    // Whether the app may record; granted by default. Without access, or without an input,
    // Start records nothing and gives no clip.
    void SetAccessGranted(bool granted) { granted_ = granted; }
    bool AccessGranted() const { return granted_; }

    // The names of the devices: one while an input is set.
    std::vector<std::string> Devices() const;

    // Starts recording `lengthSec` seconds at `frequency` samples per second into a new mono
    // clip named "Microphone", replacing a recording in progress. Nothing (no clip, a warning)
    // without access or input, for an unknown device name, or for a length or frequency that is
    // not positive.
    std::shared_ptr<AudioClip> Start(std::string_view deviceName, bool loop, int lengthSec, int frequency);
    // Stops recording; the clip keeps what was recorded. Nothing when not recording.
    void End(std::string_view deviceName);
    bool IsRecording(std::string_view deviceName);
    // The sample the recording writes next; 0 when not recording.
    int GetPosition(std::string_view deviceName);

    static constexpr std::string_view kDeviceName = "Default microphone";

private:
    bool IsDevice(std::string_view name) const { return name.empty() || name == kDeviceName; }
    // Brings the clip up to the engine's current time.
    void Advance();

    std::shared_ptr<MicrophoneInput> input_;
    bool granted_ = true;
    bool recording_ = false;
    bool loop_ = false;
    std::shared_ptr<AudioClip> clip_;
    double startTime_ = 0;      // unscaled engine seconds at Start
    int64_t written_ = 0;       // samples written since Start (all loops)
    double readCarry_ = 0;      // fractional input samples owed to the resampler
    std::vector<float> inputBuffer_;
};

}  // namespace korvan::media
