#pragma once
// Baked lighting: the colour space the engine renders in, the global list of lightmaps that
// renderers index, and the standard colour-space conversions.

#include <memory>
#include <vector>

#include "platform/engine/Math.h"

namespace korvan::render {

class Texture;

enum class ColorSpace { Gamma, Linear };

// Linear by default. Main-thread only.
ColorSpace ActiveColorSpace();
void SetActiveColorSpace(ColorSpace space);

// The sRGB transfer functions on the colour channels; alpha is kept.
Color GammaToLinear(const Color& color);
Color LinearToGamma(const Color& color);

// One lightmap: a colour texture, and optionally direction and shadow-mask textures.
struct LightmapData {
    std::shared_ptr<Texture> color;
    std::shared_ptr<Texture> direction;
    std::shared_ptr<Texture> shadowMask;

    bool IsEmpty() const { return !color && !direction && !shadowMask; }
    friend bool operator==(const LightmapData&, const LightmapData&) = default;
};

enum class LightmapsMode { NonDirectional, CombinedDirectional };

// The engine's one list of lightmaps; Renderer::LightmapIndex() points into it. Main-thread only.
class LightmapSettings {
public:
    static const std::vector<LightmapData>& Lightmaps();
    static void SetLightmaps(std::vector<LightmapData> lightmaps);
    static LightmapsMode Mode();
    static void SetMode(LightmapsMode mode);
};

}  // namespace korvan::render
