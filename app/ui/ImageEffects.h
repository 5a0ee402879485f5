#pragma once
// Full-screen effects on a camera's image: a blur (on behind the app's pages, off while a space
// or one of its overlays is shown), a bloom, and a single-material effect. Each is a component on
// a camera object: after the camera has rendered, the effect reads the camera's image and fills
// the camera's target with the result, through passes of an effect shader drawn on the CPU into
// temporary render textures. Main thread only.

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "backend/seams/AppNavigation.h"
#include "platform/engine/Component.h"
#include "platform/render/RenderTexture.h"

namespace korvan::app {

class ImageEffectMaterial;

// A pass fills `destination` from `source` (sampled bilinearly, clamped) with the material's
// properties; a pass may blend onto what the destination holds.
using ImageEffectPass = std::function<void(const render::RenderTexture& source, render::RenderTexture& destination,
                                           const ImageEffectMaterial& material)>;

// The passes of an effect, by number.
struct ImageEffectShader {
    std::string name;
    std::vector<ImageEffectPass> passes;

    // Prefilter-and-downsample by "_Threshold", downsample, additive upsample, and a combine
    // that adds the result to "_SourceTex".
    static std::shared_ptr<const ImageEffectShader> Bloom();
    // Downsample and upsample.
    static std::shared_ptr<const ImageEffectShader> Blur();
};

// An effect shader with property values.
class ImageEffectMaterial {
public:
    explicit ImageEffectMaterial(std::shared_ptr<const ImageEffectShader> shader) : shader_(std::move(shader)) {}
    const ImageEffectShader& Shader() const { return *shader_; }
    int PassCount() const { return static_cast<int>(shader_->passes.size()); }
    float GetFloat(const std::string& name, float fallback = 0) const;
    void SetFloat(const std::string& name, float value) { floats_[name] = value; }
    std::shared_ptr<const render::RenderTexture> GetTexture(const std::string& name) const;
    void SetTexture(const std::string& name, std::shared_ptr<const render::RenderTexture> texture);

private:
    std::shared_ptr<const ImageEffectShader> shader_;
    std::map<std::string, float> floats_;
    std::map<std::string, std::shared_ptr<const render::RenderTexture>> textures_;
};

// Draws `source` into `destination` with one pass of the material, or all of them in order
// (pass -1). A pass number the shader lacks fails with std::out_of_range.
void Blit(const render::RenderTexture& source, render::RenderTexture& destination, const ImageEffectMaterial& material,
          int pass = -1);

// The base of the effects: hears its camera's renders while enabled and runs OnRenderImage on a
// copy of the camera's image, with the camera's target (the screen's buffer when it has none) as
// the destination.
class ImageEffect : public engine::Component {
public:
    virtual void OnRenderImage(const render::RenderTexture& source, render::RenderTexture& destination) = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Apply();
    DisposablePtr rendered_;
};

// Halves the image into levels and back up. With one iteration it works at half resolution only;
// each further one adds a level at half the size of the one before, while both sides of that one
// are at least 4 pixels.
class PyramidImageEffect : public ImageEffect {
public:
    static constexpr int kMaxIterations = 16;

    int Iterations() const { return iterations_; }
    // 1..16; another number fails with std::out_of_range.
    void SetIterations(int iterations);
    // The level sizes of the last image, largest first.
    const std::vector<std::array<int, 2>>& LastLevelSizes() const { return levelSizes_; }

    void OnRenderImage(const render::RenderTexture& source, render::RenderTexture& destination) override;

protected:
    struct Passes {
        int first, down, up, apply;
    };
    PyramidImageEffect(std::shared_ptr<const ImageEffectShader> shader, int iterations, Passes passes);
    virtual void BeforePasses(const render::RenderTexture&) {}
    virtual void BeforeApply(const render::RenderTexture&) {}
    virtual void AfterApply() {}
    ImageEffectMaterial& Material() { return *material_; }

private:
    std::unique_ptr<ImageEffectMaterial> material_;
    int iterations_;
    Passes passes_;
    std::array<std::shared_ptr<render::RenderTexture>, kMaxIterations> textures_{};
    std::vector<std::array<int, 2>> levelSizes_;
};

class BloomImageEffect final : public PyramidImageEffect {
public:
    static constexpr int BoxDownPrefilterPass = 0, BoxDownPass = 1, BoxUpPass = 2, ApplyBloomPass = 3;
    explicit BloomImageEffect(std::shared_ptr<const ImageEffectShader> shader = ImageEffectShader::Bloom(),
                              int iterations = 1, float threshold = 1);
    float Threshold() const { return threshold_; }
    void SetThreshold(float threshold) { threshold_ = threshold; }

protected:
    void BeforePasses(const render::RenderTexture& source) override;
    void BeforeApply(const render::RenderTexture& source) override;
    void AfterApply() override;

private:
    float threshold_;
};

class BlurImageEffect final : public PyramidImageEffect {
public:
    static constexpr int BoxDownPass = 0, BoxUpPass = 1;
    explicit BlurImageEffect(std::shared_ptr<const ImageEffectShader> shader = ImageEffectShader::Blur(), int iterations = 1);
};

// Draws the image through its material (all passes); without one it draws nothing.
class SimpleImageEffect final : public ImageEffect {
public:
    explicit SimpleImageEffect(std::shared_ptr<ImageEffectMaterial> material = nullptr) : material_(std::move(material)) {}
    void SetMaterial(std::shared_ptr<ImageEffectMaterial> material) { material_ = std::move(material); }
    const std::shared_ptr<ImageEffectMaterial>& Material() const { return material_; }
    void OnRenderImage(const render::RenderTexture& source, render::RenderTexture& destination) override;

private:
    std::shared_ptr<ImageEffectMaterial> material_;
};

// Switches the blur with the top page: off under the viewer, editor and heatmaps pages, the
// backgrounds menu, the text chat and the new-note position page; on otherwise, and on an empty
// stack.
class ImageEffectsController final : public engine::Component {
public:
    ImageEffectsController(BlurImageEffect* blur, std::shared_ptr<AppNavigation> navigation);
    static bool BlurOn(const AppNavigationPagePtr& top);

protected:
    void Start() override;

private:
    engine::Ref<engine::Component> blur_;
    std::shared_ptr<AppNavigation> navigation_;
};

}  // namespace korvan::app
