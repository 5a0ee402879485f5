#pragma once
// Gives one hit-testable its identifying colour and paints its renderers and graphics with it:
// renderers through their property blocks (their materials stay shared), UI graphics through a
// material copy. One per spot, in the spot's sub-container; its colour is registered from creation
// to disposal. Main thread only.

#include <memory>
#include <vector>

#include "core/hit-testing/HitTestColors.h"
#include "core/hit-testing/HitTestablesCollection.h"
#include "platform/di/Inject.h"
#include "platform/di/Lifecycle.h"
#include "platform/engine/Transform.h"
#include "platform/render/MaterialGraphic.h"
#include "platform/render/Renderer.h"

namespace korvan {

struct RenderBasedHitTestingSettings;

class IHitTestableColorizer {
public:
    virtual ~IHitTestableColorizer() = default;
    virtual void ColorHitTestable(render::IMaterialGraphic* graphic) = 0;
    virtual void ColorHitTestables(const std::vector<render::IMaterialGraphic*>& graphics) = 0;
    virtual void ColorHitTestable(const engine::Ref<render::Renderer>& renderer) = 0;
    virtual void ColorHitTestables(const std::vector<engine::Ref<render::Renderer>>& renderers) = 0;
    // Graphics first, then renderers, on the object or also on every descendant, inactive ones too.
    virtual void ColorHitTestable(const engine::Ref<engine::Transform>& transform, bool includeChildren = true) = 0;
};

class HitTestablesColorizer final : public IHitTestableColorizer, public IDisposable {
public:
    using Interfaces = di::Interfaces<IHitTestableColorizer, IDisposable>;
    using Inject = di::Inject<IHitTestable, engine::Ref<HitTestablesCollection>, RenderBasedHitTestingSettings,
                              HitTestColorPool, IHitTestColorMap>;
    HitTestablesColorizer(std::shared_ptr<IHitTestable> hitTestable,
                          std::shared_ptr<engine::Ref<HitTestablesCollection>> collection,
                          std::shared_ptr<RenderBasedHitTestingSettings> settings, std::shared_ptr<HitTestColorPool> pool,
                          std::shared_ptr<IHitTestColorMap> map);
    ~HitTestablesColorizer() override;

    void ColorHitTestable(render::IMaterialGraphic* graphic) override;
    void ColorHitTestables(const std::vector<render::IMaterialGraphic*>& graphics) override;
    void ColorHitTestable(const engine::Ref<render::Renderer>& renderer) override;
    void ColorHitTestables(const std::vector<engine::Ref<render::Renderer>>& renderers) override;
    void ColorHitTestable(const engine::Ref<engine::Transform>& transform, bool includeChildren = true) override;
    void Dispose() override;

    // None when no colour was left for it (it is then not hit-testable).
    std::optional<Color32> HitTestColor() const { return color_; }

private:
    std::shared_ptr<RenderBasedHitTestingSettings> settings_;
    std::shared_ptr<HitTestColorPool> pool_;
    std::shared_ptr<IHitTestColorMap> map_;
    std::optional<Color32> color_;
    render::MaterialPropertyBlock block_;
};

}  // namespace korvan
