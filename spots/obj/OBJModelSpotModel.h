#pragma once
// The OBJ model spot: one model from an OBJ url with its MTL files and textures, each by url,
// scaled to the height of the record's size box. Built like the glTF spot, without animations.

#include <any>
#include <functional>
#include <memory>
#include <string>

#include "core/data/OBJModelSpotResponse.h"
#include "core/spots/IMaterialsSpotModel.h"
#include "core/spots/SpotCapabilities.h"
#include "core/spots/SpotMaterialState.h"
#include "core/spots/SpotModel.h"
#include "core/spots/SpotStateBase.h"
#include "platform/json/JsonFields.h"
#include "spots/gltf/GLTFSpotModel.h"

namespace korvan {

class OBJModelSpotModel : public SpotModelOf<OBJModelSpotModel, OBJModelSpotResponse>,
                          public IClickableSpotModel,
                          public IProfilableSpotModel,
                          public IMaterialsSpotModel {
public:
    using Inject = SpotModelOf::Inject;
    using Interfaces = di::Interfaces<ISpotModel, IHitTestable, IClickableSpotModel, IProfilableSpotModel,
                                      IMaterialsSpotModel, di::IInitializable, IDisposable>;
    OBJModelSpotModel(std::shared_ptr<engine::Ref<engine::GameObject>> sceneObject,
                      std::shared_ptr<OBJModelSpotResponse> response)
        : SpotModelOf(std::move(sceneObject), std::move(response)) {}

    // The built model; none until a load builds one. The controller destroys the previous one
    // whenever it changes.
    const rx::ReactiveProperty<engine::Ref<engine::GameObject>>& OBJModel() const { return model_; }
    // Answers the size box's height in metres (a float in the std::any).
    const rx::ReactiveCommand<std::function<void(std::any)>>& GetScaleState() const { return getScaleState_; }
    const rx::ReactiveCommand<SpotUpdateScaleArgs>& UpdateScale() const { return updateScale_; }
    // Answers the height as display text.
    const rx::ReactiveCommand<std::function<void(std::string)>>& GetScaleString() const { return getScaleString_; }

    // Executable only while HasClickAction is true.
    const rx::ReactiveCommand<>& Click() const override { return click_; }
    const rx::ReactiveProperty<bool>& HasClickAction() const override { return hasClickAction_; }

    const rx::ReactiveCommand<std::shared_ptr<SpotProfilerStats>>& GetProfilerStats() const override { return stats_; }
    const rx::ReactiveCommand<CommandParams>& MaterialUpdate() const override { return materialUpdate_; }
    const rx::ReactiveCommand<std::shared_ptr<ISpotMaterialState::MaterialStates>>& MaterialSet() const override {
        return materialSet_;
    }
    const rx::ReactiveProperty<SpotRendererList>& Renderers() const override { return renderers_; }

private:
    rx::ReactiveProperty<engine::Ref<engine::GameObject>> model_{nullptr};
    rx::ReactiveCommand<std::function<void(std::any)>> getScaleState_;
    rx::ReactiveCommand<SpotUpdateScaleArgs> updateScale_;
    rx::ReactiveCommand<std::function<void(std::string)>> getScaleString_;
    rx::ReactiveProperty<bool> hasClickAction_{false};
    rx::ReactiveCommand<> click_{hasClickAction_, false};
    rx::ReactiveCommand<std::shared_ptr<SpotProfilerStats>> stats_;
    rx::ReactiveCommand<CommandParams> materialUpdate_;
    rx::ReactiveCommand<std::shared_ptr<ISpotMaterialState::MaterialStates>> materialSet_;
    rx::ReactiveProperty<SpotRendererList> renderers_{nullptr};
};

// The synchronised state of an OBJ spot (state type 7): its materials.
class OBJModelSpotState final : public SpotStateBase, public ISpotMaterialState {
public:
    OBJModelSpotState() : OBJModelSpotState(std::string()) {}
    // `uuid`: the spot's id, hyphenated.
    explicit OBJModelSpotState(std::string uuid) : SpotStateBase(std::move(uuid)) { Type = 7; }
    const JsonContract& DynamicJsonContract() const override { return ContractOf<OBJModelSpotState>(); }
    static void Describe(JsonFields<OBJModelSpotState>& fields) {
        fields.Base<SpotStateBase>();
        fields("mats", &ISpotMaterialState::materialStates);
    }
};

}  // namespace korvan
