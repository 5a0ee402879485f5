/*
 * Implements render targets as arrays in main memory: a Color per pixel and, if depth bits were
 * asked for, a float depth per pixel, both stored row after row. File-level variables hold the
 * active target, the screen's buffer and a pool of temporary textures. A temporary goes from
 * GetTemporary to ReleaseTemporary and may then be handed out again, until ClearTemporaryPool
 * drops the idle ones. Pixel reads, clears and part-wise reads first check that the texture is
 * alive.
 */
#include "platform/render/RenderTexture.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "platform/engine/Screen.h"
#include "platform/render/detail/BandWorkers.h"

namespace korvan::render {
namespace {

// An owning pointer, so the active target stays alive until another, or null, is set.
std::shared_ptr<RenderTexture> activeTarget;
std::shared_ptr<RenderTexture> screenBuffer;

struct TemporaryEntry {
    std::shared_ptr<RenderTexture> texture;
    bool inUse = false;
};
std::vector<TemporaryEntry> temporaries;

// Returns its argument so that the constructor can check it within the initialiser list.
int CheckedDepth(int bits) {
    if (bits != 0 && bits != 16 && bits != 24 && bits != 32)
        throw std::invalid_argument(fmt::format("a depth buffer of {} bits is not one of 0, 16, 24 and 32", bits));
    return bits;
}

}  // namespace

// The bit count decides only whether depth exists: 16, 24 and 32 all give the same float buffer.
// Depth starts at 1, the value that clearing also writes. Widening before the multiplication keeps
// large sizes from overflowing int.
RenderTexture::RenderTexture(int width, int height, int depthBits, RenderTextureFormat format,
                             RenderTextureReadWrite readWrite)
    : Texture(width, height), depthBits_(CheckedDepth(depthBits)), format_(format), readWrite_(readWrite),
      color_(static_cast<size_t>(width) * height, Color::Clear()),
      depth_(depthBits ? static_cast<size_t>(width) * height : 0, 1.0f) {}

std::shared_ptr<RenderTexture> RenderTexture::Active() { return activeTarget; }

void RenderTexture::SetActive(std::shared_ptr<RenderTexture> texture) { activeTarget = std::move(texture); }

std::shared_ptr<RenderTexture> RenderTexture::ScreenBuffer() {
    // At least one pixel each way, so a screen size of zero still gives a usable buffer.
    const int width = std::max(1, engine::Screen::Width());
    const int height = std::max(1, engine::Screen::Height());
    // A size change makes a new texture and leaves the old one to whoever still holds it. Callers
    // should ask again instead of keeping the pointer.
    if (!screenBuffer || screenBuffer->IsDestroyed() || screenBuffer->Width() != width ||
        screenBuffer->Height() != height) {
        screenBuffer = std::make_shared<RenderTexture>(width, height, 24);
        screenBuffer->SetName("Screen");
    }
    return screenBuffer;
}

std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(int width, int height, int depthBits,
                                                           RenderTextureFormat format) {
    for (auto& entry : temporaries) {
        const auto& t = *entry.texture;
        // Only an exact match is reused: an idle 256x256 texture does not serve a 128x128 request.
        // A reused texture still has its earlier pixels and depth, so clear it unless everything
        // is overwritten.
        if (!entry.inUse && !t.IsDestroyed() && t.Width() == width && t.Height() == height &&
            t.depthBits_ == depthBits && t.format_ == format) {
            entry.inUse = true;
            return entry.texture;
        }
    }
    auto texture = std::make_shared<RenderTexture>(width, height, depthBits, format);
    temporaries.push_back({texture, true});
    return texture;
}

// The pool keeps the texture, and the next matching GetTemporary may return it, so the caller must
// stop using it. Null or a texture from elsewhere matches no entry and is ignored.
void RenderTexture::ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture) {
    for (auto& entry : temporaries)
        if (entry.texture == texture) entry.inUse = false;
}

void RenderTexture::ClearTemporaryPool() {
    std::erase_if(temporaries, [](TemporaryEntry& entry) {
        if (entry.inUse) return false;
        // Destroyed explicitly, because removing the entry would not end a texture that someone
        // else still points to.
        entry.texture->Destroy();
        return true;
    });
}

void RenderTexture::CheckInside(int x, int y) const {
    CheckAlive();
    if (x < 0 || y < 0 || x >= Width() || y >= Height())
        throw std::out_of_range(
            fmt::format("pixel ({}, {}) is outside the {}x{} render texture", x, y, Width(), Height()));
}

Color RenderTexture::GetPixel(int x, int y) const {
    CheckInside(x, y);
    // In a texture 4 pixels wide, pixel (1, 2) is element 2 * 4 + 1 = 9.
    return color_[static_cast<size_t>(y) * Width() + x];
}

float RenderTexture::GetDepth(int x, int y) const {
    CheckInside(x, y);
    if (depth_.empty()) throw std::logic_error(fmt::format("the render texture '{}' has no depth buffer", Name()));
    return depth_[static_cast<size_t>(y) * Width() + x];
}

void RenderTexture::Clear(bool clearColor, bool clearDepth, const Color& color) {
    ClearRows(0, Height(), clearColor, clearDepth, color);
}

void RenderTexture::ClearRows(int rowBegin, int rowEnd, bool clearColor, bool clearDepth, const Color& color) {
    CheckAlive();
    rowBegin = std::clamp(rowBegin, 0, Height());
    // The lower limit is rowBegin, so a reversed range becomes empty. With height 10, rows -2 to 4
    // clear 0 to 3, and rows 8 to 3 clear nothing.
    rowEnd = std::clamp(rowEnd, rowBegin, Height());
    const size_t begin = static_cast<size_t>(rowBegin) * Width(), end = static_cast<size_t>(rowEnd) * Width();
    if (clearColor) {
        Color stored = color;
        // Converted once before the fill, so that the pixels hold the colour as Color32 can carry
        // it. Other formats store it as given.
        if (format_ == RenderTextureFormat::ARGB32) stored = ToColor(ToColor32(color));
        std::fill(color_.begin() + begin, color_.begin() + end, stored);
    }
    if (clearDepth && !depth_.empty()) std::fill(depth_.begin() + begin, depth_.begin() + end, 1.0f);
}

detail::TexelView RenderTexture::Texels() const {
    // Yields an empty view where the other readers would fail. A filled view points into the pixel
    // array and must not outlive it.
    if (IsDestroyed()) return {};
    return {Width(), Height(), nullptr, color_.data()};
}

void RenderTexture::ReadInParts(int parts,
                                const std::function<void(int part, std::span<const Color> pixels)>& read) const {
    CheckAlive();
    parts = std::clamp(parts, 1, std::max(1, Height()));
    // Rounded up so that the parts cover every row. Height 10 in 4 parts gives 3 rows each and 1
    // for the last.
    const int rows = (Height() + parts - 1) / parts;
    const std::span<const Color> all(color_);
    detail::BandWorkers::Shared().Run(parts, [&](int part) {
        // Both ends are limited to the array because rounding up can run past it. Height 5 in 4
        // parts uses 2 rows each, so the fourth part is empty and the callback must accept an
        // empty span.
        const size_t begin = std::min<size_t>(all.size(), static_cast<size_t>(part) * rows * Width());
        const size_t end = std::min<size_t>(all.size(), static_cast<size_t>(part + 1) * rows * Width());
        read(part, all.subspan(begin, end - begin));
    });
}

void RenderTexture::FreePixels() {
    // Swapping with a temporary releases the memory; clear() would keep the capacity.
    std::vector<Color>().swap(color_);
    std::vector<float>().swap(depth_);
}

}  // namespace korvan::render
