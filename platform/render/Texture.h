#pragma once
// Textures: the common base, and Texture2D, an RGBA image that materials sample and code reads
// and writes.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Math.h"

namespace korvan::render {

class RenderTexture;

enum class FilterMode { Point, Bilinear, Trilinear };
enum class TextureWrapMode { Repeat, Clamp, Mirror };

namespace detail {
// The texels a sampler reads: one of the two pointers is set. Rows run bottom to top.
struct TexelView {
    int width = 0;
    int height = 0;
    const Color32* bytes = nullptr;
    const Color* floats = nullptr;
};
}  // namespace detail

// Base of every texture. Textures are shared (std::shared_ptr) and main-thread only. Destroy()
// frees the pixels at once; a destroyed texture keeps its size, samples as absent and refuses
// pixel access with engine::MissingReferenceError. Pixel rows are stored bottom row first, so
// (0, 0) is the lower left corner, as in screen coordinates.
class Texture {
public:
    virtual ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Unique within the process run, never reused.
    int GetInstanceID() const { return instanceId_; }
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int Width() const { return width_; }
    int Height() const { return height_; }
    FilterMode GetFilterMode() const { return filterMode_; }
    void SetFilterMode(FilterMode mode) { filterMode_ = mode; }
    TextureWrapMode GetWrapMode() const { return wrapMode_; }
    void SetWrapMode(TextureWrapMode mode) { wrapMode_ = mode; }

    void Destroy();
    bool IsDestroyed() const { return destroyed_; }
    // Textures made and neither destroyed nor freed, of every kind.
    static int LiveCount();

    // What samplers read; empty once destroyed.
    virtual detail::TexelView Texels() const = 0;

protected:
    Texture(int width, int height);
    void SetSize(int width, int height);
    // Raises MissingReferenceError when destroyed.
    void CheckAlive() const;
    virtual void FreePixels() = 0;

private:
    int instanceId_;
    std::string name_;
    int width_;
    int height_;
    FilterMode filterMode_ = FilterMode::Bilinear;
    TextureWrapMode wrapMode_ = TextureWrapMode::Repeat;
    bool destroyed_ = false;
};

enum class TextureFormat { RGBA32, ARGB32 };

// An image of 8-bit channels. Sizes run from 1 to 16384 a side; anything else fails with
// std::invalid_argument. Pixel access on a texture that is not readable fails with
// std::logic_error. Rendering samples the pixels as they are, so Apply() matters only for its
// makeNoLongerReadable.
class Texture2D final : public Texture {
public:
    static constexpr int kMaxSize = 16384;

    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipChain = false);

    TextureFormat Format() const { return format_; }
    // Mip chains are recorded, not built: sampling reads the full-size image.
    bool HasMipChain() const { return mipChain_; }
    bool IsReadable() const { return readable_; }

    // Coordinates outside the image follow the wrap mode.
    Color GetPixel(int x, int y) const;
    // u, v in 0..1 across the image, filtered bilinearly whatever the filter mode.
    Color GetPixelBilinear(float u, float v) const;
    // Outside the image fails with std::out_of_range.
    void SetPixel(int x, int y, const Color& color);
    // Row by row from the bottom; the setters need exactly Width() x Height() values.
    std::vector<Color32> GetPixels32() const;
    void SetPixels32(std::span<const Color32> pixels);
    // Takes `pixels` (as many as SetPixels32 needs) as the image's storage without copying and
    // hands back the storage it replaced, for the caller to fill again. On failure, as
    // SetPixels32's, `pixels` is left as it was.
    std::vector<Color32> SwapPixels32(std::vector<Color32>&& pixels);
    std::vector<Color> GetPixels() const;
    void SetPixels(std::span<const Color> pixels);
    void Apply(bool updateMipmaps = true, bool makeNoLongerReadable = false);

    // Resamples the image bilinearly to the new size.
    void Resize(int width, int height);
    // Copies the `source` rectangle (pixels, lower left origin) of `from` (none: the active render
    // texture, else the screen) to (destX, destY) here; parts outside either image are left out.
    void ReadPixels(const Rect& source, int destX, int destY);
    void ReadPixels(const RenderTexture& from, const Rect& source, int destX, int destY);

    // Replaces size and pixels with a decoded PNG or JPEG image. On undecodable data the texture
    // is left unchanged, a warning says why, and the result is false.
    bool LoadImage(std::span<const uint8_t> data, bool markNonReadable = false);
    std::vector<uint8_t> EncodeToPNG() const;
    // Quality 1..100 (clamped).
    std::vector<uint8_t> EncodeToJPG(int quality = 75) const;

    detail::TexelView Texels() const override;

private:
    void FreePixels() override;
    void CheckReadable() const;

    TextureFormat format_;
    bool mipChain_;
    bool readable_ = true;
    std::vector<Color32> pixels_;
};

}  // namespace korvan::render
