#pragma once
// The glTF model spot: one 3D model from a glTF url (a zip package, a ".glb" or an ".avatar"
// file), scaled to the height its record asks for. Its classes are the pattern of every model
// spot type: model, controller, scale and state controllers, state, view, settings, installer.

#include <any>
#include <functional>
#include <memory>
#include <string>

#include "core/data/GltfSpotResponse.h"
#include "core/spots/AnimationsBasedSpotState.h"
#include "core/spots/IMaterialsSpotModel.h"
#include "core/spots/SpotCapabilities.h"
#include "core/spots/SpotMaterialState.h"
#include "core/spots/SpotModel.h"
#include "platform/json/JsonFields.h"

namespace korvan {

class GLTFSpotModel : public SpotModelOf<GLTFSpotModel, GltfSpotResponse>,
                      public IResettableSpotModel,
                      public IPausableSpotModel,
                      public ISetTimeBasedSpotModel,
                      public IClickableSpotModel,
                      public IProfilableSpotModel,
                      public IMaterialsSpotModel,
                      public IBlocksAnimationSpotModel {
public:
    using Inject = SpotModelOf::Inject;
    using Interfaces = di::Interfaces<ISpotModel, IHitTestable, IResettableSpotModel, IPausableSpotModel,
                                      ISetTimeBasedSpotModel, IClickableSpotModel, IProfilableSpotModel,
                                      IMaterialsSpotModel, di::IInitializable, IDisposable>;
    GLTFSpotModel(std::shared_ptr<engine::Ref<engine::GameObject>> sceneObject, std::shared_ptr<GltfSpotResponse> response)
        : SpotModelOf(std::move(sceneObject), std::move(response)) {}

    // Restores the state captured after loading (animations, materials).
    const rx::ReactiveCommand<>& Reset() const override { return reset_; }
    // The loaded model's height in metres before scaling; 0 until a model with renderers loads.
    const rx::ReactiveProperty<float>& OriginalHeightInMeters() const { return originalHeight_; }
    // Answers the current height in metres (a float in the std::any).
    const rx::ReactiveCommand<std::function<void(std::any)>>& GetScaleState() const { return getScaleState_; }
    const rx::ReactiveCommand<SpotUpdateScaleArgs>& UpdateScale() const { return updateScale_; }
    // Answers the height as display text.
    const rx::ReactiveCommand<std::function<void(std::string)>>& GetScaleString() const { return getScaleString_; }

    // Executable only while ContainsAnimations is true.
    const rx::ReactiveCommand<>& Pause() const override { return pause_; }
    const rx::ReactiveCommand<>& Resume() const override { return resume_; }
    const rx::ReactiveCommand<float>& SetTime() const override { return setTime_; }
    // True once the first load has collected the content's animations.
    const rx::ReactiveProperty<bool>& ContainsAnimations() const { return containsAnimations_; }

    // Executable only while HasClickAction is true.
    const rx::ReactiveCommand<>& Click() const override { return click_; }
    const rx::ReactiveProperty<bool>& HasClickAction() const override { return hasClickAction_; }

    const rx::ReactiveCommand<std::shared_ptr<SpotProfilerStats>>& GetProfilerStats() const override { return stats_; }
    const rx::ReactiveCommand<CommandParams>& MaterialUpdate() const override { return materialUpdate_; }
    const rx::ReactiveCommand<std::shared_ptr<ISpotMaterialState::MaterialStates>>& MaterialSet() const override {
        return materialSet_;
    }
    const rx::ReactiveProperty<SpotRendererList>& Renderers() const override { return renderers_; }
    const rx::ReactiveCommand<std::shared_ptr<AnimationsBasedSpotState>>& AnimationUpdate() const override {
        return animationUpdate_;
    }
    const rx::ReactiveCommand<std::shared_ptr<AnimationsBasedSpotState>>& AnimationSet() const override {
        return animationSet_;
    }

private:
    rx::ReactiveCommand<> reset_;
    rx::ReactiveProperty<float> originalHeight_{0.0f};
    rx::ReactiveCommand<std::function<void(std::any)>> getScaleState_;
    rx::ReactiveCommand<SpotUpdateScaleArgs> updateScale_;
    rx::ReactiveCommand<std::function<void(std::string)>> getScaleString_;
    rx::ReactiveProperty<bool> containsAnimations_{false};
    rx::ReactiveCommand<> pause_{containsAnimations_, false};
    rx::ReactiveCommand<> resume_{containsAnimations_, false};
    rx::ReactiveCommand<float> setTime_{containsAnimations_, false};
    rx::ReactiveProperty<bool> hasClickAction_{false};
    rx::ReactiveCommand<> click_{hasClickAction_, false};
    rx::ReactiveCommand<std::shared_ptr<SpotProfilerStats>> stats_;
    rx::ReactiveCommand<CommandParams> materialUpdate_;
    rx::ReactiveCommand<std::shared_ptr<ISpotMaterialState::MaterialStates>> materialSet_;
    rx::ReactiveProperty<SpotRendererList> renderers_{nullptr};
    rx::ReactiveCommand<std::shared_ptr<AnimationsBasedSpotState>> animationUpdate_;
    rx::ReactiveCommand<std::shared_ptr<AnimationsBasedSpotState>> animationSet_;
};

// The synchronised state of a glTF spot (state type 16): its animations and its materials.
class GLTFSpotState final : public AnimationsBasedSpotState, public ISpotMaterialState {
public:
    GLTFSpotState() : GLTFSpotState(std::string()) {}
    // `uuid`: the spot's id, hyphenated.
    explicit GLTFSpotState(std::string uuid) : AnimationsBasedSpotState(std::move(uuid)) { Type = 16; }
    const JsonContract& DynamicJsonContract() const override { return ContractOf<GLTFSpotState>(); }
    static void Describe(JsonFields<GLTFSpotState>& fields) {
        fields.Base<AnimationsBasedSpotState>();
        fields("mats", &ISpotMaterialState::materialStates);
    }
};

}  // namespace korvan
