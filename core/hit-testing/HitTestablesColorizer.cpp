/*
 * Ties one hit-testable to one colour for the life of the colorizer. The constructor takes a
 * colour from the pool, registers it in the map and paints the collection; later calls paint
 * further objects in the same colour. Every painting overload ends in the one for a single graphic
 * or the one for a single renderer. Without a colour, painting and disposal do nothing.
 */
#include "core/hit-testing/HitTestablesColorizer.h"

#include <stdexcept>

#include "core/hit-testing/RenderBasedHitTestingSettings.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/render/Material.h"

namespace korvan {

namespace props = render::ShaderProperties;

HitTestablesColorizer::HitTestablesColorizer(std::shared_ptr<IHitTestable> hitTestable,
                                             std::shared_ptr<engine::Ref<HitTestablesCollection>> collection,
                                             std::shared_ptr<RenderBasedHitTestingSettings> settings,
                                             std::shared_ptr<HitTestColorPool> pool,
                                             std::shared_ptr<IHitTestColorMap> map)
    : settings_(std::move(settings)), pool_(std::move(pool)), map_(std::move(map)) {
    color_ = pool_->TryTake();
    if (!color_) return;
    map_->SetHitTestId(*color_, hitTestable);
    if (collection && *collection) {
        const auto& owner = **collection;
        // The listed renderers are painted in either case; the runtime flag adds a walk over the
        // owner's object and its descendants.
        ColorHitTestables(owner.Renderers);
        if (owner.RequiresRuntimeUpdate) {
            ColorHitTestable(engine::Ref<engine::Transform>(const_cast<engine::Transform*>(&owner.GetTransform())));
        }
    }
}

HitTestablesColorizer::~HitTestablesColorizer() { Dispose(); }

void HitTestablesColorizer::ColorHitTestable(render::IMaterialGraphic* graphic) {
    if (!graphic || !color_) return;
    std::shared_ptr<render::Material> copy;
    if (graphic->UsesDefaultMaterial()) {
        // A graphic on the default material gets a copy of the one in the settings; without that
        // it is left as it is.
        if (!settings_->UIDefaultMaterial) return;
        copy = std::make_shared<render::Material>(*settings_->UIDefaultMaterial);
    } else {
        auto own = graphic->GetMaterial();
        // A material that lacks the colour property is not replaced, so the graphic keeps its own.
        if (!own || !own->HasProperty(props::HitTestColor())) return;
        copy = std::make_shared<render::Material>(*own);
    }
    copy->SetColor(props::HitTestColor(), ToColor(*color_));
    graphic->SetMaterial(std::move(copy));
}

void HitTestablesColorizer::ColorHitTestables(const std::vector<render::IMaterialGraphic*>& graphics) {
    for (auto* graphic : graphics) ColorHitTestable(graphic);
}

void HitTestablesColorizer::ColorHitTestable(const engine::Ref<render::Renderer>& renderer) {
    if (!renderer || !color_) return;
    // The block is read, changed and written back, so that properties already set on this renderer
    // are kept. It also refills block_, which the previous renderer used.
    renderer->GetPropertyBlock(block_);
    block_.SetColor(props::HitTestColor(), ToColor(*color_));
    if (auto settings = renderer->GetGameObject().GetComponent<HitTestableSettings>()) {
        // Alpha runs from 0 to 1, so a cutoff of -1 lies below all of it and stands for no
        // clipping.
        block_.SetFloat(props::Cutoff(), settings->AlphaClip ? settings->AlphaCutoff : -1.0f);
        block_.SetInt(props::AlphaCutOffSetByHitTestColorizer(), 1);
    }
    renderer->SetPropertyBlock(block_);
}

void HitTestablesColorizer::ColorHitTestables(const std::vector<engine::Ref<render::Renderer>>& renderers) {
    for (const auto& renderer : renderers) ColorHitTestable(renderer);
}

void HitTestablesColorizer::ColorHitTestable(const engine::Ref<engine::Transform>& transform, bool includeChildren) {
    if (!transform || !color_) return;
    const auto& object = transform->GetGameObject();
    auto components = includeChildren ? object.GetComponentsInChildren<engine::Component>(true)
                                      : object.GetComponents<engine::Component>();
    // Both passes filter this one list.
    for (const auto& component : components) {
        if (auto* graphic = dynamic_cast<render::IMaterialGraphic*>(component.Get())) ColorHitTestable(graphic);
    }
    for (const auto& component : components) {
        if (auto renderer = component.As<render::Renderer>()) ColorHitTestable(renderer);
    }
}

void HitTestablesColorizer::Dispose() {
    if (!color_) return;
    // The entry goes before the colour returns to the pool, so a free colour finds nothing in the
    // map.
    map_->RemoveHitTestId(*color_);
    pool_->GiveBack(*color_);
    // Marks the disposal as done, since the destructor calls Dispose again. Otherwise a second
    // call could erase the entry of the next holder of this colour and free it under that holder.
    color_.reset();
}

}  // namespace korvan
