/*
 * Checks textures on the CPU side: encoding and decoding, resizing, sampling, pixel exchange,
 * lifetime and the pool of temporary render textures. Pixel arrays are row by row from the bottom,
 * so pixel (x, y) is at y * width + x. Failure tests also check, where it matters, that a refused
 * call leaves the texture unchanged. Live textures and the temporary pool are static state shared
 * between tests, so counts are taken relative to a starting value.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

#include "platform/engine/Object.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture.h"

namespace korvan::render::tests {
namespace {

// A 4x2 image whose every pixel differs, so that flips and shifts show.
std::shared_ptr<Texture2D> Pattern() {
    auto texture = std::make_shared<Texture2D>(4, 2);
    std::vector<Color32> pixels;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            pixels.emplace_back(static_cast<uint8_t>(x * 60), static_cast<uint8_t>(y * 200), 30, static_cast<uint8_t>(255 - x));
    texture->SetPixels32(pixels);
    return texture;
}

// The target starts at 1 x 1, so loading must also take over the size of the image.
TEST(TextureCodecTest, PngRoundTripIsExactAndKeepsTheLowerLeftOrigin) {
    auto original = Pattern();
    Texture2D decoded(1, 1);
    ASSERT_TRUE(decoded.LoadImage(original->EncodeToPNG()));
    EXPECT_EQ(decoded.Width(), 4);
    EXPECT_EQ(decoded.Height(), 2);
    EXPECT_EQ(decoded.GetPixels32(), original->GetPixels32());
}

TEST(TextureCodecTest, JpegRoundTripIsCloseAndQualityChangesTheSize) {
    auto original = std::make_shared<Texture2D>(16, 16);
    std::vector<Color32> pixels;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) pixels.emplace_back(x < 8 ? 250 : 10, y < 8 ? 10 : 240, 100, 255);
    original->SetPixels32(pixels);
    const auto high = original->EncodeToJPG(95);
    EXPECT_LT(original->EncodeToJPG(10).size(), high.size());
    Texture2D decoded(1, 1);
    ASSERT_TRUE(decoded.LoadImage(high));
    const auto back = decoded.GetPixels32();
    // JPEG compresses in 8 x 8 blocks, and each colour quadrant fills one, so the corners stay
    // close to their source values. The format has no alpha, so it decodes as 255.
    for (int i : {0, 15, 16 * 15, 16 * 16 - 1}) {  // the four corners, away from the colour edges
        EXPECT_NEAR(back[i].r, pixels[i].r, 12) << i;
        EXPECT_NEAR(back[i].g, pixels[i].g, 12) << i;
        EXPECT_EQ(back[i].a, 255);
    }
}

TEST(TextureCodecTest, UndecodableDataLeavesTheTextureAsItWas) {
    auto texture = Pattern();
    const auto before = texture->GetPixels32();
    const std::vector<uint8_t> garbage{0x89, 'P', 'N', 'G', 1, 2, 3};
    EXPECT_FALSE(texture->LoadImage(garbage));
    EXPECT_FALSE(texture->LoadImage({}));
    // A valid image whose header claims a width beyond the largest texture.
    auto oversized = Texture2D(1, 1).EncodeToPNG();
    const uint32_t width = 20000;  // big-endian in the header, after the signature and chunk head
    // The width field starts at byte 16: 8 of signature, 4 of chunk length and 4 of chunk type.
    // 20000 is 0x4E20, so the bytes written are 0, 0, 0x4E and 0x20.
    for (int i = 0; i < 4; ++i) oversized[16 + i] = static_cast<uint8_t>(width >> (24 - 8 * i));
    EXPECT_FALSE(texture->LoadImage(oversized));
    EXPECT_EQ(texture->Width(), 4);
    EXPECT_EQ(texture->GetPixels32(), before);
}

TEST(TextureTest, ResizeResamplesBilinearly) {
    Texture2D texture(2, 1);
    texture.SetPixels32(std::vector<Color32>{{0, 0, 0, 255}, {255, 255, 255, 255}});
    texture.Resize(4, 1);
    ASSERT_EQ(texture.Width(), 4);
    const auto pixels = texture.GetPixels32();
    // Pixel i samples at (i + 0.5) * 2 / 4 - 0.5. At 0.25 that gives 63.75; the two outer samples
    // lie beyond the texel centres and clamp to the end values.
    const int expected[] = {0, 64, 191, 255};  // samples at -0.25, 0.25, 0.75, 1.25 source pixels
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(pixels[i].r, expected[i], 1) << i;
    EXPECT_EQ(pixels[2].a, 255);
}

TEST(TextureTest, BilinearSamplesFollowTheWrapMode) {
    Texture2D texture(2, 1);
    texture.SetPixels32(std::vector<Color32>{{0, 0, 0, 255}, {255, 0, 0, 255}});
    texture.SetWrapMode(TextureWrapMode::Clamp);
    // The texel centres are at u = 0.25 and 0.75, so 0.5 is an even mix. At u = 1 the sample is
    // half a texel past the last centre: Clamp repeats the last texel, Repeat mixes in the first.
    EXPECT_NEAR(texture.GetPixelBilinear(0.5f, 0.5f).r, 0.5f, 1e-5f);
    EXPECT_NEAR(texture.GetPixelBilinear(1.0f, 0.5f).r, 1.0f, 1e-5f);
    texture.SetWrapMode(TextureWrapMode::Repeat);
    EXPECT_NEAR(texture.GetPixelBilinear(1.0f, 0.5f).r, 0.5f, 1e-5f);  // halfway back to the first texel
    EXPECT_EQ(texture.GetPixel(2, 0), texture.GetPixel(0, 0));
}

TEST(TextureTest, SwappedPixelsBecomeTheImageWithoutACopy) {
    auto texture = Pattern();
    const std::vector<Color32> before = texture->GetPixels32();
    std::vector<Color32> next(8, Color32(9, 8, 7, 6));
    const Color32* storage = next.data();
    std::vector<Color32> previous = texture->SwapPixels32(std::move(next));
    EXPECT_EQ(previous, before);
    // Moving a vector hands over its buffer, so the same address proves that no pixels were
    // copied.
    EXPECT_EQ(texture->Texels().bytes, storage);
    EXPECT_EQ(texture->GetPixels32(), std::vector<Color32>(8, Color32(9, 8, 7, 6)));

    // A wrong count leaves both the image and the caller's pixels alone.
    std::vector<Color32> wrong(7, Color32(1, 1, 1, 1));
    EXPECT_THROW(texture->SwapPixels32(std::move(wrong)), std::invalid_argument);
    // std::move is just a cast; the size is still 7 because the count is checked before anything
    // is taken from the vector.
    EXPECT_EQ(wrong.size(), 7u);
    EXPECT_EQ(texture->Texels().bytes, storage);
    texture->Destroy();
    // "previous" holds the right 8 pixels, so the error comes from the texture being destroyed and
    // not from the count.
    EXPECT_THROW(texture->SwapPixels32(std::move(previous)), engine::MissingReferenceError);
}

TEST(TextureTest, BadSizesAndAccessFailClearly) {
    EXPECT_THROW(Texture2D(0, 4), std::invalid_argument);
    EXPECT_THROW(Texture2D(4, Texture2D::kMaxSize + 1), std::invalid_argument);
    EXPECT_THROW(RenderTexture(4, 4, 8), std::invalid_argument);
    Texture2D texture(2, 2);
    // Writing does not wrap: x = 2 is outside a width of 2, though GetPixel accepts such a
    // coordinate under Repeat.
    EXPECT_THROW(texture.SetPixel(2, 0, Color::White()), std::out_of_range);
    EXPECT_THROW(texture.SetPixels32(std::vector<Color32>(3)), std::invalid_argument);
    // The second argument gives up CPU access to the pixels, so reading them afterwards throws.
    texture.Apply(false, true);
    EXPECT_THROW(texture.GetPixels32(), std::logic_error);
}

TEST(TextureTest, DestroyFreesOnceAndCountsLiveTextures) {
    const int before = Texture::LiveCount();
    auto a = std::make_shared<Texture2D>(2, 2);
    auto b = std::make_shared<RenderTexture>(2, 2, 0);
    EXPECT_EQ(Texture::LiveCount(), before + 2);
    EXPECT_NE(a->GetInstanceID(), b->GetInstanceID());
    a->Destroy();
    // The second Destroy must do nothing, and neither may releasing the last pointer to a
    // destroyed texture, or the live count would drop too far.
    a->Destroy();
    EXPECT_EQ(Texture::LiveCount(), before + 1);
    EXPECT_TRUE(a->IsDestroyed());
    EXPECT_THROW(a->GetPixels32(), engine::MissingReferenceError);
    a.reset();
    b.reset();
    EXPECT_EQ(Texture::LiveCount(), before);
}

TEST(RenderTextureTest, TemporariesAreReusedOnlyAfterRelease) {
    auto first = RenderTexture::GetTemporary(8, 8, 24);
    auto second = RenderTexture::GetTemporary(8, 8, 24);
    EXPECT_NE(first, second);
    RenderTexture::ReleaseTemporary(first);
    EXPECT_EQ(RenderTexture::GetTemporary(8, 8, 24), first);
    EXPECT_NE(RenderTexture::GetTemporary(8, 8, 16), first);
    // The call above took "first" out of the pool again, so it has to be released once more for
    // clearing the pool to destroy it. "second" was never released and survives.
    RenderTexture::ReleaseTemporary(first);
    RenderTexture::ClearTemporaryPool();
    EXPECT_TRUE(first->IsDestroyed());
    EXPECT_FALSE(second->IsDestroyed());
}

TEST(RenderTextureTest, ReadPixelsCopiesARegionToAnOffsetAndRoundsToBytes) {
    RenderTexture source(4, 4, 0, RenderTextureFormat::ARGBFloat);
    source.Clear(true, false, {0.2f, 0.4f, 0.6f, 0.5f});
    Texture2D into(3, 3);
    into.ReadPixels(source, Rect{2, 2, 4, 4}, 1, 1);  // only 2x2 of the source exist there
    const auto pixels = into.GetPixels32();
    EXPECT_EQ(pixels[0], Color32(0, 0, 0, 0));
    // The 2 x 2 pixels land at offset (1, 1), which is indices 4, 5, 7 and 8 of the 3 x 3 texture.
    // 0.2 * 255 = 51, and 127.5 rounds up to 128.
    EXPECT_EQ(pixels[4], Color32(51, 102, 153, 128));
    EXPECT_EQ(pixels[8], Color32(51, 102, 153, 128));
    EXPECT_EQ(pixels[3], Color32(0, 0, 0, 0));
}

}  // namespace
}  // namespace korvan::render::tests
