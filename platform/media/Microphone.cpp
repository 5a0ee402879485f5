/*
 * Records from an exchangeable input into a clip, driven by the engine clock. Start makes the clip
 * and notes the time; End, IsRecording and GetPosition first call Advance, which works out how
 * many samples are due by now, reads them from the input, resamples them and writes them into the
 * clip. The inputs fill up with silence when they run out, so a recording keeps pace with the
 * clock whatever they hold.
 */
#include "platform/media/Microphone.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/media/AudioDecoder.h"

namespace korvan::media {

SampleMicrophoneInput::SampleMicrophoneInput(int frequency) : frequency_(frequency) {
    if (frequency <= 0) throw std::invalid_argument("SampleMicrophoneInput: the frequency must be positive");
}

void SampleMicrophoneInput::Read(std::span<float> samples) {
    // Push and Read share the queue under this lock, so samples may be pushed from another thread.
    std::lock_guard lock(mutex_);
    for (float& sample : samples) {
        if (pending_.empty()) {
            sample = 0.0f;
            continue;
        }
        sample = pending_.front();
        pending_.pop_front();
    }
}

void SampleMicrophoneInput::Push(std::span<const float> samples) {
    std::lock_guard lock(mutex_);
    pending_.insert(pending_.end(), samples.begin(), samples.end());
}

WavFileMicrophoneInput::WavFileMicrophoneInput(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("The microphone's WAV file " + path + " cannot be read");
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::shared_ptr<AudioClip> clip;
    try {
        // WAV is only the hint: DecodeAudio falls back on the bytes, so a file in another format
        // it can read is accepted too.
        clip = DecodeAudio(bytes, AudioType::WAV, path);
    } catch (const std::exception& error) {
        throw std::runtime_error("The microphone's WAV file " + path + " holds no audio: " + error.what());
    }
    frequency_ = clip->Frequency();
    const int channels = clip->Channels();
    const std::vector<float> frames = clip->GetData();
    samples_.resize(static_cast<size_t>(clip->Samples()));
    // The channels are averaged into one, since a recording is mono: a stereo frame of 0.2 and 0.6
    // becomes 0.4.
    for (size_t i = 0; i < samples_.size(); ++i) {
        float sum = 0;
        for (int c = 0; c < channels; ++c) sum += frames[i * static_cast<size_t>(channels) + static_cast<size_t>(c)];
        samples_[i] = sum / static_cast<float>(channels);
    }
}

void WavFileMicrophoneInput::Read(std::span<float> samples) {
    for (float& sample : samples) sample = position_ < samples_.size() ? samples_[position_++] : 0.0f;
}

Microphone& Microphone::Instance() {
    static Microphone microphone;
    return microphone;
}

void Microphone::SetInput(std::shared_ptr<MicrophoneInput> input) {
    // End has to come before the exchange, because its Advance reads the samples still due from
    // input_.
    if (recording_) End({});
    input_ = std::move(input);
}

std::vector<std::string> Microphone::Devices() const {
    if (!input_) return {};
    return {std::string(kDeviceName)};
}

std::shared_ptr<AudioClip> Microphone::Start(std::string_view deviceName, bool loop, int lengthSec, int frequency) {
    if (!IsDevice(deviceName)) {
        Log::Warning("Microphone: there is no device named {}", deviceName);
        return nullptr;
    }
    if (!input_ || !granted_) {
        Log::Write(LogLevel::Warning,
                   input_ ? "Microphone: the app has no access to the microphone" : "Microphone: there is no microphone");
        return nullptr;
    }
    if (lengthSec <= 0 || frequency <= 0) {
        Log::Warning("Microphone: a recording needs a positive length and frequency, not {} s at {} Hz", lengthSec,
                     frequency);
        return nullptr;
    }
    // The old recording gets its last samples before clip_ is replaced; whoever holds that clip
    // keeps it.
    if (recording_) End(deviceName);
    clip_ = AudioClip::Create("Microphone", lengthSec * frequency, 1, frequency, false, false);
    recording_ = true;
    loop_ = loop;
    // Advance measures from this moment, and written_ counts from it too, so the two must be reset
    // together.
    startTime_ = engine::Runtime::Current().UnscaledTime();
    written_ = 0;
    readCarry_ = 0;
    if (auto* file = dynamic_cast<WavFileMicrophoneInput*>(input_.get())) file->Rewind();
    return clip_;
}

void Microphone::End(std::string_view deviceName) {
    if (!IsDevice(deviceName) || !recording_) return;
    Advance();
    recording_ = false;
}

bool Microphone::IsRecording(std::string_view deviceName) {
    if (!IsDevice(deviceName)) return false;
    // Catching up first lets a recording without loop that has filled its clip report false here.
    Advance();
    return recording_;
}

int Microphone::GetPosition(std::string_view deviceName) {
    if (!IsDevice(deviceName)) return 0;
    Advance();
    if (!recording_) return 0;
    // written_ counts everything since Start, so a looping clip of 160000 frames with 200000
    // written is at 40000. After Advance, recording_ still being true means that the clip exists
    // and has frames, so the divisor is not 0.
    return static_cast<int>(written_ % clip_->Samples());
}

void Microphone::Advance() {
    if (!recording_) return;
    // A destroyed clip has no frames left to write into, so the recording ends here without
    // touching it.
    if (!clip_ || clip_->IsDestroyed() || !input_) {
        recording_ = false;
        return;
    }
    const int frequency = clip_->Frequency();
    const int64_t length = clip_->Samples();
    const double elapsed = engine::Runtime::Current().UnscaledTime() - startTime_;
    // The total is derived from the start time each time, not summed up call by call, so rounding
    // errors do not add up. After 0.51 s at 16000 Hz 8160 samples are due; with 8000 written, 160
    // are missing.
    int64_t due = std::llround(elapsed * frequency);
    // Without loop nothing past the clip's end is due, so the writing below never wraps round.
    if (!loop_) due = std::min(due, length);
    int64_t count = due - written_;
    if (count <= 0) {
        if (!loop_ && written_ >= length) recording_ = false;
        return;
    }

    // The input's samples for `count` recording samples, resampled by nearest sample.
    const double ratio = static_cast<double>(input_->Frequency()) / frequency;
    // The fraction that cannot be read is kept for the next call. From 44100 Hz to 16000 Hz the
    // ratio is 2.75625, so 161 samples want 443.756: 443 are read and about 0.756 is carried.
    const double wanted = static_cast<double>(count) * ratio + readCarry_;
    const auto reading = static_cast<size_t>(std::floor(wanted));
    readCarry_ = wanted - static_cast<double>(reading);
    inputBuffer_.assign(reading, 0.0f);
    input_->Read(inputBuffer_);
    std::vector<float> samples(static_cast<size_t>(count), 0.0f);
    if (reading > 0)
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = inputBuffer_[std::min(reading - 1, static_cast<size_t>(static_cast<double>(i) * ratio))];

    // Writes in runs that stop at the clip's end and go on at its start. In a clip of 160000
    // frames, 160 samples from 159900 become 100 there and 60 at frame 0. If more than a whole
    // clip is due, the later samples overwrite the earlier ones.
    size_t done = 0;
    while (done < samples.size()) {
        const int64_t at = (written_ + static_cast<int64_t>(done)) % length;
        const size_t run = std::min(samples.size() - done, static_cast<size_t>(length - at));
        clip_->SetData(std::span<const float>(samples.data() + done, run), static_cast<int>(at));
        done += run;
    }
    written_ += count;
    if (!loop_ && written_ >= length) recording_ = false;
}

}  // namespace korvan::media
