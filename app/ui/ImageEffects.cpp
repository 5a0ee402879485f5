/*
 * Runs image effects on the CPU after a camera has rendered. ImageEffect copies the camera's
 * target, and a subclass writes its result over that target through Blit, which hands both
 * textures to passes stored in a shader. The passes are lambdas that read through Sample and Box
 * and write through Fill. PyramidImageEffect chains them down through halved temporary textures
 * and up again, calling hooks in which the bloom sets material properties; a property has to be
 * set before the Blit that reads it. ImageEffectsController stands apart and switches the blur as
 * the top page changes.
 */
#include "app/ui/ImageEffects.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/render/Camera.h"

namespace korvan::app {
namespace {

// Alpha is added and scaled like the colour channels, and nothing is clamped until Fill stores the
// result.
Color operator+(const Color& a, const Color& b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
Color operator*(const Color& a, float k) { return {a.r * k, a.g * k, a.b * k, a.a * k}; }

// Bilinear, clamped to the edge texels; u, v in texels of `texture` (texel centres at +0.5).
Color Sample(const render::RenderTexture& texture, float u, float v) {
    const auto texels = texture.Texels();
    const Color* pixels = texels.floats;
    const int w = texels.width, h = texels.height;
    if (!pixels || w <= 0 || h <= 0) return Color::Clear();  // a destroyed image samples as absent
    // Subtracting a half moves texel centres to whole numbers: with w = 4 and u = 2.25, x is 1.75,
    // so texel 1 weighs 0.25 and texel 2 weighs 0.75. The clamp keeps taps beyond the border
    // inside the row.
    const float x = std::clamp(u - 0.5f, 0.0f, static_cast<float>(w - 1));
    const float y = std::clamp(v - 0.5f, 0.0f, static_cast<float>(h - 1));
    const int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
    // In the last column or row there is no further neighbour, so the texel is paired with itself;
    // the fraction is 0 there anyway.
    const int x1 = std::min(x0 + 1, w - 1), y1 = std::min(y0 + 1, h - 1);
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    auto at = [&](int px, int py) { return pixels[static_cast<size_t>(py) * w + px]; };
    return (at(x0, y0) * (1 - fx) + at(x1, y0) * fx) * (1 - fy) + (at(x0, y1) * (1 - fx) + at(x1, y1) * fx) * fy;
}

// The mean of four bilinear taps `delta` source texels diagonally around the point of
// `source` under the centre of destination texel (x, y).
Color Box(const render::RenderTexture& source, int x, int y, float scaleX, float scaleY, float delta) {
    // Halving 8 texels to 4, x = 1 gives u = 3 and, with delta 1, taps at 2 and 4. Each falls
    // between two texels, so texels 1 to 4 count equally and the result is the mean of a 4x4
    // block. Doubling 4 to 8 with delta 0.5, x = 3 gives u = 1.75 and weights 0.125, 0.5 and 0.375
    // on texels 0 to 2.
    const float u = (static_cast<float>(x) + 0.5f) * scaleX, v = (static_cast<float>(y) + 0.5f) * scaleY;
    return (Sample(source, u - delta, v - delta) + Sample(source, u + delta, v - delta) +
            Sample(source, u - delta, v + delta) + Sample(source, u + delta, v + delta)) *
           0.25f;
}

// Fills every texel of `destination` with `shade(x, y, current)`, stored at the target's precision.
template <class Shade>
void Fill(render::RenderTexture& destination, Shade shade) {
    auto& pixels = destination.ColorBuffer();
    const bool eightBit = destination.Format() == render::RenderTextureFormat::ARGB32;
    const int w = destination.Width(), h = destination.Height();
    if (pixels.size() < static_cast<size_t>(w) * static_cast<size_t>(h)) return;  // destroyed: nothing to fill
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Color& texel = pixels[static_cast<size_t>(y) * w + x];
            // The shade receives the old texel before it is overwritten, which is what lets an
            // additive pass blend.
            Color c = shade(x, y, texel);
            // Colour gets no upper limit here, so a float target can hold values over 1 for the
            // bloom threshold to find. Alpha is capped because additive passes sum it too.
            c = {std::max(c.r, 0.0f), std::max(c.g, 0.0f), std::max(c.b, 0.0f), std::clamp(c.a, 0.0f, 1.0f)};
            texel = eightBit ? ToColor(ToColor32(c)) : c;
        }
}

// A box-filtered resample of `source` into `destination`, one source texel out for halving
// (downsample) and half a texel for doubling (upsample).
ImageEffectPass BoxPass(float delta, bool additive, std::function<Color(Color, const ImageEffectMaterial&, int, int)> after = {}) {
    // The settings are captured by value because the returned pass outlives this call.
    return [delta, additive, after](const render::RenderTexture& source, render::RenderTexture& destination,
                                    const ImageEffectMaterial& material) {
        const float sx = static_cast<float>(source.Width()) / static_cast<float>(destination.Width());
        const float sy = static_cast<float>(source.Height()) / static_cast<float>(destination.Height());
        Fill(destination, [&](int x, int y, const Color& current) {
            Color c = Box(source, x, y, sx, sy, delta);
            // The hook changes the filtered colour before any blending, so it never sees what the
            // destination held.
            if (after) c = after(c, material, x, y);
            return additive ? current + c : c;
        });
    };
}

constexpr float kDown = 1.0f, kUp = 0.5f;

}  // namespace

std::shared_ptr<const ImageEffectShader> ImageEffectShader::Bloom() {
    // Built on the first call and shared by later ones. The position of a pass in the vector is
    // its number, and BloomImageEffect's constants rely on this order.
    static const auto shader = [] {
        auto s = std::make_shared<ImageEffectShader>();
        s->name = "Hidden/Korvan/Bloom";
        // Only what is brighter than the threshold goes on, in proportion to how much brighter.
        s->passes.push_back(BoxPass(kDown, false, [](Color c, const ImageEffectMaterial& m, int, int) {
            // With threshold 1, a brightness of 1.5 gives 0.5 / 1.5, so the colour is scaled by a
            // third and its brightest channel becomes 0.5. Scaling all channels alike keeps the
            // hue, and the small floor avoids dividing by zero on black.
            const float brightness = std::max({c.r, c.g, c.b});
            const float contribution = std::max(0.0f, brightness - m.GetFloat("_Threshold", 1)) / std::max(brightness, 1e-5f);
            return c * contribution;
        }));
        s->passes.push_back(BoxPass(kDown, false));
        // Additive, so a level keeps the detail the way down left in it and gains the wider glow
        // from the smaller level.
        s->passes.push_back(BoxPass(kUp, true));
        // The combine pass overwrites its destination and takes the original image from the
        // material, since its source is the glow. Without "_SourceTex" the glow alone is written.
        s->passes.push_back([](const render::RenderTexture& source, render::RenderTexture& destination,
                               const ImageEffectMaterial& material) {
            auto original = material.GetTexture("_SourceTex");
            const float sx = static_cast<float>(source.Width()) / static_cast<float>(destination.Width());
            const float sy = static_cast<float>(source.Height()) / static_cast<float>(destination.Height());
            Fill(destination, [&](int x, int y, const Color&) {
                Color c = Box(source, x, y, sx, sy, kUp);
                if (original) {
                    // The original may differ in size from the destination. When the sizes match,
                    // the factor is 1 and the sample lands on a texel centre, giving that texel
                    // unfiltered.
                    const float ox = static_cast<float>(original->Width()) / static_cast<float>(destination.Width());
                    const float oy = static_cast<float>(original->Height()) / static_cast<float>(destination.Height());
                    c = c + Sample(*original, (static_cast<float>(x) + 0.5f) * ox, (static_cast<float>(y) + 0.5f) * oy);
                }
                return c;
            });
        });
        return s;
    }();
    return shader;
}

std::shared_ptr<const ImageEffectShader> ImageEffectShader::Blur() {
    static const auto shader = [] {
        auto s = std::make_shared<ImageEffectShader>();
        s->name = "Hidden/Korvan/Blur";
        s->passes.push_back(BoxPass(kDown, false));
        // Not additive, unlike the bloom's upsample: a level is replaced on the way up, so the
        // sharper image it held does not show through.
        s->passes.push_back(BoxPass(kUp, false));
        return s;
    }();
    return shader;
}

float ImageEffectMaterial::GetFloat(const std::string& name, float fallback) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? fallback : it->second;
}

