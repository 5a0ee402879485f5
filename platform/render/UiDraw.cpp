/*
 * Rasterises UI items on the CPU into the screen framebuffer. Draw goes through an item's quads or
 * indexed triangles; for each shape, Cover finds the pixels to visit, and their colours are then
 * blended, directly on the quad shortcuts or through Put, which also handles the stencil. Items
 * blend over what earlier ones left, and stencil values stay until ClearStencil or a change of
 * size, so a masking item must be drawn before those that test its mark. PNG output goes through a
 * temporary Texture2D.
 */
#include "platform/render/UiDraw.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

#include "platform/render/Texture.h"

namespace korvan::render {
namespace {

// The reference is the left operand: Less with ref 1 passes where the buffer holds 2 or more.
bool StencilPasses(StencilCompare compare, uint8_t ref, uint8_t value) {
    switch (compare) {
        case StencilCompare::Disabled:
        case StencilCompare::Always: return true;
        case StencilCompare::Never: return false;
        case StencilCompare::Less: return ref < value;
        case StencilCompare::Equal: return ref == value;
        case StencilCompare::LessEqual: return ref <= value;
        case StencilCompare::Greater: return ref > value;
        case StencilCompare::NotEqual: return ref != value;
        case StencilCompare::GreaterEqual: return ref >= value;
    }
    return true;
}

// An item that passes everywhere but writes still needs the stencil. For the others, leaving the
// buffer alone keeps the shortcuts in DrawQuad open and ClearStencil cheap.
bool UsesStencil(const UiDrawItem& item) {
    return item.writeStencil ||
           (item.stencilCompare != StencilCompare::Always && item.stencilCompare != StencilCompare::Disabled);
}

// The pixel box [x0, x1) x [y0, y1) whose centres lie in the area, cut to the target and clip.
struct PixelBox {
    int x0, y0, x1, y1;
    bool Empty() const { return x0 >= x1 || y0 >= y1; }
};

PixelBox Cover(float minX, float minY, float maxX, float maxY, const ScreenFramebuffer& target, const UiDrawItem& item) {
    if (item.clipped) {
        minX = std::max(minX, item.clip.x);
        minY = std::max(minY, item.clip.y);
        maxX = std::min(maxX, item.clip.XMax());
        maxY = std::min(maxY, item.clip.YMax());
    }
    // Pixel n has its centre at n + 0.5, so ceil(edge - 0.5) is the first pixel whose centre is at
    // or past the edge. From 2.5 to 5.5 this gives columns 2, 3 and 4, and a box that starts at
    // 5.5 begins at column 5.
    PixelBox box{static_cast<int>(std::ceil(minX - 0.5f)), static_cast<int>(std::ceil(minY - 0.5f)),
                 static_cast<int>(std::ceil(maxX - 0.5f)), static_cast<int>(std::ceil(maxY - 0.5f))};
    box.x0 = std::max(box.x0, 0);
    box.y0 = std::max(box.y0, 0);
    box.x1 = std::min(box.x1, target.Width());
    box.y1 = std::min(box.y1, target.Height());
    return box;
}

// Adding 127 rounds the division to nearest: 128 * 128 gives 16511 / 255 = 64, and a factor of 255
// leaves the other unchanged.
Color32 Modulate(Color32 a, Color32 b) {
    return Color32{static_cast<uint8_t>((a.r * b.r + 127) / 255), static_cast<uint8_t>((a.g * b.g + 127) / 255),
                   static_cast<uint8_t>((a.b * b.b + 127) / 255), static_cast<uint8_t>((a.a * b.a + 127) / 255)};
}

// The colour a pixel gets before blending, from vertex colour and uv.
struct Shader {
    const UiDrawItem& item;
    Color32 Shade(Color32 color, float u, float v) const {
        if (item.coverage) {
            const int size = item.coverageSize;
            // u = 1 would give column `size`, one past the end, hence the clamp.
            const int x = std::clamp(static_cast<int>(u * size), 0, size - 1);
            const int y = std::clamp(static_cast<int>((1.0f - v) * size), 0, size - 1);  // atlas rows from the top
            const uint8_t c = item.coverage[static_cast<size_t>(y) * size + x];
            color.a = static_cast<uint8_t>((color.a * c + 127) / 255);
            return color;
        }
        if (item.texture) return Modulate(color, ToColor32(item.texture->GetPixelBilinear(u, v)));
        return color;
    }
};

// Writes one shaded pixel through the stencil state.
inline void Put(ScreenFramebuffer& target, const UiDrawItem& item, int x, int y, Color32 src, bool stencil) {
    if (stencil) {
        uint8_t& s = target.StencilRow(y)[x];
        if (!StencilPasses(item.stencilCompare, item.stencilRef, s)) return;
        // Independent of writeColor, so an item can leave a mask without being seen. Pixels with
        // alpha 0 stay unmarked, which lets a glyph or cut-out texture shape the mask.
        if (item.writeStencil && src.a > 0) s = item.stencilWriteValue;
    }
    if (item.writeColor) BlendOver(target.Row(y)[x], src, src.a);
}

// Reads only the bottom left and top right corners and uses the bottom left's colour for the whole
// quad. Rotated shapes and colour gradients have to come as indexed triangles.
void DrawQuad(ScreenFramebuffer& target, const UiDrawItem& item, const UiVertex* v, bool stencil) {
    const UiVertex& bl = v[0];
    const UiVertex& tr = v[2];
    const float minX = std::min(bl.position.x, tr.position.x), maxX = std::max(bl.position.x, tr.position.x);
    const float minY = std::min(bl.position.y, tr.position.y), maxY = std::max(bl.position.y, tr.position.y);
    const PixelBox box = Cover(minX, minY, maxX, maxY, target, item);
    if (box.Empty()) return;
    const Color32 color = bl.color;
    // With a stencil each pixel has to be tested, and without colour writes nothing may be
    // blended, so both cases take the general loop at the end.
    if (!item.texture && !item.coverage && !stencil && item.writeColor) {
        // The span path: one colour over a rectangle.
        if (color.a == 0) return;
        for (int y = box.y0; y < box.y1; ++y) {
            Color32* row = target.Row(y);
            for (int x = box.x0; x < box.x1; ++x) BlendOver(row[x], color, color.a);
        }
        return;
    }
    // The sign is kept for mirrored quads: from x = 10 to 4, w is -6 and the centre 9.5 lies at
    // -0.5 / -6, about 0.08 of the way.
    const float w = bl.position.x == tr.position.x ? 1.0f : tr.position.x - bl.position.x;
    const float h = bl.position.y == tr.position.y ? 1.0f : tr.position.y - bl.position.y;
    if (item.coverage && !stencil && item.writeColor) {
        // Glyphs: atlas coverage times the colour's alpha, sampled at pixel centres.
        const int size = item.coverageSize;
        // The uv change per pixel: 0.2 to 0.3 over 10 pixels is 0.01, so a centre half a pixel in
        // samples 0.205.
        const float du = (tr.uv.x - bl.uv.x) / w, dv = (tr.uv.y - bl.uv.y) / h;
        for (int y = box.y0; y < box.y1; ++y) {
            const float vv = bl.uv.y + (y + 0.5f - bl.position.y) * dv;
            // v is constant along a row of an axis-aligned quad, so the atlas row is looked up
            // once.
            const int ty = std::clamp(static_cast<int>((1.0f - vv) * size), 0, size - 1);
            const uint8_t* coverage = item.coverage + static_cast<size_t>(ty) * size;
            Color32* row = target.Row(y);
            for (int x = box.x0; x < box.x1; ++x) {
                const int tx = std::clamp(static_cast<int>((bl.uv.x + (x + 0.5f - bl.position.x) * du) * size), 0, size - 1);
                BlendOver(row[x], color, (color.a * coverage[tx] + 127) / 255);
            }
        }
        return;
    }
    const Shader shader{item};
    for (int y = box.y0; y < box.y1; ++y) {
        const float fy = (y + 0.5f - bl.position.y) / h;
        const float vv = bl.uv.y + (tr.uv.y - bl.uv.y) * fy;
        for (int x = box.x0; x < box.x1; ++x) {
            const float fx = (x + 0.5f - bl.position.x) / w;
            const float uu = bl.uv.x + (tr.uv.x - bl.uv.x) * fx;
            Put(target, item, x, y, shader.Shade(color, uu, vv), stencil);
        }
    }
}

void DrawTriangle(ScreenFramebuffer& target, const UiDrawItem& item, const UiVertex& a, const UiVertex& b0,
                  const UiVertex& c0, bool stencil) {
    // Twice the signed area, positive when a, b0, c0 run counter-clockwise. Near zero there is no
    // usable inside, and the weights below divide by it.
    float area = (b0.position.x - a.position.x) * (c0.position.y - a.position.y) -
                 (b0.position.y - a.position.y) * (c0.position.x - a.position.x);
    if (std::abs(area) < 1e-12f) return;
    // Counter-clockwise from here on.
    const UiVertex& b = area > 0 ? b0 : c0;
    // Whole vertices trade places, so colours and uv stay with their positions.
    const UiVertex& c = area > 0 ? c0 : b0;
    area = std::abs(area);
    const PixelBox box =
        Cover(std::min({a.position.x, b.position.x, c.position.x}), std::min({a.position.y, b.position.y, c.position.y}),
              std::max({a.position.x, b.position.x, c.position.x}), std::max({a.position.y, b.position.y, c.position.y}),
              target, item);
    if (box.Empty()) return;
    const Shader shader{item};
    auto edge = [](const Vector2& p, const Vector2& q, float x, float y) {
        return (q.x - p.x) * (y - p.y) - (q.y - p.y) * (x - p.x);
    };
    // A pixel centre on an edge belongs to the triangle only on its left or top edges, so
    // triangles sharing an edge draw it once.
    auto owns = [](const Vector2& p, const Vector2& q) {
        const Vector2 d = q - p;
        return d.y < 0 || (d.y == 0 && d.x < 0);
    };
    const bool ownA = owns(b.position, c.position), ownB = owns(c.position, a.position), ownC = owns(a.position, b.position);
    for (int y = box.y0; y < box.y1; ++y) {
        const float py = y + 0.5f;
        for (int x = box.x0; x < box.x1; ++x) {
            const float px = x + 0.5f;
            // Inside, all three are zero or more. Each is twice the area of the part opposite a, b
            // or c, so dividing by area gives weights that add up to 1, apart from rounding.
            const float e0 = edge(b.position, c.position, px, py);
            const float e1 = edge(c.position, a.position, px, py);
            const float e2 = edge(a.position, b.position, px, py);
            if (e0 < 0 || e1 < 0 || e2 < 0) continue;
            if ((e0 == 0 && !ownA) || (e1 == 0 && !ownB) || (e2 == 0 && !ownC)) continue;
            const float w0 = e0 / area, w1 = e1 / area, w2 = e2 / area;
            // The cast drops the fraction, so 0.5 is added to round: 63.7 becomes 64.
            Color32 color{
                static_cast<uint8_t>(a.color.r * w0 + b.color.r * w1 + c.color.r * w2 + 0.5f),
                static_cast<uint8_t>(a.color.g * w0 + b.color.g * w1 + c.color.g * w2 + 0.5f),
                static_cast<uint8_t>(a.color.b * w0 + b.color.b * w1 + c.color.b * w2 + 0.5f),
                static_cast<uint8_t>(a.color.a * w0 + b.color.a * w1 + c.color.a * w2 + 0.5f)};
            const float u = a.uv.x * w0 + b.uv.x * w1 + c.uv.x * w2;
            const float v = a.uv.y * w0 + b.uv.y * w1 + c.uv.y * w2;
            Put(target, item, x, y, shader.Shade(color, u, v), stencil);
        }
    }
}

}  // namespace

ScreenFramebuffer::ScreenFramebuffer(int width, int height) { Resize(width, height); }

void ScreenFramebuffer::Resize(int width, int height) {
    // Negative sizes become 0. A change of size drops the old picture for opaque black and a zero
    // stencil, and invalidates pointers from Row and StencilRow.
    width = std::max(0, width);
    height = std::max(0, height);
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<size_t>(width) * height, Color32{0, 0, 0, 255});
    stencil_.assign(static_cast<size_t>(width) * height, 0);
}

