#pragma once
// The capability of spot types whose materials scripts can change: the changes scripts make, the
// recorded changes to apply, and the renderers they apply to.

#include <memory>
#include <vector>

#include "core/spots/SpotMaterialState.h"
#include "platform/render/Renderer.h"
#include "platform/rx/ReactiveCommand.h"
#include "platform/rx/ReactiveProperty.h"

namespace korvan {

// Every renderer under the spot's content, inactive ones included, in hierarchy order. Each
// rebuild of the content makes a new list, so holders of the property hear every rebuild; none
// until the content first loads.
using SpotRendererList = std::shared_ptr<const std::vector<engine::Ref<render::Renderer>>>;

class IMaterialsSpotModel {
public:
    using CommandParams = MaterialCommandParams;

    virtual ~IMaterialsSpotModel() = default;

    // Executed by the scripts' material objects when a script changes a material; the spot's
    // material-state controller records the change.
    virtual const rx::ReactiveCommand<CommandParams>& MaterialUpdate() const = 0;
    // Executed with the recorded changes when they are to be applied (a received state, new
    // renderers); the scripts' material objects apply them to the renderers.
    virtual const rx::ReactiveCommand<std::shared_ptr<ISpotMaterialState::MaterialStates>>& MaterialSet() const = 0;
    // Written by the spot's renderer-list controller.
    virtual const rx::ReactiveProperty<SpotRendererList>& Renderers() const = 0;
};

}  // namespace korvan
