#pragma once
// Shows a named facial expression (an emotion or a speech sound) on the skinned meshes under a
// root, by moving their blend-shape weights towards the values the expression lists.

#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/render/Renderer.h"

namespace korvan::ai {

// Main thread only. At most one morph runs: Morph replaces it, and it runs every frame until
// replaced, so weights that others change are pulled back to the targets.
class LipSync final : public engine::Component {
public:
    enum class Expressions {
        Default, Emotion_Happy, Emotion_Sad, Emotion_Angry, Emotion_Disgust, Emotion_Thinking, Emotion_Suprised,
        Emotion_InDoubt, Phoneme_AE, Phoneme_AO, Phoneme_AX, Phoneme_B, Phoneme_D, Phoneme_F, Phoneme_FV, Phoneme_G,
        Phoneme_H, Phoneme_IY, Phoneme_K, Phoneme_KG, Phoneme_L, Phoneme_M, Phoneme_N, Phoneme_OW, Phoneme_P,
        Phoneme_PB, Phoneme_S, Phoneme_SH, Phoneme_SZ, Phoneme_SZH, Phoneme_T, Phoneme_TD, Phoneme_UH, Phoneme_UW,
        Phoneme_V, Phoneme_Z, Phoneme_ZH
    };
    static std::string NameOf(Expressions expression);

    struct BlendState {
        // An exact shape name; or a pattern where "*" stands for any run of characters, found
        // anywhere in a shape's name; "*" alone means every shape.
        std::string blendShapeName;
        float blendWeight = 0;
    };
    struct MorphState {
        Expressions expression = Expressions::Default;
        std::vector<BlendState> blendStates;
        std::string name() const { return NameOf(expression); }
    };

    // Editor-set: the root whose descendants (the root included) carry the meshes, read when the
    // component starts (or at the first Morph before that), and the expressions.
    engine::Ref<engine::Transform> _applyMorphsOnRootAndChildren;
    std::vector<MorphState> morphStates;
    float _morphSpeed = 5000;  // blend-shape steps per second

    // Starts moving towards `expression`, replacing the morph in progress. An expression without
    // entries stops the running morph and leaves the weights where they are.
    void Morph(Expressions expression);

    // Whether `pattern` (as in BlendState) matches the shape name `name`.
    static bool Matches(const std::string& pattern, const std::string& name);

    const std::vector<engine::Ref<render::SkinnedMeshRenderer>>& renderers() const { return renderers_; }

protected:
    void Start() override { CollectRenderers(); }
    void Update() override;

private:
    void CollectRenderers();

    using Targets = std::vector<std::pair<int, float>>;  // (blend-shape index, weight), in order

    std::vector<engine::Ref<render::SkinnedMeshRenderer>> renderers_;
    std::vector<Targets> targets_;  // one list per renderer
    bool collected_ = false;
    bool morphing_ = false;
};

}  // namespace korvan::ai