std::shared_ptr<const render::RenderTexture> ImageEffectMaterial::GetTexture(const std::string& name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second;
}

void ImageEffectMaterial::SetTexture(const std::string& name, std::shared_ptr<const render::RenderTexture> texture) {
    // Tests the stored pointer, not ownership, so a lent texture that owns nothing is still kept.
    // Null removes the entry instead of storing an empty one.
    if (texture)
        textures_[name] = std::move(texture);
    else
        textures_.erase(name);
}

void Blit(const render::RenderTexture& source, render::RenderTexture& destination, const ImageEffectMaterial& material,
          int pass) {
    const auto& passes = material.Shader().passes;
    if (pass >= static_cast<int>(passes.size()) || pass < -1)
        throw std::out_of_range(fmt::format("the shader '{}' has no pass {}", material.Shader().name, pass));
    Log::Debug("{} pass {}: {}x{} -> {}x{}", material.Shader().name, pass, source.Width(), source.Height(),
               destination.Width(), destination.Height());
    if (pass >= 0) {
        passes[static_cast<size_t>(pass)](source, destination, material);
        return;
    }
    // The passes are not chained: they all read the same source, and a later one overwrites an
    // earlier one unless it blends.
    for (const auto& each : passes) each(source, destination, material);
}

// Base

