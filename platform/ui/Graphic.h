#pragma once
// Graphics: the drawn parts of a UI (images, raw images, ray catchers), and masks.

#include <memory>
#include <optional>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/render/UiDraw.h"

namespace korvan::render {
class Material;
class Texture2D;
}  // namespace korvan::render

namespace korvan::ui {

// Receives a graphic's mesh in its own space (the RectTransform's), in canvas units.
class MeshSink {
public:
    virtual ~MeshSink() = default;
    // Starts a new batch of one texture (none: colour only) or glyph-coverage page.
    virtual void Begin(const render::Texture2D* texture, const uint8_t* coverage = nullptr, int coverageSize = 0) = 0;
    // An axis-aligned quad from (x0, y0) to (x1, y1) with uv from uv0 to uv1.
    virtual void Quad(Vector2 min, Vector2 max, Vector2 uv0, Vector2 uv1, Color32 color) = 0;
    // A triangle.
    virtual void Triangle(const render::UiVertex& a, const render::UiVertex& b, const render::UiVertex& c) = 0;
    // Screen pixels per canvas unit where the mesh is drawn (glyphs are rasterised at it).
    virtual float PixelScale() const = 0;
};

// Base of everything a canvas draws. Main-thread only. Colour is multiplied by the groups'
// alpha above; RaycastTarget makes it hit by pointers (alpha 0 still catches); Maskable lets
// stencil masks above cut it.
class Graphic : public engine::Component {
public:
    Color GetColor() const { return color_; }
    void SetColor(const Color& color);
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool target);
    bool Maskable() const { return maskable_; }
    void SetMaskable(bool maskable);

    // None: the default UI material. The material's "_StencilComp" (an int of
    // render::StencilCompare), when set, replaces the stencil test masks give it.
    const std::shared_ptr<render::Material>& Material() const { return material_; }
    void SetMaterial(std::shared_ptr<render::Material> material);
    bool IsDefaultMaterial() const { return material_ == nullptr; }
    // The stencil comparison the material asks for, if any.
    std::optional<render::StencilCompare> MaterialStencilCompare() const;

    // Raised with true when a clip rectangle above leaves it wholly outside, false when it is
    // back inside.
    engine::IEvent<bool>& CullStateChanged() { return cullStateChanged_; }
    bool IsCulled() const { return culled_; }

    // The mesh for a rectangle `rect` (own space) in colour `color`.
    virtual void Populate(MeshSink& sink, const Rect& rect, Color32 color) const = 0;

    // Sizes it asks of layouts, in canvas units.
    virtual float PreferredWidth() const { return 0; }
    virtual float PreferredHeight() const { return 0; }

    // Canvas update only.
    void SetCulled(bool culled);

protected:
    Graphic() = default;
    void OnEnable() override;
    void OnDisable() override;
    static void SetDirty();

private:
    Color color_ = Color::White();
    bool raycastTarget_ = true;
    bool maskable_ = true;
    bool culled_ = false;
    std::shared_ptr<render::Material> material_;
    engine::Event<bool> cullStateChanged_;
};

// A part of a texture, with a border for slicing (pixels of the texture).
struct Sprite {
    std::shared_ptr<render::Texture2D> texture;
    Rect rect;                 // pixels, origin bottom left; empty: the whole texture
    Vector4 border{0.0f};      // left, bottom, right, top
    float pixelsPerUnit = 100;
    Rect PixelRect() const;
};
using SpritePtr = std::shared_ptr<const Sprite>;

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

// A sprite (or a plain colour without one): stretched, sliced (borders kept at their size in
// canvas units = pixels / pixelsPerUnit x 100 / 100), or filled (a fraction, horizontally,
// vertically or around the centre from the top, clockwise unless told otherwise).
class Image : public Graphic {
public:
    const SpritePtr& GetSprite() const { return sprite_; }
    void SetSprite(SpritePtr sprite);
    ImageType Type() const { return type_; }
    void SetType(ImageType type);
    FillMethod GetFillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod method);
    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);  // clamped to 0..1
    bool FillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool clockwise);
    // Horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: 0 bottom, 1 right, 2 top, 3 left.
    int FillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin);
    bool PreserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool preserve);

    void Populate(MeshSink& sink, const Rect& rect, Color32 color) const override;
    float PreferredWidth() const override;
    float PreferredHeight() const override;

private:
    SpritePtr sprite_;
    ImageType type_ = ImageType::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    float fillAmount_ = 1;
    bool fillClockwise_ = true;
    int fillOrigin_ = 2;
    bool preserveAspect_ = false;
};

// A whole texture (video frames, render textures, pictures) through a uv rectangle.
class RawImage : public Graphic {
public:
    const std::shared_ptr<render::Texture2D>& Texture() const { return texture_; }
    void SetTexture(std::shared_ptr<render::Texture2D> texture);
    Rect UvRect() const { return uvRect_; }
    void SetUvRect(const Rect& uv);
    void Populate(MeshSink& sink, const Rect& rect, Color32 color) const override;
    float PreferredWidth() const override;
    float PreferredHeight() const override;

private:
    std::shared_ptr<render::Texture2D> texture_;
    Rect uvRect_{0, 0, 1, 1};
};

// Draws nothing; catches rays over its rectangle.
class RaycastCatchGraphic final : public Graphic {
public:
    void Populate(MeshSink&, const Rect&, Color32) const override {}
};

// Clips the graphics below it to its rectangle (on screen, axis-aligned); those wholly outside
// are culled and take no rays.
class ClipRect final : public engine::Component {
protected:
    void OnEnable() override;
    void OnDisable() override;
};

// With a graphic on its object: that graphic marks the stencil where it draws, and maskable
// graphics below draw only there; rays outside the mask miss them.
class StencilMask final : public engine::Component {
public:
    bool ShowMaskGraphic() const { return showMaskGraphic_; }
    void SetShowMaskGraphic(bool show);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool showMaskGraphic_ = true;
};

}  // namespace korvan::ui
