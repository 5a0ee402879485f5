#pragma once
// The character's face parts: the mouth follows the loudness of a voice source, the eyes blink,
// and the face rests in a neutral expression. LipSyncCharacter::Setup finds a character's mouth,
// eye and face blend shapes and adds the parts it can drive.

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/media/AudioSource.h"
#include "platform/render/Renderer.h"

namespace korvan::ai {

// Blend shapes of the character's meshes whose names hold one of some words (any letter case).
class ExpressionShapes {
public:
    struct Shape {
        engine::Ref<render::SkinnedMeshRenderer> renderer;
        int index = 0;
    };
    // Every shape under `root` (the root included) whose name holds one of `words`.
    static std::vector<Shape> Find(const engine::GameObject& root, const std::vector<std::string>& words);
    static void Set(const std::vector<Shape>& shapes, float weight);
};

// Part of a character's face, set up by LipSyncCharacter and then initialised by its user.
class FacePart : public engine::Component {
public:
    // Reads the shapes the part drives from the character again (after its meshes changed).
    void RefreshExpressionControllers();
    bool IsInitialized() const { return initialized_; }
    const std::vector<ExpressionShapes::Shape>& Shapes() const { return shapes_; }

protected:
    virtual std::vector<std::string> Words() const = 0;
    bool initialized_ = false;
    std::vector<ExpressionShapes::Shape> shapes_;
};

// Opens the mouth with the loudness of what the audio input plays; closes it in silence.
class SpeechLipSync final : public FacePart {
public:
    static const std::vector<std::string>& MouthWords();
    engine::Ref<media::AudioSource> AudioInput;
    float Gain = 6;       // loudness (RMS) to openness
    float MaxWeight = 100;
    void Initialize();
    // The openness last applied, 0..1.
    float Openness() const { return openness_; }

protected:
    std::vector<std::string> Words() const override { return MouthWords(); }
    void Update() override;

private:
    float openness_ = 0;
};

// Blinks every few seconds.
class EyeMotion final : public FacePart {
public:
    static const std::vector<std::string>& BlinkWords();
    float BlinkInterval = 4;      // seconds between blinks
    float BlinkDuration = 0.15f;  // seconds, closing and opening
    float MaxWeight = 100;
    void Initialize();

protected:
    std::vector<std::string> Words() const override { return BlinkWords(); }
    void Update() override;

private:
    double clock_ = 0;
};

// Puts the face's expression shapes (smiles, frowns, brows) at rest.
class FaceEmotion final : public FacePart {
public:
    static const std::vector<std::string>& EmotionWords();
    void Initialize();

protected:
    std::vector<std::string> Words() const override { return EmotionWords(); }
};

class LipSyncCharacter {
public:
    // Adds to `character` the parts its shapes allow: SpeechLipSync for a mouth, EyeMotion for
    // eyelids, FaceEmotion for expression shapes. Parts already there are kept.
    static void Setup(engine::GameObject& character);
};

}  // namespace korvan::ai
