#include "platform/render/detail/Rasterizer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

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

struct FixedPoint {
    Wide x, y;
};

// Screen coordinates beyond a billion pixels are held there (they lie far off the target anyway).
FixedPoint Snap(const ScreenVertex& v) {
    constexpr float kLimit = 1e9f;
    return {static_cast<Wide>(std::llround(std::clamp(v.x, -kLimit, kLimit) * kSubpixels)),
            static_cast<Wide>(std::llround(std::clamp(v.y, -kLimit, kLimit) * kSubpixels))};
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

namespace {

// Beyond this many subpixels from the origin a vertex takes 128-bit edge arithmetic: below it every
// edge value and step fits 64 bits with room to spare.
constexpr std::int64_t kNarrowLimit = std::int64_t{1} << 29;

bool Narrow(const FixedPoint (&f)[3], int width, int height) {
    for (const auto& p : f)
        if (p.x <= -kNarrowLimit || p.x >= kNarrowLimit || p.y <= -kNarrowLimit || p.y >= kNarrowLimit) return false;
    return static_cast<std::int64_t>(width) * 256 < kNarrowLimit &&
           static_cast<std::int64_t>(height) * 256 < kNarrowLimit;
}

template <typename Int>
struct EdgePoint {
    Int x, y;
};

// A triangle ready to walk: screen vertices with the attributes they carry, counter-clockwise.
struct Triangle {
    ScreenVertex s[3];
    const ClipVertex* v[3];
    float invArea;
    float minX, maxX, minY, maxY;  // the pixel box drawn
};

// Perspective-correct barycentric weights from the screen ones.
struct Weights {
    float w0, w1, w2;
};
inline Weights PerspectiveWeights(float b0, float b1, float b2, const ScreenVertex (&s)[3]) {
    const float q0 = b0 * s[0].invW, q1 = b1 * s[1].invW, q2 = b2 * s[2].invW;
    const float invQ = 1.0f / (q0 + q1 + q2);
    return {q0 * invQ, q1 * invQ, q2 * invQ};
}

inline float AlphaFromDepth(const Weights& w, const ClipVertex* const (&v)[3], float farClip) {
    const float viewZ = w.w0 * v[0]->viewZ + w.w1 * v[1]->viewZ + w.w2 * v[2]->viewZ;
    return farClip > 0 ? std::clamp(viewZ / farClip, 0.0f, 1.0f) : 0.0f;
}

template <typename Int, bool kFlat>
int Walk(const RasterTarget& target, const Triangle& t, const EdgePoint<Int> (&f)[3], const PassState& state, const Sampler& sampler,
                     float farClip) {
    const ScreenVertex (&s)[3] = t.s;
    const ClipVertex* const (&v)[3] = t.v;
    const int width = target.width;
    constexpr Int kStep = 256;
    const auto edge = [](const EdgePoint<Int>& a, const EdgePoint<Int>& b, Int px, Int py) {
        return (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
    };
    // Pixels exactly on an edge belong to the triangle on its left or top side only, so triangles
    // sharing an edge never both draw a pixel. For a counter-clockwise triangle (y up) those are
    // the edges running down, and the horizontal ones running left. A pixel is inside when every
    // edge value plus its bias is non-negative: the bias takes the zero of a right or bottom edge out.
    const auto bias = [](const EdgePoint<Int>& from, const EdgePoint<Int>& to) -> Int {
        const Int dx = to.x - from.x, dy = to.y - from.y;
        return dy < 0 || (dy == 0 && dx < 0) ? 0 : -1;
    };
    const Int bias0 = bias(f[1], f[2]), bias1 = bias(f[2], f[0]), bias2 = bias(f[0], f[1]);
    const float invArea = t.invArea;
    const float depthLevels = target.depthLevels, invDepthLevels = depthLevels > 0 ? 1.0f / depthLevels : 0.0f;
    const bool needTexture = sampler.HasTexels() && (state.textureTintsColor || state.alphaClip);
    const bool needWeights = needTexture || state.useVertexColor || state.alphaFromDepth;
    const Vector4 st = state.textureScaleOffset;

    // One colour for the whole triangle (at most the alpha varies, with depth): its channels are
    // rounded once, and an alpha clip on that colour decides for every pixel at once.
    Color flatColor = state.color;
    if constexpr (kFlat) {
        const float clipAlpha = state.textureTintsColor ? state.color.a : 1.0f;
        if (state.alphaClip && clipAlpha < *state.alphaClip) return 0;
        if (target.eightBit)
            flatColor = {Quantize(flatColor.r), Quantize(flatColor.g), Quantize(flatColor.b), Quantize(flatColor.a)};
    }

    // Edge values step by a constant per pixel along a row.
    const Int step0 = -(f[2].y - f[1].y) * kStep, step1 = -(f[0].y - f[2].y) * kStep, step2 = -(f[1].y - f[0].y) * kStep;
    const float weightStep0 = static_cast<float>(step0), weightStep1 = static_cast<float>(step1);
    const int minX = static_cast<int>(t.minX), maxX = static_cast<int>(t.maxX);
    int written = 0;

    for (int y = static_cast<int>(t.minY); y <= static_cast<int>(t.maxY); ++y) {
        const Int py = static_cast<Int>(y) * kStep + kStep / 2;
        const Int startX = static_cast<Int>(minX) * kStep + kStep / 2;
        Int e0 = edge(f[1], f[2], startX, py) + bias0;
        Int e1 = edge(f[2], f[0], startX, py) + bias1;
        Int e2 = edge(f[0], f[1], startX, py) + bias2;
        // The weights follow the exact values in floating point, converted once a row.
        float w0 = static_cast<float>(e0 - bias0), w1 = static_cast<float>(e1 - bias1);
        Color* const colorRow = target.color + static_cast<size_t>(y) * width;
        float* const depthRow = target.depth ? target.depth + static_cast<size_t>(y) * width : nullptr;
        bool entered = false;
        for (int x = minX; x <= maxX; ++x, e0 += step0, e1 += step1, e2 += step2, w0 += weightStep0, w1 += weightStep1) {
            if ((e0 | e1 | e2) < 0) {
                if (entered) break;  // a triangle's row is one run of pixels
                continue;
            }
            entered = true;
            const float b0 = w0 * invArea, b1 = w1 * invArea, b2 = 1.0f - b0 - b1;

            float depth = b0 * s[0].z + b1 * s[1].z + b2 * s[2].z;
            if (depthRow) {
                if (depthLevels > 0) depth = std::floor(depth * depthLevels + 0.5f) * invDepthLevels;
                if (depth > depthRow[x]) continue;
            }

            if constexpr (kFlat) {
                Color& out = colorRow[x];
                out = flatColor;
                if (state.alphaFromDepth) {
                    const float alpha = AlphaFromDepth(PerspectiveWeights(b0, b1, b2, s), v, farClip);
                    out.a = target.eightBit ? Quantize(alpha) : alpha;
                }
                if (depthRow && state.depthWrite) depthRow[x] = depth;
                ++written;
            } else {
                Color color = state.color;
                float clipAlpha = state.textureTintsColor ? color.a : 1.0f;
                if (needWeights) {
                    const auto [pw0, pw1, pw2] = PerspectiveWeights(b0, b1, b2, s);
                    if (state.useVertexColor) {
                        color.r *= pw0 * v[0]->color.r + pw1 * v[1]->color.r + pw2 * v[2]->color.r;
                        color.g *= pw0 * v[0]->color.g + pw1 * v[1]->color.g + pw2 * v[2]->color.g;
                        color.b *= pw0 * v[0]->color.b + pw1 * v[1]->color.b + pw2 * v[2]->color.b;
                        color.a *= pw0 * v[0]->color.a + pw1 * v[1]->color.a + pw2 * v[2]->color.a;
                        if (state.textureTintsColor) clipAlpha = color.a;
                    }
                    if (needTexture) {
                        const float u = (pw0 * v[0]->uv.x + pw1 * v[1]->uv.x + pw2 * v[2]->uv.x) * st.x + st.z;
                        const float tv = (pw0 * v[0]->uv.y + pw1 * v[1]->uv.y + pw2 * v[2]->uv.y) * st.y + st.w;
                        const Color texel = sampler.Sample(u, tv);
                        if (state.textureTintsColor) {
                            color = {color.r * texel.r, color.g * texel.g, color.b * texel.b, color.a * texel.a};
                            clipAlpha = color.a;
                        } else {
                            clipAlpha = texel.a;
                        }
                    }
                    if (state.alphaClip && clipAlpha < *state.alphaClip) continue;
                    if (state.alphaFromDepth) color.a = AlphaFromDepth({pw0, pw1, pw2}, v, farClip);
                } else if (state.alphaClip && clipAlpha < *state.alphaClip) {
                    continue;
                }

                Color& out = colorRow[x];
                if (state.blend == BlendMode::Alpha) {
                    const float a = color.a, keep = 1.0f - a;
                    color = {color.r * a + out.r * keep, color.g * a + out.g * keep, color.b * a + out.b * keep,
                             color.a * a + out.a * keep};
                }
                if (target.eightBit)
                    out = {Quantize(color.r), Quantize(color.g), Quantize(color.b), Quantize(color.a)};
                else
                    out = color;
                if (depthRow && state.depthWrite) depthRow[x] = depth;
                ++written;
            }
        }
    }
    return written;
}

// Whether every pixel of a triangle in `state` has one colour, but for an alpha from depth.
bool FlatColored(const PassState& state, const Sampler& sampler) {
    const bool needTexture = sampler.HasTexels() && (state.textureTintsColor || state.alphaClip);
    return !needTexture && !state.useVertexColor && state.blend == BlendMode::Opaque;
}

template <typename Int>
int Walk(const RasterTarget& target, const Triangle& t, const EdgePoint<Int> (&f)[3], const PassState& state,
         const Sampler& sampler, float farClip) {
    return FlatColored(state, sampler) ? Walk<Int, true>(target, t, f, state, sampler, farClip)
                                       : Walk<Int, false>(target, t, f, state, sampler, farClip);
}

}  // namespace

int Rasterizer::Fill(const ClipVertex& va, const ClipVertex& vb, const ClipVertex& vc, const PassState& state,
                     const Sampler& sampler, float farClip) {
    if (va.clip.w <= 0 || vb.clip.w <= 0 || vc.clip.w <= 0) return 0;
    const int width = target_.width, height = target_.height;
    Triangle t;
    t.s[0] = ToScreen(va, width, height);
    t.s[1] = ToScreen(vb, width, height);
    t.s[2] = ToScreen(vc, width, height);
    for (const auto& vertex : t.s)
        if (!std::isfinite(vertex.x) || !std::isfinite(vertex.y)) return 0;
    const ScreenVertex (&s)[3] = t.s;

    // The pixel box, clipped to the target and to the rows drawn; most triangles of a band's
    // neighbours end here.
    t.minX = std::max(0.0f, std::floor(std::min({s[0].x, s[1].x, s[2].x})));
    t.maxX = std::min(static_cast<float>(width - 1), std::ceil(std::max({s[0].x, s[1].x, s[2].x})));
    t.minY = std::max(static_cast<float>(std::max(0, target_.rowBegin)), std::floor(std::min({s[0].y, s[1].y, s[2].y})));
    t.maxY = std::min(static_cast<float>(std::min(height, target_.rowEnd) - 1),
                      std::ceil(std::max({s[0].y, s[1].y, s[2].y})));
    if (t.minX > t.maxX || t.minY > t.maxY) return 0;

    FixedPoint f[3] = {Snap(s[0]), Snap(s[1]), Snap(s[2])};
    t.v[0] = &va;
    t.v[1] = &vb;
    t.v[2] = &vc;
    Wide area = Edge(f[0], f[1], f[2].x, f[2].y);
    if (area == 0) return 0;
    // Front faces run clockwise on the screen (negative area with y up).
    const bool front = area < 0;
    if ((state.cull == CullMode::Back && !front) || (state.cull == CullMode::Front && front)) return 0;
    if (area < 0) {
        std::swap(t.s[1], t.s[2]);
        std::swap(f[1], f[2]);
        std::swap(t.v[1], t.v[2]);
        area = -area;
    }
    t.invArea = 1.0f / static_cast<float>(area);
    if (!target_.wideEdges && Narrow(f, width, height)) {
        const EdgePoint<std::int64_t> n[3] = {{static_cast<std::int64_t>(f[0].x), static_cast<std::int64_t>(f[0].y)},
                                              {static_cast<std::int64_t>(f[1].x), static_cast<std::int64_t>(f[1].y)},
                                              {static_cast<std::int64_t>(f[2].x), static_cast<std::int64_t>(f[2].y)}};
        return Walk(target_, t, n, state, sampler, farClip);
    }
    const EdgePoint<Wide> w[3] = {{f[0].x, f[0].y}, {f[1].x, f[1].y}, {f[2].x, f[2].y}};
    return Walk(target_, t, w, state, sampler, farClip);
}

}  // namespace korvan::render::detail
