/*
 * Drives a character's face through blend shapes picked by words in their names. Setup adds a part
 * for each kind of shape it finds but does not initialise it, and Update does nothing before
 * Initialize. Each part keeps its own list of matches, which RefreshExpressionControllers
 * replaces. The mouth and the eyes work out a value from 0 to 1 in Update and write it, times
 * MaxWeight, to their whole list.
 */
#include "spots/ai-avatar/LipSyncCharacter.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/engine/Runtime.h"

namespace korvan::ai {

namespace {

std::string Lower(std::string text) {
    // tolower is undefined for negative values other than EOF, so each byte is taken as unsigned
    // char.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

template <class T>
void AddIfMissing(engine::GameObject& character) {
    if (!character.GetComponent<T>()) character.AddComponent<T>();
}

}  // namespace

std::vector<ExpressionShapes::Shape> ExpressionShapes::Find(const engine::GameObject& root,
                                                            const std::vector<std::string>& words) {
    std::vector<Shape> found;
    for (auto& renderer : root.GetComponentsInChildren<render::SkinnedMeshRenderer>(true)) {
        const auto& mesh = renderer->SharedMesh();
        if (!mesh) continue;
        const auto& shapes = mesh->BlendShapes();
        for (size_t i = 0; i < shapes.size(); ++i) {
            const std::string name = Lower(shapes[i].name);
            // Only the shape's name is lowercased, so the words must be lower case already:
            // "JawOpen" becomes "jawopen" and matches. A shape is added once even when several
            // words match.
            if (std::any_of(words.begin(), words.end(), [&](const std::string& word) { return name.find(word) != std::string::npos; }))
                found.push_back(Shape{renderer, static_cast<int>(i)});
        }
    }
    return found;
}

void ExpressionShapes::Set(const std::vector<Shape>& shapes, float weight) {
    for (const auto& shape : shapes)
        if (shape.renderer) shape.renderer->SetBlendShapeWeight(shape.index, weight);
}

void FacePart::RefreshExpressionControllers() { shapes_ = ExpressionShapes::Find(GetGameObject(), Words()); }

const std::vector<std::string>& SpeechLipSync::MouthWords() {
    static const std::vector<std::string> words = {"jawopen", "mouthopen", "mouth_open", "viseme_aa", "viseme_o"};
    return words;
}

void SpeechLipSync::Initialize() {
    RefreshExpressionControllers();
    initialized_ = true;
}

void SpeechLipSync::Update() {
    if (!initialized_) return;
    float target = 0;
    if (AudioInput && AudioInput->IsPlaying() && AudioInput->Clip() && !AudioInput->Mute()) {
        // The loudness of the last 1/30 s the source played.
        const auto& clip = AudioInput->Clip();
        const int channels = clip->Channels();
        // At 16000 Hz and 1 s played, end is 16000 and start is 16000 - 533 = 15467. The two
        // limits keep the window inside the clip.
        const int end = std::min(static_cast<int>(AudioInput->Time() * clip->Frequency()), clip->Samples());
        const int start = std::max(0, end - clip->Frequency() / 30);
        if (end > start) {
            std::vector<float> samples(static_cast<size_t>(end - start) * static_cast<size_t>(channels));
            clip->GetData(samples, start);
            double sum = 0;
            for (float v : samples) sum += static_cast<double>(v) * v;
            const double rms = std::sqrt(sum / static_cast<double>(samples.size()));
            // An RMS of 0.1 with Gain 6 and volume 1 gives 0.6; above about 0.167 the mouth is
            // fully open.
            target = std::clamp(static_cast<float>(rms) * Gain * AudioInput->Volume(), 0.0f, 1.0f);
        }
    }
    // Opens quickly, closes a little slower, as a mouth does.
    const float dt = static_cast<float>(engine::Runtime::Current().DeltaTime());
    const float rate = target > openness_ ? 30.0f : 15.0f;
    // Moves by a share of the remaining gap: in a 1/60 s frame, half of it when opening and a
    // quarter when closing. The clamp keeps a long frame from overshooting the target.
    openness_ += (target - openness_) * std::clamp(dt * rate, 0.0f, 1.0f);
    ExpressionShapes::Set(shapes_, openness_ * MaxWeight);
}

const std::vector<std::string>& EyeMotion::BlinkWords() {
    static const std::vector<std::string> words = {"blink"};
    return words;
}

void EyeMotion::Initialize() {
    clock_ = 0;
    initialized_ = true;
}

void EyeMotion::Update() {
    if (!initialized_ || BlinkInterval <= 0) return;
    clock_ += engine::Runtime::Current().DeltaTime();
    const double phase = std::fmod(clock_, BlinkInterval);
    const double half = BlinkDuration / 2;
    // Closing in the first half of the blink, opening in the second.
    float closed = 0;
    // With a duration of 0.15 s, phases 0.03 and 0.12 both give 0.4, a weight of 40. A zero
    // duration skips the division and keeps the eyes open.
    if (half > 0 && phase < BlinkDuration) closed = static_cast<float>(phase < half ? phase / half : (BlinkDuration - phase) / half);
    ExpressionShapes::Set(shapes_, std::clamp(closed, 0.0f, 1.0f) * MaxWeight);
}

const std::vector<std::string>& FaceEmotion::EmotionWords() {
    static const std::vector<std::string> words = {"smile", "frown", "brow", "sneer", "cheek"};
    return words;
}

void FaceEmotion::Initialize() {
    RefreshExpressionControllers();
    // Written once, as this part has no Update: weights that others set later stay.
    ExpressionShapes::Set(shapes_, 0.0f);
    initialized_ = true;
}

void LipSyncCharacter::Setup(engine::GameObject& character) {
    if (!ExpressionShapes::Find(character, SpeechLipSync::MouthWords()).empty()) AddIfMissing<SpeechLipSync>(character);
    if (!ExpressionShapes::Find(character, EyeMotion::BlinkWords()).empty()) AddIfMissing<EyeMotion>(character);
    if (!ExpressionShapes::Find(character, FaceEmotion::EmotionWords()).empty()) AddIfMissing<FaceEmotion>(character);
}

}  // namespace korvan::ai