void ImageEffect::OnEnable() {
    auto camera = GetGameObject().GetComponent<render::Camera>();
    if (!camera) {
        Log::Error("{} on {} has no camera", "The image effect", GetGameObject().Name());
        return;
    }
    // The callback holds a reference it can test, not a bare pointer, so a render heard after the
    // effect is gone does nothing.
    engine::Ref<ImageEffect> self(this);
    rendered_ = camera->Rendered().Subscribe([self] {
        if (self) self->Apply();
    });
}

void ImageEffect::OnDisable() {
    // Empty when OnEnable found no camera and so never subscribed.
    if (rendered_) rendered_->Dispose();
    rendered_.reset();
}

void ImageEffect::Apply() {
    auto camera = GetGameObject().GetComponent<render::Camera>();
    if (!camera) return;
    auto target = camera->TargetTexture() ? camera->TargetTexture() : render::RenderTexture::ScreenBuffer();
    if (!target || target->Width() <= 0 || target->Height() <= 0) return;
    // The camera's image is read from a copy, so that the effect may write its target freely.
    auto source = render::RenderTexture::GetTemporary(target->Width(), target->Height(), 0, target->Format());
    // Both buffers have the same size and format, so the texels can be copied as a whole.
    source->ColorBuffer() = target->ColorBuffer();
    try {
        OnRenderImage(*source, *target);
    } catch (...) {
        // The temporary goes back before the exception travels on; otherwise a failing effect
        // would keep one more texture per render.
        render::RenderTexture::ReleaseTemporary(source);
        throw;
    }
    render::RenderTexture::ReleaseTemporary(source);
}

// Levels

PyramidImageEffect::PyramidImageEffect(std::shared_ptr<const ImageEffectShader> shader, int iterations, Passes passes)
    : material_(std::make_unique<ImageEffectMaterial>(std::move(shader))), iterations_(1), passes_(passes) {
    // Goes through the setter so that a bad count fails during construction by the same range
    // check.
    SetIterations(iterations);
}

void PyramidImageEffect::SetIterations(int iterations) {
    if (iterations < 1 || iterations > kMaxIterations)
        throw std::out_of_range(fmt::format("image effect iterations must be 1..{}, not {}", kMaxIterations, iterations));
    iterations_ = iterations;
}

