/*
 * Keeps a Texture2D image as one bottom-up array of 8-bit RGBA pixels and works on it on the CPU:
 * checked reads and writes, resampling, copies from render textures, and PNG or JPEG conversion
 * through stb, whose implementations are compiled into this unit. Pixel calls first pass
 * CheckReadable or CheckAlive. Size and pixel array must change together, since indexing and
 * sampling rely on width times height entries. Two unlocked counters shared by all textures supply
 * the ids and the live count.
 */
#include "platform/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include <fmt/format.h>

#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/render/DecodedImage.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/detail/Sampling.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
// Refuses oversized images from their header, before allocating for them.
#define STBI_MAX_DIMENSIONS 16384
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wunused-function"
#elif defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb_image.h>
#include <stb_image_resize.h>
#include <stb_image_write.h>
#if defined(__clang__)
#pragma clang diagnostic pop
#elif defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace korvan::render {
namespace {

// LoadImage installs the decoded pixels before SetSize checks their size. With equal limits, an
// image that stb accepts can't be refused there, which would leave new pixels with the old size.
static_assert(STBI_MAX_DIMENSIONS == Texture2D::kMaxSize);

int liveTextures = 0;
// Starts at 1, so no texture has id 0. A constructor call refused for its size still uses up a
// number.
int nextTextureId = 1;

void CheckSize(int width, int height) {
    if (width < 1 || height < 1 || width > Texture2D::kMaxSize || height > Texture2D::kMaxSize)
        throw std::invalid_argument(
            fmt::format("texture size {}x{} is outside 1..{} a side", width, height, Texture2D::kMaxSize));
}

// stb reads and writes rows top first; textures keep them bottom first.
std::vector<Color32> FlipRows(const Color32* pixels, int width, int height) {
    std::vector<Color32> flipped(static_cast<size_t>(width) * height);
    // Row y lands at height - 1 - y: of three rows, 0 goes to 2, 1 stays and 2 goes to 0. Flipping
    // twice restores the order, so decoding and encoding share this function.
    for (int y = 0; y < height; ++y)
        std::memcpy(&flipped[static_cast<size_t>(height - 1 - y) * width], pixels + static_cast<size_t>(y) * width,
                    sizeof(Color32) * width);
    return flipped;
}

// Callback for the stb writers, which may deliver a file in several pieces; each is added at the
// end of the vector passed as context.
void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

Texture::Texture(int width, int height) : instanceId_(nextTextureId++), width_(width), height_(height) {
    // A throw here skips the destructor, so the count must not have gone up yet. The base is built
    // first, so a bad size never reaches the pixel allocation in Texture2D.
    CheckSize(width, height);
    ++liveTextures;
}

Texture::~Texture() {
    // Destroy() has already lowered the count for a destroyed texture.
    if (!destroyed_) --liveTextures;
}

void Texture::Destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    --liveTextures;
    FreePixels();
}

int Texture::LiveCount() { return liveTextures; }

// Only records the size; the caller has to supply a matching pixel array.
void Texture::SetSize(int width, int height) {
    CheckSize(width, height);
    width_ = width;
    height_ = height;
}

void Texture::CheckAlive() const {
    if (destroyed_)
        throw engine::MissingReferenceError(fmt::format("the texture '{}' was destroyed but is still being used", name_));
}

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipChain)
    : Texture(width, height), format_(format), mipChain_(mipChain),
      pixels_(static_cast<size_t>(width) * height, Color32(0, 0, 0, 0)) {}

void Texture2D::CheckReadable() const {
    // Comes first so that a destroyed texture reports MissingReferenceError even if it was also
    // not readable.
    CheckAlive();
    if (!readable_) throw std::logic_error(fmt::format("the texture '{}' is not readable", Name()));
}

Color Texture2D::GetPixel(int x, int y) const {
    CheckReadable();
    return detail::Sampler(Texels(), GetWrapMode(), FilterMode::Point).Texel(x, y);
}