void ScreenFramebuffer::Clear(Color32 color) {
    // With a height of 0 there is no first row even if width_ is positive, and the fill would run
    // past the end.
    if (pixels_.empty()) return;
    // The first row by value, the others copied from it.
    std::fill(pixels_.begin(), pixels_.begin() + width_, color);
    for (int y = 1; y < height_; ++y)
        std::copy(pixels_.begin(), pixels_.begin() + width_, pixels_.begin() + static_cast<std::ptrdiff_t>(y) * width_);
}
void ScreenFramebuffer::ClearStencil() {
    // StencilRow sets the flag, and a new or resized stencil is already zero, so frames without
    // stencil items skip the fill.
    if (!stencilUsed_) return;
    std::fill(stencil_.begin(), stencil_.end(), uint8_t{0});
    stencilUsed_ = false;
}

std::vector<uint8_t> ScreenFramebuffer::EncodeToPNG() const {
    // A texture side must be at least 1, so an empty screen gives one transparent pixel. More than
    // Texture2D::kMaxSize a side throws std::invalid_argument.
    Texture2D picture(std::max(1, width_), std::max(1, height_));
    if (width_ > 0 && height_ > 0) picture.SetPixels32(pixels_);
    return picture.EncodeToPNG();
}

bool ScreenFramebuffer::SavePNG(const std::string& path) const {
    // Encoded before the file is opened and truncated, so a throw here leaves an existing file as
    // it was.
    const auto bytes = EncodeToPNG();
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

void Draw(ScreenFramebuffer& target, const UiDrawItem& item) {
    if (target.Width() == 0 || target.Height() == 0) return;
    if (item.clipped && (item.clip.width <= 0 || item.clip.height <= 0)) return;
    const bool stencil = UsesStencil(item);
    const auto& v = item.vertices;
    if (item.quads) {
        // Leftover vertices are ignored: 10 make two quads.
        for (size_t i = 0; i + 3 < v.size(); i += 4) DrawQuad(target, item, &v[i], stencil);
        return;
    }
    for (size_t i = 0; i + 2 < item.indices.size(); i += 3) {
        const uint32_t a = item.indices[i], b = item.indices[i + 1], c = item.indices[i + 2];
        // A bad index drops only its own triangle.
        if (a >= v.size() || b >= v.size() || c >= v.size()) continue;
        DrawTriangle(target, item, v[a], v[b], v[c], stencil);
    }
}

}  // namespace korvan::render
