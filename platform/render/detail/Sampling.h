/*
 * Sample turns u, v into texel coordinates, then reads one texel for point filtering or blends
 * four for bilinear. Its reads go through Texel, which wraps both indices, so coordinates may lie
 * outside 0..1. Only Sample handles an empty sampler; a direct caller of Texel must check
 * HasTexels first.
 */
#pragma once
// Texture sampling shared by the rasteriser and Texture2D: wrap modes, point and bilinear filters.

#include <cmath>

#include "platform/render/Texture.h"

namespace korvan::render::detail {

class Sampler {
public:
    Sampler() = default;
    Sampler(const TexelView& texels, TextureWrapMode wrap, FilterMode filter)
        : texels_(texels), wrap_(wrap), point_(filter == FilterMode::Point) {}

    // Whether there is anything to sample; an empty sampler samples white.
    bool HasTexels() const { return texels_.bytes || texels_.floats; }

    Color Texel(int x, int y) const {
        // Rows are stored one after another; widening before the multiplication keeps a large
        // index from overflowing int.
        const size_t index = static_cast<size_t>(Wrap(y, texels_.height)) * texels_.width + Wrap(x, texels_.width);
        if (texels_.floats) return texels_.floats[index];
        const Color32 c = texels_.bytes[index];
        constexpr float k = 1.0f / 255.0f;
        return {c.r * k, c.g * k, c.b * k, c.a * k};
    }

    // u, v in 0..1 across the texture; texel centres sit at (i + 0.5) / size.
    Color Sample(float u, float v) const {
        if (!HasTexels()) return Color::White();
        const float x = u * texels_.width;
        const float y = v * texels_.height;
        if (point_) return Texel(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)));
        // The half-texel shift puts centres on whole numbers: u = 0.5 on width 4 gives fx = 1.5,
        // an even blend of texels 1 and 2.
        const float fx = x - 0.5f, fy = y - 0.5f;
        // Floor, not a cast: fx = -0.5 must give texel -1 and weight 0.5, not texel 0 and a
        // negative weight.
        const float x0f = std::floor(fx), y0f = std::floor(fy);
        const float tx = fx - x0f, ty = fy - y0f;
        const int x0 = static_cast<int>(x0f), y0 = static_cast<int>(y0f);
        const Color a = Texel(x0, y0), b = Texel(x0 + 1, y0), c = Texel(x0, y0 + 1), d = Texel(x0 + 1, y0 + 1);
        auto mix = [&](float p, float q, float r, float s) {
            return (p * (1 - tx) + q * tx) * (1 - ty) + (r * (1 - tx) + s * tx) * ty;
        };
        return {mix(a.r, b.r, c.r, d.r), mix(a.g, b.g, c.g, d.g), mix(a.b, b.b, c.b, d.b), mix(a.a, b.a, c.a, d.a)};
    }

private:
    int Wrap(int i, int size) const {
        switch (wrap_) {
            case TextureWrapMode::Clamp:
                return i < 0 ? 0 : (i >= size ? size - 1 : i);
            case TextureWrapMode::Mirror: {
                const int period = 2 * size;
                // With size 4, index 4 reads 3, and -1 becomes 7 and reads 0, so edge texels
                // repeat.
                int m = i % period;
                if (m < 0) m += period;
                return m < size ? m : period - 1 - m;
            }
            case TextureWrapMode::Repeat:
            default: {
                int m = i % size;
                return m < 0 ? m + size : m;
            }
        }
    }

    TexelView texels_;
    TextureWrapMode wrap_ = TextureWrapMode::Repeat;
    bool point_ = false;
};

}  // namespace korvan::render::detail