Color Texture2D::GetPixelBilinear(float u, float v) const {
    CheckReadable();
    return detail::Sampler(Texels(), GetWrapMode(), FilterMode::Bilinear).Sample(u, v);
}

void Texture2D::SetPixel(int x, int y, const Color& color) {
    CheckReadable();
    if (x < 0 || y < 0 || x >= Width() || y >= Height())
        throw std::out_of_range(fmt::format("pixel ({}, {}) is outside the {}x{} texture", x, y, Width(), Height()));
    pixels_[static_cast<size_t>(y) * Width() + x] = ToColor32(color);
}

std::vector<Color32> Texture2D::GetPixels32() const {
    CheckReadable();
    return pixels_;
}

void Texture2D::SetPixels32(std::span<const Color32> pixels) {
    CheckReadable();
    if (pixels.size() != pixels_.size())
        throw std::invalid_argument(fmt::format("{} pixels given for a {}x{} texture", pixels.size(), Width(), Height()));
    std::copy(pixels.begin(), pixels.end(), pixels_.begin());
}

std::vector<Color32> Texture2D::SwapPixels32(std::vector<Color32>&& pixels) {
    CheckReadable();
    // Checked before anything is moved, so a refused vector stays intact with the caller.
    if (pixels.size() != pixels_.size())
        throw std::invalid_argument(fmt::format("{} pixels given for a {}x{} texture", pixels.size(), Width(), Height()));
    std::vector<Color32> previous = std::move(pixels_);
    pixels_ = std::move(pixels);
    // A moved-from vector has no guaranteed content; clearing it leaves the caller's reliably
    // empty.
    pixels.clear();
    return previous;
}

std::vector<Color> Texture2D::GetPixels() const {
    CheckReadable();
    std::vector<Color> result(pixels_.size());
    std::transform(pixels_.begin(), pixels_.end(), result.begin(), [](Color32 c) { return ToColor(c); });
    return result;
}

void Texture2D::SetPixels(std::span<const Color> pixels) {
    CheckReadable();
    if (pixels.size() != pixels_.size())
        throw std::invalid_argument(fmt::format("{} pixels given for a {}x{} texture", pixels.size(), Width(), Height()));
    std::transform(pixels.begin(), pixels.end(), pixels_.begin(), [](const Color& c) { return ToColor32(c); });
}

// The first argument has no effect. Passing false for the second doesn't make a texture readable
// again; only a successful LoadImage can. CheckAlive lets the call be repeated on an unreadable
// texture.
void Texture2D::Apply(bool, bool makeNoLongerReadable) {
    CheckAlive();
    if (makeNoLongerReadable) readable_ = false;
}

void Texture2D::Resize(int width, int height) {
    CheckReadable();
    CheckSize(width, height);
    // A separate buffer, because the filter reads the old pixels while it writes the new ones.
    std::vector<Color32> resized(static_cast<size_t>(width) * height);
    // Channels filtered one by one (no alpha weighting) with a tent filter: bilinear.
    stbir_resize_uint8_generic(reinterpret_cast<const unsigned char*>(pixels_.data()), Width(), Height(), 0,
                               reinterpret_cast<unsigned char*>(resized.data()), width, height, 0, 4,
                               STBIR_ALPHA_CHANNEL_NONE, 0, STBIR_EDGE_CLAMP, STBIR_FILTER_TRIANGLE,
                               STBIR_COLORSPACE_LINEAR, nullptr);
    SetSize(width, height);
    pixels_ = std::move(resized);
}

void Texture2D::ReadPixels(const Rect& source, int destX, int destY) {
    auto active = RenderTexture::Active();
    ReadPixels(active ? *active : *RenderTexture::ScreenBuffer(), source, destX, destY);
}

