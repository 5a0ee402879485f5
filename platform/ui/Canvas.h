#pragma once
// Canvases: roots of drawn UI, their scalers and groups, and the per-runtime UI system that
// lays them out, draws them onto the screen framebuffer and answers rays.

#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/render/UiDraw.h"

namespace korvan::text {
class GlyphAtlas;
}

namespace korvan::ui {

class Graphic;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

// A root of drawn UI. A root overlay canvas spans the screen: its rectangle is the screen in
// canvas units (pixels / ScaleFactor). A disabled canvas draws nothing and takes no rays, with
// everything below it. Nested canvases draw in their parent's order unless OverrideSorting.
// Camera and world canvases keep their settings; this build draws overlay canvases only.
class Canvas final : public engine::Component {
public:
    RenderMode GetRenderMode() const { return renderMode_; }
    void SetRenderMode(RenderMode mode);
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order);
    bool OverrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool value);
    float ScaleFactor() const;
    void SetScaleFactor(float factor);
    float PlaneDistance() const { return planeDistance_; }
    void SetPlaneDistance(float distance) { planeDistance_ = distance; }
    bool IsRootCanvas() const;
    // The canvas at the top of this one's chain.
    Canvas& RootCanvas();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
    float scaleFactor_ = 1;
    float planeDistance_ = 100;
};

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

// Sets its canvas's scale factor before each canvas update: constant, or
// 2^lerp(log2(w / reference.x), log2(h / reference.y), match).
class CanvasScaler final : public engine::Component {
public:
    ScaleMode Mode() const { return mode_; }
    void SetMode(ScaleMode mode) { mode_ = mode; }
    float ScaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float factor) { scaleFactor_ = factor; }
    Vector2 ReferenceResolution() const { return reference_; }
    void SetReferenceResolution(Vector2 reference) { reference_ = reference; }
    float MatchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float match) { match_ = match; }
    // The factor for a screen of this size.
    float FactorFor(Vector2 screen) const;

private:
    ScaleMode mode_ = ScaleMode::ConstantPixelSize;
    float scaleFactor_ = 1;
    Vector2 reference_{800.0f, 600.0f};
    float match_ = 0;
};

// Alpha multiplies everything below; Interactable false makes selectables below not
// interactable; BlocksRaycasts false lets rays through everything below (alpha 0 does not).
class CanvasGroup final : public engine::Component {
public:
    float Alpha() const { return alpha_; }
    void SetAlpha(float alpha);
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool value);
    bool BlocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool value);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float alpha_ = 1;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
};

// What a ray found: the graphic, its canvas's sorting order and its draw position.
struct RaycastHit {
    engine::Ref<Graphic> graphic;
    int sortingOrder = 0;
    int drawIndex = 0;
};

// The UI of the running engine: its canvases, the screen framebuffer they are drawn on, and
// the glyph atlas of their texts. Main-thread only; one per runtime, made on first use. Every
// frame's render step runs the canvas update (scalers, rectangles, layouts) and draws the
// overlay canvases by sorting order; when nothing changed since the last frame, the framebuffer
// is kept as it was.
class UiSystem {
public:
    static UiSystem& Current();

    render::ScreenFramebuffer& Framebuffer();
    text::GlyphAtlas& Atlas();
    // The colour the framebuffer is cleared to before the canvases draw.
    void SetClearColor(Color32 color);

    // Runs the canvas update and draws now (the render step does this each frame). With
    // `force`, draws even when nothing changed.
    void Render(bool force = false);
    // Lays out every canvas now.
    void UpdateCanvases();
    // Whether the last Render drew (false: the previous picture was kept).
    bool LastRenderDrew() const;

    // Graphics under a screen point, topmost first, from the last drawn frame.
    std::vector<RaycastHit> RaycastAll(Vector2 screenPoint);

    class Impl;

private:
    explicit UiSystem(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
    friend class Impl;
    friend class Canvas;
};

}  // namespace korvan::ui