void PyramidImageEffect::OnRenderImage(const render::RenderTexture& source, render::RenderTexture& destination) {
    auto& material = *material_;
    // Runs before the first Blit because that pass may already read properties set here, as the
    // bloom's prefilter does with its threshold.
    BeforePasses(source);
    levelSizes_.clear();
    // A source of a single pixel across still gets a level of one.
    int w = std::max(1, source.Width() / 2), h = std::max(1, source.Height() / 2);
    // Reads w and h by reference, so they must be halved before the next level is taken.
    auto take = [&](int level) {
        textures_[static_cast<size_t>(level)] = render::RenderTexture::GetTemporary(w, h, 0, source.Format());
        levelSizes_.push_back({w, h});
        return textures_[static_cast<size_t>(level)];
    };
    auto current = take(0);
    Blit(source, *current, material, passes_.first);
    int levels = 1;
    // A 64x32 source with 5 iterations gives 32x16, 16x8, 8x4 and 4x2, then stops because the
    // height is below 4. The iteration limit equals the length of textures_, so the index stays in
    // range.
    while (levels < iterations_ && w >= 4 && h >= 4) {
        w /= 2;
        h /= 2;
        auto next = take(levels);
        Blit(*current, *next, material, passes_.down);
        current = next;
        ++levels;
    }
    // Starts one above the smallest level, which is already in `current`. With four levels the
    // targets are 2, 1, 0; with one level the loop is skipped.
    for (int level = levels - 2; level >= 0; --level) {
        auto target = textures_[static_cast<size_t>(level)];
        Blit(*current, *target, material, passes_.up);
        render::RenderTexture::ReleaseTemporary(current);
        current = target;
    }
    // Drops the array's references so they don't outlast this image; `current` still holds level
    // 0, the only level not yet released.
    textures_.fill(nullptr);
    BeforeApply(source);
    // A destructor makes the call, so AfterApply also runs when the last Blit throws and a lent
    // texture does not stay in the material.
    struct After {
        PyramidImageEffect& effect;
        ~After() { effect.AfterApply(); }
    } after{*this};
    Blit(*current, destination, material, passes_.apply);
    render::RenderTexture::ReleaseTemporary(current);
}

BloomImageEffect::BloomImageEffect(std::shared_ptr<const ImageEffectShader> shader, int iterations, float threshold)
    : PyramidImageEffect(std::move(shader), iterations, {BoxDownPrefilterPass, BoxDownPass, BoxUpPass, ApplyBloomPass}),
      threshold_(threshold) {}

// Copied into the material for each image, so a changed threshold takes effect at the next render.
void BloomImageEffect::BeforePasses(const render::RenderTexture&) { Material().SetFloat("_Threshold", threshold_); }

void BloomImageEffect::BeforeApply(const render::RenderTexture& source) {
    // The material reads the source only while the last pass draws: it is lent, not owned.
    Material().SetTexture("_SourceTex", std::shared_ptr<const render::RenderTexture>(std::shared_ptr<void>(), &source));
}

void BloomImageEffect::AfterApply() { Material().SetTexture("_SourceTex", nullptr); }

// The blur needs no prefilter or combine, so its plain down and up passes fill those roles as
// well.
BlurImageEffect::BlurImageEffect(std::shared_ptr<const ImageEffectShader> shader, int iterations)
    : PyramidImageEffect(std::move(shader), iterations, {BoxDownPass, BoxDownPass, BoxUpPass, BoxUpPass}) {}

void SimpleImageEffect::OnRenderImage(const render::RenderTexture& source, render::RenderTexture& destination) {
    // Without a material the target keeps the camera's image as rendered.
    if (material_) Blit(source, destination, *material_);
}

// Switching

ImageEffectsController::ImageEffectsController(BlurImageEffect* blur, std::shared_ptr<AppNavigation> navigation)
    : blur_(blur), navigation_(std::move(navigation)) {}

bool ImageEffectsController::BlurOn(const AppNavigationPagePtr& top) {
    if (!top) return true;
    switch (top->Page()) {
        case AppPages::Viewer:
        case AppPages::Editor:
        case AppPages::Heatmaps:
        case AppPages::BackgroundsMenu:
        case AppPages::NetworkTextChat:
        case AppPages::SpacesNotesPositionNew:
            return false;
        default:
            return true;
    }
}

void ImageEffectsController::Start() {
    if (!navigation_) return;
    // The callback captures this reference and not the controller, and tests it because the blur
    // may be destroyed first.
    engine::Ref<engine::Component> blur = blur_;
    engine::AddTo(navigation_->ObserveTopPage().Subscribe([blur](const AppNavigationPagePtr& top) {
        if (blur) blur->SetEnabled(BlurOn(top));
    }),
                  *this);
}

}  // namespace korvan::app
