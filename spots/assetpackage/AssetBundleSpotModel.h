#pragma once
// The asset-package spot: the scenes and templates of the running platform's package, placed
// under the spot's content container. Its size box is fixed by its record; it has no scale
// commands.

#include <memory>
#include <vector>

#include "core/data/AssetBundleSpotResponse.h"
#include "core/spots/AnimationsBasedSpotState.h"
#include "core/spots/IMaterialsSpotModel.h"
#include "core/spots/SpotCapabilities.h"
#include "core/spots/SpotMaterialState.h"
#include "core/spots/SpotModel.h"
#include "platform/json/JsonFields.h"

namespace korvan {

class AssetBundleSpotModel : public SpotModelOf<AssetBundleSpotModel, AssetBundleSpotResponse>,
                             public IResettableSpotModel,
                             public IPausableSpotModel,
                             public ISetTimeBasedSpotModel,
                             public IClickableSpotModel,
                             public IMediaBasedSpotModel,
                             public IProfilableSpotModel,
                             public IMaterialsSpotModel,
                      public IBlocksAnimationSpotModel {
public:
    using Objects = std::vector<engine::Ref<engine::GameObject>>;
    using Inject = SpotModelOf::Inject;
    using Interfaces = di::Interfaces<ISpotModel, IHitTestable, IResettableSpotModel, IPausableSpotModel,
                                      ISetTimeBasedSpotModel, IClickableSpotModel, IMediaBasedSpotModel,
                                      IProfilableSpotModel, IMaterialsSpotModel, di::IInitializable, IDisposable>;
    AssetBundleSpotModel(std::shared_ptr<engine::Ref<engine::GameObject>> sceneObject,
                         std::shared_ptr<AssetBundleSpotResponse> response)
        : SpotModelOf(std::move(sceneObject), std::move(response)) {}

    // The unpacked objects; none at first. The controller destroys the previous ones whenever it
    // changes.
    const rx::ReactiveProperty<std::shared_ptr<Objects>>& SceneObjects() const { return sceneObjects_; }
    // Restores the state captured after loading.
    const rx::ReactiveCommand<>& Reset() const override { return reset_; }
    // Executable only while ContainsAnimationsOrMedia is true.
    const rx::ReactiveCommand<>& Pause() const override { return pause_; }
    const rx::ReactiveCommand<>& Resume() const override { return resume_; }
    const rx::ReactiveCommand<float>& SetTime() const override { return setTime_; }
    // Executable only while HasClickAction is true.
    const rx::ReactiveCommand<>& Click() const override { return click_; }
    const rx::ReactiveProperty<bool>& HasClickAction() const override { return hasClickAction_; }
    // True once a load brought audio sources with clips.
    const rx::ReactiveProperty<bool>& HasAudio() const override { return hasAudio_; }
    const rx::ReactiveCommand<std::shared_ptr<SpotProfilerStats>>& GetProfilerStats() const override { return stats_; }
    // True once the first load has collected the content's animations and media.
    const rx::ReactiveProperty<bool>& ContainsAnimationsOrMedia() const { return containsAnimationsOrMedia_; }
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
    rx::ReactiveProperty<std::shared_ptr<Objects>> sceneObjects_{nullptr};
    rx::ReactiveCommand<> reset_;
    rx::ReactiveProperty<bool> containsAnimationsOrMedia_{false};
    rx::ReactiveCommand<> pause_{containsAnimationsOrMedia_, false};
    rx::ReactiveCommand<> resume_{containsAnimationsOrMedia_, false};
    rx::ReactiveCommand<float> setTime_{containsAnimationsOrMedia_, false};
    rx::ReactiveProperty<bool> hasClickAction_{false};
    rx::ReactiveCommand<> click_{hasClickAction_, false};
    rx::ReactiveProperty<bool> hasAudio_{false};
    rx::ReactiveCommand<std::shared_ptr<SpotProfilerStats>> stats_;
    rx::ReactiveCommand<CommandParams> materialUpdate_;
    rx::ReactiveCommand<std::shared_ptr<ISpotMaterialState::MaterialStates>> materialSet_;
    rx::ReactiveProperty<SpotRendererList> renderers_{nullptr};
    rx::ReactiveCommand<std::shared_ptr<AnimationsBasedSpotState>> animationUpdate_;
    rx::ReactiveCommand<std::shared_ptr<AnimationsBasedSpotState>> animationSet_;
};

// The synchronised state of an asset-package spot (state type 9): its animations and materials.
class AssetBundleSpotState final : public AnimationsBasedSpotState, public ISpotMaterialState {
public:
    AssetBundleSpotState() : AssetBundleSpotState(std::string()) {}
    // `uuid`: the spot's id, hyphenated.
    explicit AssetBundleSpotState(std::string uuid) : AnimationsBasedSpotState(std::move(uuid)) { Type = 9; }
    const JsonContract& DynamicJsonContract() const override { return ContractOf<AssetBundleSpotState>(); }
    static void Describe(JsonFields<AssetBundleSpotState>& fields) {
        fields.Base<AnimationsBasedSpotState>();
        fields("mats", &ISpotMaterialState::materialStates);
    }
};

}  // namespace korvan
