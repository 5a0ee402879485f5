#pragma once
// The 2D drawing path: the screen framebuffer and the UI draw items painted into it.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace korvan::render {

class Texture2D;

// Stencil comparisons by their material numbers ("_StencilComp": 6 is not equal).
enum class StencilCompare { Disabled = 0, Never = 1, Less = 2, Equal = 3, LessEqual = 4, Greater = 5, NotEqual = 6,
                            GreaterEqual = 7, Always = 8 };

// Positions in screen pixels (origin bottom left, y up); uv 0..1 with v up.
struct UiVertex {
    Vector2 position{0.0f};
    Color32 color{255, 255, 255, 255};
    Vector2 uv{0.0f};
};

// Triangles of one texture, clip rectangle and stencil state, blended over what is there (8-bit
// sRGB, straight alpha). `coverage` (a glyph atlas page, `coverageSize` square) multiplies the
// vertex colour's alpha; else `texture` (bilinear, clamped) multiplies the colour; else the
// colour alone. When `quads` is set, every four vertices are one axis-aligned quad in the order
// bottom left, top left, top right, bottom right, drawn by spans without indices.
struct UiDrawItem {
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;  // triangles, three per triangle
    bool quads = false;
    const Texture2D* texture = nullptr;
    const uint8_t* coverage = nullptr;
    int coverageSize = 0;
    bool clipped = false;
    Rect clip;  // pixels; only with `clipped`
    StencilCompare stencilCompare = StencilCompare::Always;
    uint8_t stencilRef = 0;
    bool writeStencil = false;  // sets the stencil to `stencilWriteValue` where it passes and draws
    uint8_t stencilWriteValue = 0;
    bool writeColor = true;
};

// The RGBA8 picture of the screen, with an 8-bit stencil. Rows are kept from the bottom (screen
// coordinates); PNG files get them from the top. Main-thread only.
class ScreenFramebuffer {
public:
    ScreenFramebuffer(int width = 0, int height = 0);

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Keeps the pixels when the size is unchanged.
    void Resize(int width, int height);
    void Clear(Color32 color);
    void ClearStencil();

    Color32 Pixel(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    Color32* Row(int y) { return &pixels_[static_cast<size_t>(y) * width_]; }
    uint8_t* StencilRow(int y) {
        stencilUsed_ = true;
        return &stencil_[static_cast<size_t>(y) * width_];
    }
    const std::vector<Color32>& Pixels() const { return pixels_; }

    std::vector<uint8_t> EncodeToPNG() const;
    // False when the file cannot be written.
    bool SavePNG(const std::string& path) const;

private:
    int width_ = 0, height_ = 0;
    std::vector<Color32> pixels_;
    std::vector<uint8_t> stencil_;
    bool stencilUsed_ = false;  // cleared only after something read or wrote it
};

void Draw(ScreenFramebuffer& target, const UiDrawItem& item);

// Straight-alpha "over" in 8-bit sRGB; `alpha` is the source's effective alpha 0..255.
inline void BlendOver(Color32& dst, Color32 src, uint32_t alpha) {
    if (alpha == 0) return;
    if (alpha >= 255) {
        dst = Color32{src.r, src.g, src.b, 255};
        return;
    }
    const uint32_t inv = 255 - alpha;
    if (dst.a == 255) {
        dst.r = static_cast<uint8_t>((src.r * alpha + dst.r * inv + 127) / 255);
        dst.g = static_cast<uint8_t>((src.g * alpha + dst.g * inv + 127) / 255);
        dst.b = static_cast<uint8_t>((src.b * alpha + dst.b * inv + 127) / 255);
        return;
    }
    const uint32_t outA = alpha * 255 + dst.a * inv;  // x 255
    if (outA == 0) return;
    // Colours weighted by their alphas, then divided back to straight alpha.
    const uint32_t dw = dst.a * inv;
    dst.r = static_cast<uint8_t>((src.r * alpha * 255 + dst.r * dw + outA / 2) / outA);
    dst.g = static_cast<uint8_t>((src.g * alpha * 255 + dst.g * dw + outA / 2) / outA);
    dst.b = static_cast<uint8_t>((src.b * alpha * 255 + dst.b * dw + outA / 2) / outA);
    dst.a = static_cast<uint8_t>((outA + 127) / 255);
}

}  // namespace korvan::render
