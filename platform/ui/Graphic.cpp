/*
 * Builds the meshes of images and raw images and holds the setters behind graphics and masks.
 * Setters store a value and call detail::MarkChanged, directly or through SetDirty; none builds a
 * mesh itself. Geometry is made in Populate, which starts a batch on the MeshSink with the texture
 * and then adds quads or triangles with matching uvs. For an Image the type picks the path: one
 * quad, a grid of nine, a cut quad or a fan around the centre.
 */
#include "platform/ui/Graphic.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/render/Material.h"
#include "platform/render/Texture.h"
#include "platform/ui/RectTransform.h"

namespace korvan::ui {
namespace {

// No texture counts as 1 x 1, so a size from here can be divided by or measured without a null
// check.
Vector2 TextureSize(const render::Texture2D* texture) {
    return texture ? Vector2(static_cast<float>(texture->Width()), static_cast<float>(texture->Height()))
                   : Vector2(1.0f);
}

// The uv of a point of `rect` when `rect` shows uv0..uv1.
Vector2 UvAt(const Rect& rect, Vector2 p, Vector2 uv0, Vector2 uv1) {
    // A rectangle without width would divide by zero, so it maps to uv0. Otherwise, with x 10 and
    // width 100, a point at 35 gives 0.25, and a uv range of 0.5 to 1 then gives 0.625.
    const float fx = rect.width == 0 ? 0 : (p.x - rect.x) / rect.width;
    const float fy = rect.height == 0 ? 0 : (p.y - rect.y) / rect.height;
    return uv0 + (uv1 - uv0) * Vector2(fx, fy);
}

// Where a ray from the centre at `angle` (radians, 0 right, counter-clockwise) leaves `rect`.
Vector2 OnBorder(const Rect& rect, float angle) {
    const Vector2 c(rect.x + rect.width / 2, rect.y + rect.height / 2);
    const Vector2 d(std::cos(angle), std::sin(angle));
    // Distance along the ray to the left or right side; the smaller of tx and ty is the side met
    // first. A ray parallel to a side never meets it, hence the huge value. In 200 x 100 at 45
    // degrees, tx is about 141 and ty about 71, so the ray leaves through the top.
    const float tx = std::abs(d.x) < 1e-7f ? 1e30f : (rect.width / 2) / std::abs(d.x);
    const float ty = std::abs(d.y) < 1e-7f ? 1e30f : (rect.height / 2) / std::abs(d.y);
    return c + d * std::min(tx, ty);
}

}  // namespace

void Graphic::SetDirty() { detail::MarkChanged(); }

void Graphic::SetColor(const Color& color) {
    // An unchanged colour marks nothing, so setting it every frame costs no update.
    if (color_ == color) return;
    color_ = color;
    SetDirty();
}
void Graphic::SetRaycastTarget(bool target) {
    raycastTarget_ = target;
    SetDirty();
}
void Graphic::SetMaskable(bool maskable) {
    maskable_ = maskable;
    SetDirty();
}
void Graphic::SetMaterial(std::shared_ptr<render::Material> material) {
    material_ = std::move(material);
    SetDirty();
}
std::optional<render::StencilCompare> Graphic::MaterialStencilCompare() const {
    // A material that never had the property set gives no answer, which differs from one that set
    // it to 0.
    if (!material_ || !material_->FindSet(render::PropertyToID("_StencilComp"))) return std::nullopt;
    // Clamped so the cast gets a value from 0 to 8: 12 becomes 8 and -1 becomes 0.
    return static_cast<render::StencilCompare>(std::clamp(material_->GetInt("_StencilComp"), 0, 8));
}
// Listeners hear only real changes, and IsCulled already gives the new state when they run.
void Graphic::SetCulled(bool culled) {
    if (culled == culled_) return;
    culled_ = culled;
    cullStateChanged_.Invoke(culled);
}
void Graphic::OnEnable() { SetDirty(); }
void Graphic::OnDisable() { SetDirty(); }

Rect Sprite::PixelRect() const {
    if (rect.width > 0 && rect.height > 0) return rect;
    const Vector2 size = TextureSize(texture.get());
    return Rect{0, 0, size.x, size.y};
}

void Image::SetSprite(SpritePtr sprite) {
    sprite_ = std::move(sprite);
    SetDirty();
}
void Image::SetType(ImageType type) {
    type_ = type;
    SetDirty();
}
void Image::SetFillMethod(FillMethod method) {
    fillMethod_ = method;
    SetDirty();
}
void Image::SetFillAmount(float amount) {
    fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
    SetDirty();
}
void Image::SetFillClockwise(bool clockwise) {
    fillClockwise_ = clockwise;
    SetDirty();
}
// Stored unclamped, because its meaning depends on the fill method; Populate reads it by method.
void Image::SetFillOrigin(int origin) {
    fillOrigin_ = origin;
    SetDirty();
}
void Image::SetPreserveAspect(bool preserve) {
    preserveAspect_ = preserve;
    SetDirty();
}

// Canvas units at 100 per sprite unit: 200 pixels at 50 pixels per unit ask for 400, at 100 for
// 200. Without a sprite the image asks for nothing.
float Image::PreferredWidth() const {
    if (!sprite_) return 0;
    return sprite_->PixelRect().width * 100.0f / sprite_->pixelsPerUnit;
}
float Image::PreferredHeight() const {
    if (!sprite_) return 0;
    return sprite_->PixelRect().height * 100.0f / sprite_->pixelsPerUnit;
}

void Image::Populate(MeshSink& sink, const Rect& rectIn, Color32 color) const {
    const render::Texture2D* texture = sprite_ ? sprite_->texture.get() : nullptr;
    sink.Begin(texture);
    Rect rect = rectIn;
    Vector2 uv0(0.0f), uv1(1.0f);
    if (sprite_ && texture) {
        const Rect px = sprite_->PixelRect();
        const Vector2 size = TextureSize(texture);
        // Pixels to texture fractions: a 64 x 64 part at (64, 0) of a 128 x 128 texture gives
        // (0.5, 0) to (1, 0.5).
        uv0 = Vector2(px.x, px.y) / size;
        uv1 = Vector2(px.XMax(), px.YMax()) / size;
        // Shrinks the rectangle to the sprite's shape and centres it. A 200 x 100 sprite in 300 x
        // 100 has aspect 2 against 3, so the width becomes 200 and x moves by 50. Sliced images
        // are left out, as they fit any shape by stretching their middle.
        if (preserveAspect_ && px.width > 0 && px.height > 0 && type_ != ImageType::Sliced) {
            const float aspect = px.width / px.height;
            if (rect.width / rect.height > aspect) {
                const float w = rect.height * aspect;
                rect.x += (rect.width - w) / 2;
                rect.width = w;
            } else {
                const float h = rect.width / aspect;
                rect.y += (rect.height - h) / 2;
                rect.height = h;
            }
        }
    }
    const Vector2 min(rect.x, rect.y), max(rect.XMax(), rect.YMax());

    if (type_ == ImageType::Sliced && sprite_ && texture) {
        const Vector2 size = TextureSize(texture);
        const float unit = 100.0f / sprite_->pixelsPerUnit;
        Vector4 b = sprite_->border * unit;  // canvas units
        // Borders wider than the rectangle shrink together.
        const float sx = b.x + b.z > rect.width && b.x + b.z > 0 ? rect.width / (b.x + b.z) : 1.0f;
        // Each axis shrinks by its own factor: borders of 30 and 30 in a height of 40 are scaled
        // by 2/3 to 20 each and meet without overlapping.
        const float sy = b.y + b.w > rect.height && b.y + b.w > 0 ? rect.height / (b.y + b.w) : 1.0f;
        b.x *= sx, b.z *= sx, b.y *= sy, b.w *= sy;
        const float xs[4] = {min.x, min.x + b.x, max.x - b.z, max.x};
        const float ys[4] = {min.y, min.y + b.y, max.y - b.w, max.y};
        // Uses the border in texture pixels, not the scaled `b`, so a shrunken border still shows
        // its whole part of the sprite.
        const float us[4] = {uv0.x, uv0.x + sprite_->border.x / size.x, uv1.x - sprite_->border.z / size.x, uv1.x};
        const float vs[4] = {uv0.y, uv0.y + sprite_->border.y / size.y, uv1.y - sprite_->border.w / size.y, uv1.y};
        // Cells without width or height are skipped, so a sprite with no left border adds no left
        // column.
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
                if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j])
                    sink.Quad({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}, color);
        return;
    }
    if (type_ == ImageType::Filled && fillMethod_ != FillMethod::Radial360) {
        if (fillAmount_ <= 0) return;
        Vector2 a = min, b = max;
        const int axis = fillMethod_ == FillMethod::Horizontal ? 0 : 1;
        // Cuts the quad along one axis: at width 200 and amount 0.25, length is 50, taken from the
        // right end for origin 1 and from the left otherwise. The uvs are cut with it, so the
        // sprite is cropped, not squeezed.
        const float length = (max[axis] - min[axis]) * fillAmount_;
        if (fillOrigin_ == 1) a[axis] = max[axis] - length;
        else b[axis] = min[axis] + length;
        sink.Quad(a, b, UvAt(rect, a, uv0, uv1), UvAt(rect, b, uv0, uv1), color);
        return;
    }
    if (type_ == ImageType::Filled) {
        if (fillAmount_ <= 0) return;
        // A full circle needs no fan: one quad covers it.
        if (fillAmount_ >= 1) {
            sink.Quad(min, max, uv0, uv1, color);
            return;
        }
        constexpr float pi = std::numbers::pi_v<float>;
        const float origins[4] = {-pi / 2, 0, pi / 2, pi};  // bottom, right, top, left
        const float start = origins[std::clamp(fillOrigin_, 0, 3)];
        // Angles grow counter-clockwise, so a clockwise fill sweeps negative. From the top,
        // clockwise, at 0.25, it runs from pi/2 to 0.
        const float sweep = 2 * pi * fillAmount_ * (fillClockwise_ ? -1.0f : 1.0f);
        // The fan's border points: the start, every corner passed, the end.
        std::vector<float> angles{start};
        // Corner angles follow the rectangle's shape; only in a square do they lie at 45 degrees
        // from the axes.
        const float corners[4] = {std::atan2(rect.height, rect.width), std::atan2(rect.height, -rect.width),
                                  std::atan2(-rect.height, -rect.width), std::atan2(-rect.height, rect.width)};
        std::vector<float> passed;
        for (float corner : corners) {
            // Turns the corner's angle into a distance from the start in the sweep's direction:
            // within (-2 pi, 0] clockwise, [0, 2 pi) otherwise. A corner exactly at the start or
            // end isn't added, since it would only make an empty triangle. In the quarter fill of
            // a square, the top right corner has delta -pi/4 and is passed; the others lie beyond
            // the sweep.
            float delta = corner - start;
            if (sweep < 0) {
                while (delta > 0) delta -= 2 * pi;
                while (delta <= -2 * pi) delta += 2 * pi;
                if (delta > sweep && delta < 0) passed.push_back(start + delta);
            } else {
                while (delta < 0) delta += 2 * pi;
                while (delta >= 2 * pi) delta -= 2 * pi;
                if (delta < sweep && delta > 0) passed.push_back(start + delta);
            }
        }
        // Corners were tested in a fixed order; the fan needs them in the order the sweep meets
        // them, or its triangles would overlap.
        std::sort(passed.begin(), passed.end(), [&](float x, float y) { return sweep < 0 ? x > y : x < y; });
        angles.insert(angles.end(), passed.begin(), passed.end());
        angles.push_back(start + sweep);
        const Vector2 centre(rect.x + rect.width / 2, rect.y + rect.height / 2);
        const render::UiVertex c{centre, color, UvAt(rect, centre, uv0, uv1)};
        // Each neighbouring pair of angles makes one triangle with the centre. The quarter fill
        // has pi/2, pi/4 and 0, so two triangles. Without the corner between them, a single
        // triangle would cut it off.
        for (size_t i = 0; i + 1 < angles.size(); ++i) {
            const Vector2 p = OnBorder(rect, angles[i]), q = OnBorder(rect, angles[i + 1]);
            sink.Triangle(c, {p, color, UvAt(rect, p, uv0, uv1)}, {q, color, UvAt(rect, q, uv0, uv1)});
        }
        return;
    }
    // Simple images end here, and so do sliced ones without a sprite or texture, which have no
    // borders to keep.
    sink.Quad(min, max, uv0, uv1, color);
}