void Texture2D::ReadPixels(const RenderTexture& from, const Rect& source, int destX, int destY) {
    CheckReadable();
    const detail::TexelView texels = from.Texels();
    if (!texels.floats) throw engine::MissingReferenceError("ReadPixels from a destroyed render texture");
    // Flooring turns an origin of -0.5 into -1, where a plain cast would give 0. Width and height
    // are truncated, so 3.9 copies three columns.
    const int sx0 = static_cast<int>(std::floor(source.x));
    const int sy0 = static_cast<int>(std::floor(source.y));
    const int w = static_cast<int>(source.width);
    const int h = static_cast<int>(source.height);
    for (int y = 0; y < h; ++y) {
        const int sy = sy0 + y, dy = destY + y;
        if (sy < 0 || sy >= texels.height || dy < 0 || dy >= Height()) continue;
        for (int x = 0; x < w; ++x) {
            // Skipped pixels keep the rest aligned: with sx0 = -1, w = 3 and destX = 5, column 5
            // is left alone while source columns 0 and 1 go to 6 and 7.
            const int sx = sx0 + x, dx = destX + x;
            if (sx < 0 || sx >= texels.width || dx < 0 || dx >= Width()) continue;
            pixels_[static_cast<size_t>(dy) * Width() + dx] = ToColor32(texels.floats[static_cast<size_t>(sy) * texels.width + sx]);
        }
    }
}

// Asks stb for four channels, so greyscale and RGB files without transparency arrive as RGBA with
// alpha 255.
std::optional<DecodedImage> DecodeImage(std::span<const uint8_t> data, std::string* error) {
    int width = 0, height = 0, channels = 0;
    stbi_uc* decoded = data.size() > static_cast<size_t>(INT32_MAX)
                           ? nullptr
                           : stbi_load_from_memory(data.data(), static_cast<int>(data.size()), &width, &height,
                                                   &channels, 4);
    if (!decoded) {
        // stb keeps its failure reason per thread.
        if (error) *error = data.empty() ? "no data" : stbi_failure_reason();
        return std::nullopt;
    }
    DecodedImage image{width, height, FlipRows(reinterpret_cast<const Color32*>(decoded), width, height)};
    stbi_image_free(decoded);
    return image;
}

bool Texture2D::LoadImage(std::span<const uint8_t> data, bool markNonReadable) {
    // An unreadable texture may be loaded too; success then sets readability afresh from
    // markNonReadable.
    CheckAlive();
    std::string error;
    auto image = DecodeImage(data, &error);
    if (!image) {
        Log::Warning("the texture '{}' keeps its image: the data could not be decoded as PNG or JPEG ({})", Name(),
                     error);
        return false;
    }
    pixels_ = std::move(image->pixels);
    SetSize(image->width, image->height);
    readable_ = !markNonReadable;
    return true;
}

std::vector<uint8_t> Texture2D::EncodeToPNG() const {
    CheckReadable();
    std::vector<Color32> rows = FlipRows(pixels_.data(), Width(), Height());
    std::vector<uint8_t> out;
    if (!stbi_write_png_to_func(AppendBytes, &out, Width(), Height(), 4, rows.data(), Width() * 4))
        throw std::runtime_error(fmt::format("the texture '{}' could not be encoded as PNG", Name()));
    return out;
}

// JPEG has no alpha and stb ignores it, so transparent pixels show their stored colour.
std::vector<uint8_t> Texture2D::EncodeToJPG(int quality) const {
    CheckReadable();
    std::vector<Color32> rows = FlipRows(pixels_.data(), Width(), Height());
    std::vector<uint8_t> out;
    if (!stbi_write_jpg_to_func(AppendBytes, &out, Width(), Height(), 4, rows.data(), std::clamp(quality, 1, 100)))
        throw std::runtime_error(fmt::format("the texture '{}' could not be encoded as JPEG", Name()));
    return out;
}

// The view borrows pixels_, so it must not be kept across Resize, LoadImage, SwapPixels32 or
// Destroy(), which replace or free the storage. Readability isn't checked: textures that refuse
// pixel access still give a view.
detail::TexelView Texture2D::Texels() const {
    if (IsDestroyed()) return {};
    return {Width(), Height(), pixels_.data(), nullptr};
}

// Swapping with an empty vector gives the memory back; clear() would keep the capacity.
void Texture2D::FreePixels() { std::vector<Color32>().swap(pixels_); }

}  // namespace korvan::render
