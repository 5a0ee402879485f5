/*
 * Collects what the sources mix in one engine frame and appends it to the recording. FrameBuffer
 * hands out the same buffer throughout a frame; the first request in a later frame, or a call to
 * Recorded, flushes it. The listeners register themselves here in the order they are enabled.
 */
#include "platform/media/AudioOutput.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Transform.h"

namespace korvan::media {

AudioOutput& AudioOutput::Instance() {
    static auto* output = new AudioOutput();
    return *output;
}

void AudioOutput::Flush() {
    if (frame_.empty()) return;
    // The volume applied is the one set at flush time, and it counts for the whole frame.
    for (float& sample : frame_) sample *= volume_;
    recorded_.insert(recorded_.end(), frame_.begin(), frame_.end());
    frame_.clear();
}

const std::vector<float>& AudioOutput::Recorded() {
    Flush();
    return recorded_;
}

void AudioOutput::Clear() {
    frame_.clear();
    recorded_.clear();
    carry_ = 0;
}

std::vector<float>& AudioOutput::FrameBuffer() {
    auto& runtime = engine::Runtime::Current();
    if (runtime.FrameCount() != frameCount_) {
        Flush();
        frameCount_ = runtime.FrameCount();
        // At 480.4 samples per frame, the first frame gives 480 and carries 0.4, and the second,
        // at 480.8, gives 481 and carries -0.2, so rounding never builds up into drift.
        const double exact = runtime.UnscaledDeltaTime() * kSampleRate + carry_;
        const double frames = std::floor(exact + 0.5);
        carry_ = exact - frames;
        frame_.assign(static_cast<size_t>(std::max(frames, 0.0)) * kChannels, 0.0f);
    }
    return frame_;
}

void AudioOutput::Listener(Vector3& position, Vector3& right) {
    position = Vector3(0.0f);
    right = Vector3(1, 0, 0);
    if (AudioListener* listener = AudioListener::Current()) {
        position = listener->GetTransform().Position();
        right = listener->GetTransform().Right();
    }
}

namespace {
std::vector<AudioListener*>& Listeners() {
    static auto* listeners = new std::vector<AudioListener*>();
    return *listeners;
}
}  // namespace

AudioListener* AudioListener::Current() { return Listeners().empty() ? nullptr : Listeners().front(); }
void AudioListener::OnEnable() { Listeners().push_back(this); }
// When the front listener goes, the one enabled next after it takes over.
void AudioListener::OnDisable() { std::erase(Listeners(), this); }

}  // namespace korvan::media