void RawImage::SetTexture(std::shared_ptr<render::Texture2D> texture) {
    texture_ = std::move(texture);
    SetDirty();
}
void RawImage::SetUvRect(const Rect& uv) {
    uvRect_ = uv;
    SetDirty();
}
// The uv rectangle is passed on unchanged, even outside 0..1; what shows there is up to the
// texture's sampling.
void RawImage::Populate(MeshSink& sink, const Rect& rect, Color32 color) const {
    sink.Begin(texture_.get());
    sink.Quad({rect.x, rect.y}, {rect.XMax(), rect.YMax()}, {uvRect_.x, uvRect_.y}, {uvRect_.XMax(), uvRect_.YMax()},
              color);
}
// Counts the part shown: a 512-pixel texture with a uv width of 0.5 asks for 256.
float RawImage::PreferredWidth() const { return texture_ ? static_cast<float>(texture_->Width()) * uvRect_.width : 0; }
float RawImage::PreferredHeight() const {
    return texture_ ? static_cast<float>(texture_->Height()) * uvRect_.height : 0;
}

// Clips and masks aren't graphics and can't reach Graphic's protected SetDirty, so they mark the
// change themselves.
void ClipRect::OnEnable() { detail::MarkChanged(); }
void ClipRect::OnDisable() { detail::MarkChanged(); }
void StencilMask::SetShowMaskGraphic(bool show) {
    showMaskGraphic_ = show;
    detail::MarkChanged();
}
void StencilMask::OnEnable() { detail::MarkChanged(); }
void StencilMask::OnDisable() { detail::MarkChanged(); }

}  // namespace korvan::ui
