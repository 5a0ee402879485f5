#pragma once
// The triangle rasteriser: clipping against near and far, edge functions with the top-left fill
// rule, perspective-correct attributes, depth test, alpha clip and blending.

#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/Shader.h"
#include "platform/render/detail/Sampling.h"

namespace korvan::render::detail {

// A vertex after the model-view-projection transform. Clip space: x, y, z in -w..w inside, with
// z = -w at the near plane.
struct ClipVertex {
    Vector4 clip{0.0f};
    Vector2 uv{0.0f};
    Color color = Color::White();
    float viewZ = 0.0f;  // distance in front of the camera, along its forward axis
};

struct RasterTarget {
    int width = 0;
    int height = 0;
    Color* color = nullptr;
    bool eightBit = true;   // round every written channel to a multiple of 1/255 (and clamp)
    float* depth = nullptr;  // none: no depth test or write
    float depthLevels = 0;  // 2^bits - 1 for a fixed-point depth buffer; 0 keeps floats
    // The rows drawn, [rowBegin, rowEnd): bands of one target can be drawn apart, side by side.
    int rowBegin = 0;
    int rowEnd = 0x7fffffff;
    // Every triangle in 128-bit edge arithmetic, not only those with far-off vertices: the two
    // give the same pixels, and tests compare them.
    bool wideEdges = false;
};

class Rasterizer {
public:
    explicit Rasterizer(const RasterTarget& target) : target_(target) {}

    // Draws one triangle in `state`; `farClip` turns view depth into the alpha of depth passes.
    // Returns the number of fragments written.
    int DrawTriangle(const ClipVertex& a, const ClipVertex& b, const ClipVertex& c, const PassState& state,
                     const Sampler& sampler, float farClip);

private:
    int Fill(const ClipVertex& a, const ClipVertex& b, const ClipVertex& c, const PassState& state,
             const Sampler& sampler, float farClip);

    RasterTarget target_;
};

}  // namespace korvan::render::detail
