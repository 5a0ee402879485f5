#pragma once
// RenderTexture: a colour and depth buffer that cameras draw into.

#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "platform/render/Texture.h"

namespace korvan::render {

enum class RenderTextureFormat {
    ARGB32,     // 8 bits a channel: every written colour is rounded to the nearest 1/255
    ARGBFloat,  // a float a channel
};
enum class RenderTextureReadWrite { Default, Linear, sRGB };

// Main-thread only. The depth buffer holds 0 (none), 16, 24 or 32 bits; depths are kept at that
// precision. Colours are stored as written: no colour-space conversion happens here, the
// read-write mode is recorded for callers.
class RenderTexture final : public Texture {
public:
    // Sizes as for Texture2D; another depth fails with std::invalid_argument.
    RenderTexture(int width, int height, int depthBits, RenderTextureFormat format = RenderTextureFormat::ARGB32,
                  RenderTextureReadWrite readWrite = RenderTextureReadWrite::Default);

    int DepthBits() const { return depthBits_; }
    RenderTextureFormat Format() const { return format_; }
    RenderTextureReadWrite ReadWrite() const { return readWrite_; }

    // The target that ReadPixels reads when it is given none; none means the screen.
    static std::shared_ptr<RenderTexture> Active();
    static void SetActive(std::shared_ptr<RenderTexture> texture);
    // The software framebuffer of the screen: cameras without a target draw here. It follows the
    // screen's size (a new buffer after a change) and has a 24-bit depth buffer.
    static std::shared_ptr<RenderTexture> ScreenBuffer();

    // A texture from the pool of temporaries: a released one of the same size, depth and format
    // when there is one, else a new one. Its content is left as it was.
    static std::shared_ptr<RenderTexture> GetTemporary(int width, int height, int depthBits = 0,
                                                       RenderTextureFormat format = RenderTextureFormat::ARGB32);
    // Gives a temporary back to the pool; a texture not from the pool, or released twice, is ignored.
    static void ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture);
    // Destroys the released temporaries.
    static void ClearTemporaryPool();

    // Outside the buffer fails with std::out_of_range.
    Color GetPixel(int x, int y) const;
    // View depth mapped to 0 (near) .. 1 (far); 1 where nothing was drawn. Needs a depth buffer.
    float GetDepth(int x, int y) const;

    detail::TexelView Texels() const override;

    // Reads the colours in `parts` runs of whole rows side by side, for readers that fold a large
    // image: read(part, pixels) is called once for each part, in no set order, on the renderer's
    // band threads and this one; the parts together are the buffer in order. Returns when all
    // calls have returned. A destroyed texture fails with engine::MissingReferenceError.
    void ReadInParts(int parts, const std::function<void(int part, std::span<const Color> pixels)>& read) const;

    // For the rasteriser: the buffers, depth empty without a depth buffer.
    std::vector<Color>& ColorBuffer() { return color_; }
    std::vector<float>& DepthBuffer() { return depth_; }
    void Clear(bool clearColor, bool clearDepth, const Color& color);
    // Clear on the rows [rowBegin, rowEnd) only; bands of rows can be cleared side by side.
    void ClearRows(int rowBegin, int rowEnd, bool clearColor, bool clearDepth, const Color& color);

private:
    void FreePixels() override;
    void CheckInside(int x, int y) const;

    int depthBits_;
    RenderTextureFormat format_;
    RenderTextureReadWrite readWrite_;
    std::vector<Color> color_;
    std::vector<float> depth_;
};

}  // namespace korvan::render
