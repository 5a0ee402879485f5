/*
 * Blends the face towards an expression by moving blend shape weights. Morph resolves the states
 * of the expression into shape indexes and weights for each renderer, and Update moves the meshes
 * a part of the way there on every frame. The two lists renderers_ and targets_ belong together by
 * index.
 */
#include "spots/ai-avatar/LipSync.h"

#include <algorithm>
#include <array>

#include "platform/engine/GameObject.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Transform.h"

namespace korvan::ai {

std::string LipSync::NameOf(Expressions expression) {
    static constexpr std::array<const char*, 37> kNames = {
        "Default", "Emotion_Happy", "Emotion_Sad", "Emotion_Angry", "Emotion_Disgust", "Emotion_Thinking",
        "Emotion_Suprised", "Emotion_InDoubt", "Phoneme_AE", "Phoneme_AO", "Phoneme_AX", "Phoneme_B", "Phoneme_D",
        "Phoneme_F", "Phoneme_FV", "Phoneme_G", "Phoneme_H", "Phoneme_IY", "Phoneme_K", "Phoneme_KG", "Phoneme_L",
        "Phoneme_M", "Phoneme_N", "Phoneme_OW", "Phoneme_P", "Phoneme_PB", "Phoneme_S", "Phoneme_SH", "Phoneme_SZ",
        "Phoneme_SZH", "Phoneme_T", "Phoneme_TD", "Phoneme_UH", "Phoneme_UW", "Phoneme_V", "Phoneme_Z", "Phoneme_ZH"};
    // The table is indexed by the enum value, so both must keep the same order. A value past the
    // end comes back as its number, such as "37".
    const auto index = static_cast<size_t>(expression);
    return index < kNames.size() ? kNames[index] : std::to_string(index);
}

bool LipSync::Matches(const std::string& pattern, const std::string& name) {
    if (pattern.find('*') == std::string::npos) return pattern == name;
    // "*" takes as few characters as it can and the match may start anywhere, so the pattern
    // matches when its literal pieces occur in the name in order, without overlapping.
    size_t at = 0, start = 0;
    // A pattern ending in "*" brings start to the pattern's size, where substr still gives a valid
    // empty piece.
    while (start <= pattern.size()) {
        const size_t star = pattern.find('*', start);
        const std::string piece = pattern.substr(start, star == std::string::npos ? std::string::npos : star - start);
        if (!piece.empty()) {
            // Searching from the end of the last piece prevents overlap: "a*a" does not match "a",
            // while "mouth*open" matches "X_mouth_wide_open_L".
            const size_t found = name.find(piece, at);
            if (found == std::string::npos) return false;
            at = found + piece.size();
        }
        if (star == std::string::npos) break;
        start = star + 1;
    }
    return true;
}

void LipSync::CollectRenderers() {
    if (collected_) return;
    // Set before the root is checked, so an empty result is kept as well.
    collected_ = true;
    renderers_.clear();
    if (!_applyMorphsOnRootAndChildren) return;
    for (auto& renderer : _applyMorphsOnRootAndChildren->GetGameObject().GetComponentsInChildren<render::SkinnedMeshRenderer>(true))
        renderers_.emplace_back(renderer);
}

void LipSync::Morph(Expressions expression) {
    CollectRenderers();
    std::vector<const MorphState*> selected;
    for (const auto& state : morphStates)
        if (state.expression == expression) selected.push_back(&state);

    std::vector<Targets> targets(renderers_.size());
    for (size_t r = 0; r < renderers_.size(); ++r) {
        const auto& renderer = renderers_[r];
        const auto mesh = renderer ? renderer->SharedMesh() : nullptr;
        // The renderer keeps its empty target list, so the indexes stay in step.
        if (!mesh) continue;
        const auto& shapes = mesh->BlendShapes();
        for (const MorphState* state : selected) {
            for (const auto& blend : state->blendStates) {
                for (size_t i = 0; i < shapes.size(); ++i)
                    if (blend.blendShapeName == "*" || Matches(blend.blendShapeName, shapes[i].name))
                        targets[r].emplace_back(static_cast<int>(i), blend.blendWeight);
            }
        }
    }
    // Replaces all former targets. Shapes the new expression does not name stay at the weight they
    // have reached.
    targets_ = std::move(targets);
    morphing_ = true;
}

void LipSync::Update() {
    if (!morphing_) return;
    // Each frame covers this share of the remaining distance: 0.02 s at speed 10 gives 0.2, so a
    // weight going from 0 to 100 passes 20, 36 and 48.8. The clamp stops a long frame from
    // overshooting.
    const float t = std::clamp(static_cast<float>(engine::Runtime::Current().DeltaTime()) * _morphSpeed, 0.0f, 1.0f);
    for (size_t r = 0; r < renderers_.size() && r < targets_.size(); ++r) {
        auto& renderer = renderers_[r];
        if (!renderer) continue;
        for (const auto& [index, weight] : targets_[r]) {
            const float current = renderer->GetBlendShapeWeight(index);
            renderer->SetBlendShapeWeight(index, current + (weight - current) * t);
        }
    }
}

}  // namespace korvan::ai
