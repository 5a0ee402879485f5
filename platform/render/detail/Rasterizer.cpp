#include "platform/render/detail/Rasterizer.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace korvan::render::detail {
namespace {

ClipVertex Lerp(const ClipVertex& a, const ClipVertex& b, float t) {
    ClipVertex v;
    v.clip = a.clip + (b.clip - a.clip) * t;
    v.uv = a.uv + (b.uv - a.uv) * t;
    v.color = {a.color.r + (b.color.r - a.color.r) * t, a.color.g + (b.color.g - a.color.g) * t,
               a.color.b + (b.color.b - a.color.b) * t, a.color.a + (b.color.a - a.color.a) * t};
    v.viewZ = a.viewZ + (b.viewZ - a.viewZ) * t;
    return v;
}

// Keeps the part of a convex polygon where distance(v) >= 0.
template <typename Distance>
int ClipPolygon(const ClipVertex* in, int count, ClipVertex* out, Distance distance) {
    int n = 0;
    for (int i = 0; i < count; ++i) {
        const ClipVertex& p = in[i];
        const ClipVertex& q = in[(i + 1) % count];
        const float dp = distance(p), dq = distance(q);
        if (dp >= 0) out[n++] = p;
        if ((dp >= 0) != (dq >= 0)) out[n++] = Lerp(p, q, dp / (dp - dq));
    }
    return n;
}

// Byte values as floats, exactly as the engine's byte-to-float conversion gives them.
const std::array<float, 256> kByteValues = [] {
    std::array<float, 256> values{};
    for (int i = 0; i < 256; ++i) values[i] = i / 255.0f;
    return values;
}();

float Quantize(float channel) {
    return kByteValues[static_cast<int>(std::clamp(channel, 0.0f, 1.0f) * 255.0f + 0.5f)];
}

struct ScreenVertex {
    float x, y, z, invW;
};

ScreenVertex ToScreen(const ClipVertex& v, int width, int height) {
    const float invW = 1.0f / v.clip.w;
    return {(v.clip.x * invW * 0.5f + 0.5f) * width, (v.clip.y * invW * 0.5f + 0.5f) * height,
            v.clip.z * invW * 0.5f + 0.5f, invW};
}

// Coverage is decided on a grid of 1/256 pixel in exact integer arithmetic, so that two triangles
// sharing an edge compute exactly opposite edge values for every pixel.
using Wide = __int128;
constexpr float kSubpixels = 256.0f;
constexpr Wide kPixel = 256;

struct FixedPoint {
    Wide x, y;
};

// Screen coordinates beyond a billion pixels are held there (they lie far off the target anyway).
FixedPoint Snap(const ScreenVertex& v) {
    constexpr float kLimit = 1e9f;
    return {static_cast<Wide>(std::llround(std::clamp(v.x, -kLimit, kLimit) * kSubpixels)),
            static_cast<Wide>(std::llround(std::clamp(v.y, -kLimit, kLimit) * kSubpixels))};
}

// Pixels exactly on an edge belong to the triangle on its left or top side only, so triangles
// sharing an edge never both draw a pixel. For a counter-clockwise triangle (y up) those are the
// edges running down, and the horizontal ones running left.
bool IsTopLeft(const FixedPoint& from, const FixedPoint& to) {
    const Wide dx = to.x - from.x, dy = to.y - from.y;
    return dy < 0 || (dy == 0 && dx < 0);
}

Wide Edge(const FixedPoint& a, const FixedPoint& b, Wide px, Wide py) {
    return (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
}

}  // namespace

int Rasterizer::DrawTriangle(const ClipVertex& a, const ClipVertex& b, const ClipVertex& c, const PassState& state,
                             const Sampler& sampler, float farClip) {
    const auto nearDistance = [](const ClipVertex& v) { return v.clip.z + v.clip.w; };
    const auto farDistance = [](const ClipVertex& v) { return v.clip.w - v.clip.z; };
    const bool inside = nearDistance(a) >= 0 && nearDistance(b) >= 0 && nearDistance(c) >= 0 &&
                        farDistance(a) >= 0 && farDistance(b) >= 0 && farDistance(c) >= 0;
    if (inside) return Fill(a, b, c, state, sampler, farClip);

    // Each plane adds at most one vertex to the triangle's three.
    std::array<ClipVertex, 3> triangle{a, b, c};
    std::array<ClipVertex, 4> nearClipped;
    std::array<ClipVertex, 5> clipped;
    const int n1 = ClipPolygon(triangle.data(), 3, nearClipped.data(), nearDistance);
    if (n1 < 3) return 0;
    const int n2 = ClipPolygon(nearClipped.data(), n1, clipped.data(), farDistance);
    int written = 0;
    for (int i = 1; i + 1 < n2; ++i) written += Fill(clipped[0], clipped[i], clipped[i + 1], state, sampler, farClip);
    return written;
}

int Rasterizer::Fill(const ClipVertex& va, const ClipVertex& vb, const ClipVertex& vc, const PassState& state,
                     const Sampler& sampler, float farClip) {
    if (va.clip.w <= 0 || vb.clip.w <= 0 || vc.clip.w <= 0) return 0;
    const int width = target_.width, height = target_.height;
    ScreenVertex s[3] = {ToScreen(va, width, height), ToScreen(vb, width, height), ToScreen(vc, width, height)};
    for (const auto& vertex : s)
        if (!std::isfinite(vertex.x) || !std::isfinite(vertex.y)) return 0;
    FixedPoint f[3] = {Snap(s[0]), Snap(s[1]), Snap(s[2])};
    const ClipVertex* v[3] = {&va, &vb, &vc};
    Wide area = Edge(f[0], f[1], f[2].x, f[2].y);
    if (area == 0) return 0;
    // Front faces run clockwise on the screen (negative area with y up).
    const bool front = area < 0;
    if ((state.cull == CullMode::Back && !front) || (state.cull == CullMode::Front && front)) return 0;
    if (area < 0) {
        std::swap(s[1], s[2]);
        std::swap(f[1], f[2]);
        std::swap(v[1], v[2]);
        area = -area;
    }

    const float minX = std::max(0.0f, std::floor(std::min({s[0].x, s[1].x, s[2].x})));
    const float maxX = std::min(static_cast<float>(width - 1), std::ceil(std::max({s[0].x, s[1].x, s[2].x})));
    const float minY = std::max(static_cast<float>(std::max(0, target_.rowBegin)),
                                std::floor(std::min({s[0].y, s[1].y, s[2].y})));
    const float maxY = std::min(static_cast<float>(std::min(height, target_.rowEnd) - 1),
                                std::ceil(std::max({s[0].y, s[1].y, s[2].y})));
    if (minX > maxX || minY > maxY) return 0;

    const bool topLeft[3] = {IsTopLeft(f[1], f[2]), IsTopLeft(f[2], f[0]), IsTopLeft(f[0], f[1])};
    const float invArea = 1.0f / static_cast<float>(area);
    const float depthLevels = target_.depthLevels, invDepthLevels = depthLevels > 0 ? 1.0f / depthLevels : 0.0f;
    const bool needTexture = sampler.HasTexels() && (state.textureTintsColor || state.alphaClip);
    const bool needWeights = needTexture || state.useVertexColor || state.alphaFromDepth;
    const Vector4 st = state.textureScaleOffset;
    // Edge values step by a constant per pixel along a row.
    const Wide step0 = -(f[2].y - f[1].y) * kPixel, step1 = -(f[0].y - f[2].y) * kPixel,
               step2 = -(f[1].y - f[0].y) * kPixel;
    const float weightStep0 = static_cast<float>(step0), weightStep1 = static_cast<float>(step1);
    int written = 0;

    for (int y = static_cast<int>(minY); y <= static_cast<int>(maxY); ++y) {
        const Wide py = static_cast<Wide>(y) * kPixel + kPixel / 2;
        const Wide startX = static_cast<Wide>(minX) * kPixel + kPixel / 2;
        Wide e0 = Edge(f[1], f[2], startX, py);
        Wide e1 = Edge(f[2], f[0], startX, py);
        Wide e2 = Edge(f[0], f[1], startX, py);
        // The weights follow the exact values in floating point, converted once a row.
        float w0 = static_cast<float>(e0), w1 = static_cast<float>(e1);
        bool entered = false;
        for (int x = static_cast<int>(minX); x <= static_cast<int>(maxX); ++x, e0 += step0, e1 += step1, e2 += step2, w0 += weightStep0, w1 += weightStep1) {
            const bool outside = e0 < 0 || e1 < 0 || e2 < 0 || (e0 == 0 && !topLeft[0]) ||
                                 (e1 == 0 && !topLeft[1]) || (e2 == 0 && !topLeft[2]);
            if (outside) {
                if (entered) break;  // a triangle's row is one run of pixels
                continue;
            }
            entered = true;
            const float b0 = w0 * invArea, b1 = w1 * invArea, b2 = 1.0f - b0 - b1;

            const size_t index = static_cast<size_t>(y) * width + x;
            float depth = b0 * s[0].z + b1 * s[1].z + b2 * s[2].z;
            if (target_.depth) {
                if (depthLevels > 0) depth = std::floor(depth * depthLevels + 0.5f) * invDepthLevels;
                if (depth > target_.depth[index]) continue;
            }

            Color color = state.color;
            float clipAlpha = state.textureTintsColor ? color.a : 1.0f;
            if (needWeights) {
                // Perspective-correct weights.
                const float q0 = b0 * s[0].invW, q1 = b1 * s[1].invW, q2 = b2 * s[2].invW;
                const float invQ = 1.0f / (q0 + q1 + q2);
                const float w0 = q0 * invQ, w1 = q1 * invQ, w2 = q2 * invQ;
                if (state.useVertexColor) {
                    color.r *= w0 * v[0]->color.r + w1 * v[1]->color.r + w2 * v[2]->color.r;
                    color.g *= w0 * v[0]->color.g + w1 * v[1]->color.g + w2 * v[2]->color.g;
                    color.b *= w0 * v[0]->color.b + w1 * v[1]->color.b + w2 * v[2]->color.b;
                    color.a *= w0 * v[0]->color.a + w1 * v[1]->color.a + w2 * v[2]->color.a;
                    if (state.textureTintsColor) clipAlpha = color.a;
                }
                if (needTexture) {
                    const float u = (w0 * v[0]->uv.x + w1 * v[1]->uv.x + w2 * v[2]->uv.x) * st.x + st.z;
                    const float t = (w0 * v[0]->uv.y + w1 * v[1]->uv.y + w2 * v[2]->uv.y) * st.y + st.w;
                    const Color texel = sampler.Sample(u, t);
                    if (state.textureTintsColor) {
                        color = {color.r * texel.r, color.g * texel.g, color.b * texel.b, color.a * texel.a};
                        clipAlpha = color.a;
                    } else {
                        clipAlpha = texel.a;
                    }
                }
                if (state.alphaClip && clipAlpha < *state.alphaClip) continue;
                if (state.alphaFromDepth) {
                    const float viewZ = w0 * v[0]->viewZ + w1 * v[1]->viewZ + w2 * v[2]->viewZ;
                    color.a = farClip > 0 ? std::clamp(viewZ / farClip, 0.0f, 1.0f) : 0.0f;
                }
            } else if (state.alphaClip && clipAlpha < *state.alphaClip) {
                continue;
            }

            Color& out = target_.color[index];
            if (state.blend == BlendMode::Alpha) {
                const float a = color.a, keep = 1.0f - a;
                color = {color.r * a + out.r * keep, color.g * a + out.g * keep, color.b * a + out.b * keep,
                         color.a * a + out.a * keep};
            }
            if (target_.eightBit)
                out = {Quantize(color.r), Quantize(color.g), Quantize(color.b), Quantize(color.a)};
            else
                out = color;
            if (target_.depth && state.depthWrite) target_.depth[index] = depth;
            ++written;
        }
    }
    return written;
}

}  // namespace korvan::render::detail
