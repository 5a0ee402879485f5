#pragma once
// Draws the particles of the ParticleSystem on its object. This engine draws no particles, so it
// stands for them: it is counted and hit like any renderer, with the box around the particles
// alive now (each grown by its size), and keeps the settings a particle description gives it.

#include "platform/engine/ParticleSystem.h"
#include "platform/render/Renderer.h"

namespace korvan {

class ParticleSystemRenderer final : public engine::CopyableComponent<ParticleSystemRenderer, render::Renderer> {
public:
    ParticleSystemRenderer() = default;
    ParticleSystemRenderer(const ParticleSystemRenderer&) = default;

    // Off 0, On 1, TwoSided 2, ShadowsOnly 3; anything but Off casts shadows.
    int ShadowCastingMode() const { return shadowCastingMode_; }
    void SetShadowCastingMode(int mode) {
        shadowCastingMode_ = mode;
        SetCastShadows(mode != 0);
    }
    int LightProbeUsage() const { return lightProbeUsage_; }
    void SetLightProbeUsage(int usage) { lightProbeUsage_ = usage; }
    int SortingLayerID() const { return sortingLayerId_; }
    void SetSortingLayerID(int id) { sortingLayerId_ = id; }
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    Bounds WorldBounds() const override;

private:
    int shadowCastingMode_ = 1;
    int lightProbeUsage_ = 1;
    int sortingLayerId_ = 0;
    int sortingOrder_ = 0;
};

}  // namespace korvan
