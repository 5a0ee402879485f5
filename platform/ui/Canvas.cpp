/*
 * Draws the objects under the root canvases into a screen framebuffer and records what was drawn
 * so that points can be hit-tested later. A render first places and scales the root canvases, then
 * compares a hash of their trees and a change counter with the last drawn frame. If either
 * differs, or the caller forces it, the objects are laid out and walked in passes by sorting
 * order. The walk hands alpha, clip and mask state down to children and leaves ray entries and
 * mask quads, which raycasts read until the next drawn frame replaces them.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include <glm/mat4x4.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"
#include "platform/text/GlyphAtlas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"

namespace korvan::ui {

using Quad2 = std::array<Vector2, 4>;  // bottom left, top left, top right, bottom right

namespace {

bool InQuad(const Quad2& q, Vector2 p) {
    // Inside when on the same side of all four edges (either winding).
    int sign = 0;
    for (int i = 0; i < 4; ++i) {
        const Vector2 a = q[i], b = q[(i + 1) % 4];
        // The sign of the cross product tells the side of edge a-b. For corners (0,0), (0,2),
        // (2,2), (2,0), point (1,1) gives -2 on all four edges and is inside; point (3,1) gives
        // -6, -2, then +2, and is rejected at the third edge. The test holds for convex quads.
        const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        // A point on an edge's line has no side, so that edge is skipped and border points count
        // as inside.
        if (cross == 0) continue;
        const int s = cross > 0 ? 1 : -1;
        if (sign == 0) sign = s;
        else if (s != sign) return false;
    }
    return true;
}

// Gives the axis-aligned box around the corners, which is larger than the quad itself once the
// quad is rotated.
Rect Bounds(const Quad2& q) {
    float x0 = q[0].x, x1 = q[0].x, y0 = q[0].y, y1 = q[0].y;
    for (auto& p : q) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.XMax(), b.XMax()), y1 = std::min(a.YMax(), b.YMax());
    // Rectangles that do not meet give a zero size instead of a negative one: x ranges 0..10 and
    // 20..30 yield x0 = 20, x1 = 10 and width 0.
    return Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool Overlaps(const Rect& a, const Rect& b) {
    // The comparisons are strict, so rectangles that merely share an edge do not overlap.
    return a.x < b.XMax() && b.x < a.XMax() && a.y < b.YMax() && b.y < a.YMax();
}

Quad2 ScreenQuad(const RectTransform& rect) {
    const Rect r = rect.GetRect();
    const glm::mat4 m = rect.GetTransform().LocalToWorldMatrix();
    auto at = [&](float x, float y) {
        // An overlay root is placed and scaled so that its world units are pixels, which makes the
        // world x and y usable as screen coordinates directly. Depth is dropped.
        const glm::vec4 p = m * glm::vec4(x, y, 0, 1);
        return Vector2(p.x, p.y);
    };
    return {at(r.x, r.y), at(r.x, r.YMax()), at(r.XMax(), r.YMax()), at(r.XMax(), r.y)};
}

// Folds one value into a running hash. The result depends on order, so the same objects in another
// sibling order normally hash differently. The unsigned arithmetic is meant to wrap.
uint64_t Mix(uint64_t h, uint64_t v) { return (h ^ (v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2))) * 1099511628211ull; }

// Turns a graphic's own-space mesh into draw items on the framebuffer.
class CanvasSink final : public MeshSink {
public:
    CanvasSink(render::ScreenFramebuffer& target, const glm::mat4& m, float scale, const render::UiDrawItem& state)
        : target_(target), m_(m), scale_(scale), state_(state) {
        // glm matrices are indexed by column, so these two terms are the y part of the x axis and
        // the x part of the y axis. With both zero, a rectangle stays a rectangle on screen.
        // Quarter turns fail this test and take the triangle path.
        axisAligned_ = m[0][1] == 0 && m[1][0] == 0;
    }
    // The last batch has no later call to push it out, so it is drawn when the sink goes out of
    // scope. DrawGraphic relies on this to finish one graphic before the next starts.
    ~CanvasSink() override { Flush(); }

    void Begin(const render::Texture2D* texture, const uint8_t* coverage, int coverageSize) override {
        // Pending vertices belong to the previous texture and must be drawn before the state
        // changes.
        Flush();
        state_.texture = texture;
        state_.coverage = coverage;
        state_.coverageSize = coverageSize;
    }
    void Quad(Vector2 min, Vector2 max, Vector2 uv0, Vector2 uv1, Color32 color) override {
        if (axisAligned_) {
            Use(true);
            const Vector2 a = At(min), b = At(max);
            // A negative scale swaps the corners, so they are sorted again and the texture
            // coordinates follow. With x scaled by -1, 0..10 becomes 0..-10: lo.x is -10 and takes
            // uv1.x, which keeps the image mirrored.
            const Vector2 lo(std::min(a.x, b.x), std::min(a.y, b.y)), hi(std::max(a.x, b.x), std::max(a.y, b.y));
            const Vector2 uvLo(a.x <= b.x ? uv0.x : uv1.x, a.y <= b.y ? uv0.y : uv1.y);
            const Vector2 uvHi(a.x <= b.x ? uv1.x : uv0.x, a.y <= b.y ? uv1.y : uv0.y);
            auto& v = item_.vertices;
            v.push_back({lo, color, uvLo});
            v.push_back({{lo.x, hi.y}, color, {uvLo.x, uvHi.y}});
            v.push_back({hi, color, uvHi});
            v.push_back({{hi.x, lo.y}, color, {uvHi.x, uvLo.y}});
            return;
        }
        const render::UiVertex bl{min, color, uv0}, tl{{min.x, max.y}, color, {uv0.x, uv1.y}}, tr{max, color, uv1},
            br{{max.x, min.y}, color, {uv1.x, uv0.y}};
        Triangle(bl, tl, tr);
        Triangle(bl, tr, br);
    }
    void Triangle(const render::UiVertex& a, const render::UiVertex& b, const render::UiVertex& c) override {
        Use(false);
        // Indices are relative to the current batch, and vertices are not shared between
        // triangles: the second triangle in a batch starts at base 3 and adds 3, 4, 5.
        const uint32_t base = static_cast<uint32_t>(item_.vertices.size());
        for (const auto* v : {&a, &b, &c}) item_.vertices.push_back({At(v->position), v->color, v->uv});
        item_.indices.insert(item_.indices.end(), {base, base + 1, base + 2});
    }
    float PixelScale() const override { return scale_; }

private:
    Vector2 At(Vector2 p) const {
        const glm::vec4 w = m_ * glm::vec4(p.x, p.y, 0, 1);
        return {w.x, w.y};
    }
    // Makes sure the open batch is of the wanted kind. Quads carry four vertices and no indices
    // while triangles carry indices, so the two cannot share an item; switching kind draws the old
    // batch first, which also preserves draw order.
    void Use(bool quads) {
        if (open_ && item_.quads == quads) return;
        Flush();
        item_ = state_;
        item_.quads = quads;
        open_ = true;
    }
    void Flush() {
        if (open_ && !item_.vertices.empty()) render::Draw(target_, item_);
        open_ = false;
        item_.vertices.clear();
        item_.indices.clear();
    }

    render::ScreenFramebuffer& target_;
    glm::mat4 m_;
    float scale_;
    render::UiDrawItem state_;
    render::UiDrawItem item_;
    bool open_ = false;
    bool axisAligned_ = true;
};

}  // namespace

class UiSystem::Impl {
public:
    render::ScreenFramebuffer framebuffer;
    text::GlyphAtlas atlas{1024};
    Color32 clearColor{0, 0, 0, 255};
    std::vector<engine::Ref<Canvas>> canvases;
    uint64_t lastSignature = 0;
    bool drew = false;
    bool moved = false;  // a pose under a canvas changed since the last signature

    // What a raycast needs to know about one drawn graphic, captured at draw time so that no tree
    // walk is needed later. The mask quads that apply to it are the maskCount entries of masks
    // starting at maskFrom.
    struct RayEntry {
        engine::Ref<Graphic> graphic;
        Quad2 quad;
        Rect bounds;
        bool clipped = false;
        Rect clip;
        int maskFrom = 0, maskCount = 0;  // into masks
        int sortingOrder = 0;
        int drawIndex = 0;
    };
    std::vector<RayEntry> rays;
    std::vector<Quad2> masks;

    // State inherited down the tree. Walk takes it by value, so what one branch changes does not
    // leak into its siblings.
    struct Context {
        float alpha = 1;
        bool blocks = true;
        bool clipped = false;
        Rect clip;
        uint8_t depth = 0;
        std::vector<int> maskIndices;
        int sortingOrder = 0;
        float scale = 1;
    };
    struct Pass {
        Canvas* canvas;
        Context context;
        int sequence;
    };

    // Places root canvases on the screen and lays out what changed.
    void UpdateCanvases(bool layoutAll) {
        // Disabling a canvas leaves it in the list, so entries go away here, once their object is
        // gone.
        std::erase_if(canvases, [](const engine::Ref<Canvas>& c) { return !c; });
        const Vector2 screen(static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height()));
        for (auto& ref : canvases) {
            Canvas& canvas = *ref;
            if (!canvas.IsActiveAndEnabled() || !canvas.IsRootCanvas()) continue;
            // The scaler runs before the rectangle is sized because the size depends on the
            // factor. A factor of zero or less is ignored by SetScaleFactor and the previous one
            // stays.
            if (auto scaler = canvas.GetComponent<CanvasScaler>(); scaler && scaler->IsActiveAndEnabled())
                canvas.SetScaleFactor(scaler->FactorFor(screen));
            RectTransform& rect = RectOf(canvas.GetGameObject());
            const float s = canvas.ScaleFactor();
            if (canvas.GetRenderMode() != RenderMode::WorldSpace) {
                rect.SetPivot(Vector2(0.5f));
                rect.SetAnchorMin(Vector2(0.5f));
                rect.SetAnchorMax(Vector2(0.5f));
                // The size is in canvas units and the transform scales it back to pixels: a
                // 1600x900 screen at factor 2 gives 800x450 units, scaled by 2 and centred at
                // (800, 450).
                rect.SetSizeDelta(screen / s);
                engine::Transform& t = canvas.GetTransform();
                const Vector3 position(screen.x / 2, screen.y / 2, 0);
                if (t.LocalPosition() != position) t.SetLocalPosition(position);
                if (t.LocalScale() != Vector3(s, s, 1)) t.SetLocalScale({s, s, 1});
            }
            if (layoutAll) ForceLayout(rect);
        }
    }

    // Visits a parent before its children and includes inactive objects.
    void CheckSizes(engine::Transform& t) {
        if (auto rect = t.GetGameObject().GetComponent<RectTransform>()) rect->CheckSize();
        for (int i = 0; i < t.ChildCount(); ++i) CheckSizes(t.GetChild(i));
    }

    // A hash of what would be drawn: objects and their activity; moved poses set `moved`.
    uint64_t Signature(engine::Transform& t, uint64_t h) {
        engine::GameObject& o = t.GetGameObject();
        // The lowest bit holds the activity: id 21 gives 43 when active and 42 when not, so
        // toggling an object changes the hash.
        h = Mix(h, static_cast<uint64_t>(o.GetInstanceID()) * 2 + (o.ActiveSelf() ? 1 : 0));
        // Nothing below an inactive object is drawn, so its subtree is neither hashed nor cleared
        // of changed flags.
        if (!o.ActiveSelf()) return h;
        if (t.HasChanged()) moved = true;
        t.SetHasChanged(false);
        // Components' enable and disable mark the UI changed themselves.
        for (int i = 0; i < t.ChildCount(); ++i) h = Mix(h, Signature(t.GetChild(i), h));
        return h;
    }

    // Emits one graphic with the given clip and stencil state. Pixels are tested against ref and,
    // when writeStencil is set, writeValue is stored; masks use this both to mark and to unmark
    // their area, with writeColor off where the shape must stay invisible.
    void DrawGraphic(Graphic& graphic, RectTransform& rect, const Context& ctx, render::StencilCompare compare,
                     uint8_t ref, bool writeStencil, bool writeColor, uint8_t writeValue = 0) {
        render::UiDrawItem state;
        state.clipped = ctx.clipped;
        state.clip = ctx.clip;
        state.stencilCompare = compare;
        state.stencilRef = ref;
        state.writeStencil = writeStencil;
        state.stencilWriteValue = writeValue;
        state.writeColor = writeColor;
        Color c = graphic.GetColor();
        c.a *= ctx.alpha;
        CanvasSink sink(framebuffer, graphic.GetTransform().LocalToWorldMatrix(), ctx.scale, state);
        graphic.Populate(sink, rect.GetRect(), ToColor32(c));
    }

    void Walk(engine::Transform& t, Context ctx, Canvas* canvas, std::vector<Pass>& deferred, int& drawIndex) {
        engine::GameObject& o = t.GetGameObject();
        if (!o.ActiveSelf()) return;
        // A canvas with its own order is put off to a later pass. That pass starts Walk at the
        // same object with canvas set to it, so this test fails there and the canvas is drawn
        // instead of being deferred again.
        if (auto nested = o.GetComponent<Canvas>(); nested && nested.Get() != canvas) {
            if (!nested->Enabled()) return;  // draws nothing, takes no rays, with all below
            if (nested->OverrideSorting()) {
                // Copied before the object's own CanvasGroup is applied below, since the later
                // pass visits this object again and would otherwise multiply its alpha twice.
                Context own = ctx;
                own.sortingOrder = nested->SortingOrder();
                deferred.push_back({nested.Get(), own, static_cast<int>(deferred.size())});
                return;
            }
        }
        if (auto group = o.GetComponent<CanvasGroup>(); group && group->Enabled()) {
            ctx.alpha *= group->Alpha();
            if (!group->BlocksRaycasts()) ctx.blocks = false;
        }
        auto rect = o.GetComponent<RectTransform>();
        if (!rect) return;
        auto graphic = o.GetComponent<Graphic>();
        if (graphic && !graphic->Enabled()) graphic = nullptr;
        auto mask = o.GetComponent<StencilMask>();
        // A mask without an enabled graphic has no shape to mark, so it does not mask at all.
        const bool masking = mask && mask->Enabled() && graphic;
        Quad2 quad{};
        bool haveQuad = false;
        if (graphic || masking) {
            quad = ScreenQuad(*rect);
            haveQuad = true;
        }

        if (graphic) {
            const Rect bounds = Bounds(quad);
            const bool culled = ctx.clipped && !Overlaps(bounds, ctx.clip);
            graphic->SetCulled(culled);
            if (!culled) {
                if (masking) {
                    // Marks the stencil one deeper where the mask's graphic covers, inside the
                    // parent mask.
                    DrawGraphic(*graphic, *rect, ctx, render::StencilCompare::Equal, ctx.depth, true,
                                mask->ShowMaskGraphic(), static_cast<uint8_t>(ctx.depth + 1));
                } else {
                    // Outside masks, or for a graphic that is not maskable, the stencil is
                    // ignored. A comparison supplied by the material overrides either choice.
                    render::StencilCompare compare = render::StencilCompare::Always;
                    if (graphic->Maskable() && ctx.depth > 0) compare = render::StencilCompare::Equal;
                    if (auto fromMaterial = graphic->MaterialStencilCompare()) compare = *fromMaterial;
                    DrawGraphic(*graphic, *rect, ctx, compare, ctx.depth, false, true);
                }
                // Culled graphics never reach this point, so they take no rays.
                if (graphic->RaycastTarget() && ctx.blocks) {
                    RayEntry entry;
                    entry.graphic = graphic;
                    entry.quad = quad;
                    entry.bounds = bounds;
                    entry.clipped = ctx.clipped;
                    entry.clip = ctx.clip;
                    entry.maskFrom = static_cast<int>(masks.size());
                    // Mask quads are copied so that an entry's masks lie side by side: with
                    // indices {0, 3} and five quads stored, the copies land at 5 and 6, giving
                    // maskFrom 5 and maskCount 2.
                    for (int m : ctx.maskIndices) masks.push_back(masks[static_cast<size_t>(m)]);
                    entry.maskCount = static_cast<int>(ctx.maskIndices.size());
                    entry.sortingOrder = ctx.sortingOrder;
                    entry.drawIndex = drawIndex;
                    rays.push_back(entry);
                }
            }
            ++drawIndex;
        }

        // Clip and mask affect children, not the object that owns them, so they go into a separate
        // context after its own graphic is drawn.
        Context inner = ctx;
        if (auto clip = o.GetComponent<ClipRect>(); clip && clip->Enabled()) {
            // Clipping works on upright rectangles, so a rotated ClipRect clips to its bounding
            // box. Nested clips can only shrink the area.
            const Rect area = Bounds(ScreenQuad(*rect));
            inner.clip = inner.clipped ? Intersect(inner.clip, area) : area;
            inner.clipped = true;
        }
        if (masking && haveQuad) {
            inner.depth = static_cast<uint8_t>(ctx.depth + 1);
            masks.push_back(quad);
            inner.maskIndices.push_back(static_cast<int>(masks.size()) - 1);
        }
        for (int i = 0; i < t.ChildCount(); ++i) Walk(t.GetChild(i), inner, canvas, deferred, drawIndex);
        // Must follow the children, which test against the deeper value. A mask at depth 1 turned
        // 1 into 2; this pass finds the 2 and writes 1 back. A culled mask drew no mark, so there
        // is nothing to undo.
        if (masking && !graphic->IsCulled()) {
            // Undoes this mask's mark so later siblings see the parent's stencil again.
            DrawGraphic(*graphic, *rect, inner, render::StencilCompare::Equal, inner.depth, true, false, ctx.depth);
        }
    }

    void Render(bool force) {
        framebuffer.Resize(engine::Screen::Width(), engine::Screen::Height());
        const uint64_t before = detail::ChangeCount();
        // Applies scale factors and screen size without layout, so that their effects are seen by
        // the comparison below while an idle frame skips the costly part.
        UpdateCanvases(false);
        // Hashing the framebuffer size makes a resize count as a change.
        uint64_t signature = Mix(framebuffer.Width(), framebuffer.Height());
        std::vector<Canvas*> roots;
        for (auto& ref : canvases)
            if (ref && ref->IsActiveAndEnabled() && ref->IsRootCanvas()) roots.push_back(ref.Get());
        for (Canvas* c : roots) signature = Signature(c->GetTransform(), Mix(signature, static_cast<uint64_t>(c->SortingOrder())));
        const bool changed =
            moved || detail::ChangeCount() != lastChange || before != lastChange || signature != lastSignature;
        moved = false;
        if (!changed && !force) {
            drew = false;
            return;
        }
        UpdateCanvases(true);
        for (Canvas* c : roots) CheckSizes(c->GetTransform());
        // Layout may have moved things: take the poses it left as the new baseline.
        signature = Mix(framebuffer.Width(), framebuffer.Height());
        for (Canvas* c : roots) signature = Signature(c->GetTransform(), Mix(signature, static_cast<uint64_t>(c->SortingOrder())));
        lastSignature = signature;
        moved = false;

        framebuffer.Clear(clearColor);
        framebuffer.ClearStencil();
        rays.clear();
        masks.clear();
        std::vector<Pass> passes;
        int sequence = 0;
        for (Canvas* c : roots) {
            if (c->GetRenderMode() == RenderMode::WorldSpace) continue;
            Context ctx;
            ctx.sortingOrder = c->SortingOrder();
            ctx.scale = c->ScaleFactor();
            passes.push_back({c, ctx, sequence++});
        }
        // Passes by sorting order; nested canvases with their own order join as they are found.
        size_t done = 0;
        while (done < passes.size()) {
            std::stable_sort(passes.begin() + static_cast<std::ptrdiff_t>(done), passes.end(),
                             [](const Pass& a, const Pass& b) { return a.context.sortingOrder < b.context.sortingOrder; });
            // Copied, not referenced, because deferred canvases are appended to passes below and
            // may move its storage. Sorting just the undone tail lets newcomers fall in place:
            // with roots at 0 and 5, a nested canvas at 3 found in the first pass is drawn before
            // 5.
            Pass pass = passes[done++];
            std::vector<Pass> deferred;
            int drawIndex = 0;
            framebuffer.ClearStencil();
            Walk(pass.canvas->GetTransform(), pass.context, pass.canvas, deferred, drawIndex);
            for (auto& d : deferred) passes.push_back(d);
        }
        // Topmost first: higher sorting order, then later drawn.
        for (size_t i = 0; i < rays.size(); ++i) rays[i].drawIndex = static_cast<int>(i);
        std::stable_sort(rays.begin(), rays.end(), [](const RayEntry& a, const RayEntry& b) {
            if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
            return a.drawIndex > b.drawIndex;
        });
        // Read last, so changes counted during this layout and draw do not by themselves cause
        // another redraw next frame.
        lastChange = detail::ChangeCount();
        drew = true;
    }

    uint64_t lastChange = 0;
};

namespace {

struct Holder {
    std::unique_ptr<UiSystem> system;
    std::weak_ptr<int> alive;
    DisposablePtr hook;
};

Holder& TheHolder() {
    static Holder holder;
    return holder;
}

}  // namespace

UiSystem::UiSystem(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// Builds the system on first use and again once the token has expired. The render callback holds
// the lasting strong reference to the token, so destroying that callback makes the next call start
// with a fresh system.
UiSystem& UiSystem::Current() {
    Holder& holder = TheHolder();
    if (!holder.system || holder.alive.expired()) {
        holder.system.reset(new UiSystem(std::make_unique<Impl>()));
        auto token = std::make_shared<int>(0);
        holder.alive = token;
        holder.hook = engine::Runtime::Current().OnRender([token] { UiSystem::Current().Render(); });
    }
    return *holder.system;
}

render::ScreenFramebuffer& UiSystem::Framebuffer() { return impl_->framebuffer; }
text::GlyphAtlas& UiSystem::Atlas() { return impl_->atlas; }
void UiSystem::SetClearColor(Color32 color) {
    impl_->clearColor = color;
    detail::MarkChanged();
}
void UiSystem::Render(bool force) { impl_->Render(force); }
void UiSystem::UpdateCanvases() { impl_->UpdateCanvases(true); }
bool UiSystem::LastRenderDrew() const { return impl_->drew; }

// Geometry, clips and masks come from the last drawn frame, while enabled state and RaycastTarget
// are read live. The entries were sorted when drawn, so hits come out topmost first without
// sorting here.
std::vector<RaycastHit> UiSystem::RaycastAll(Vector2 point) {
    std::vector<RaycastHit> hits;
    for (const auto& entry : impl_->rays) {
        if (!entry.graphic || !entry.graphic->IsActiveAndEnabled() || !entry.graphic->RaycastTarget()) continue;
        if (!entry.bounds.Contains(point) && !InQuad(entry.quad, point)) continue;
        if (!InQuad(entry.quad, point)) continue;
        if (entry.clipped && !entry.clip.Contains(point)) continue;
        bool inMasks = true;
        for (int m = 0; m < entry.maskCount && inMasks; ++m)
            inMasks = InQuad(impl_->masks[static_cast<size_t>(entry.maskFrom + m)], point);
        if (!inMasks) continue;
        hits.push_back({entry.graphic, entry.sortingOrder, entry.drawIndex});
    }
    return hits;
}

void Canvas::SetRenderMode(RenderMode mode) {
    renderMode_ = mode;
    detail::MarkChanged();
}
void Canvas::SetSortingOrder(int order) {
    if (sortingOrder_ == order) return;
    sortingOrder_ = order;
    detail::MarkChanged();
}
void Canvas::SetOverrideSorting(bool value) {
    overrideSorting_ = value;
    detail::MarkChanged();
}
// A nested canvas reports the factor of its root, not the value stored on itself.
float Canvas::ScaleFactor() const {
    if (IsRootCanvas()) return scaleFactor_;
    return const_cast<Canvas*>(this)->RootCanvas().scaleFactor_;
}
void Canvas::SetScaleFactor(float factor) {
    if (factor <= 0 || factor == scaleFactor_) return;
    scaleFactor_ = factor;
    detail::MarkChanged();
}
bool Canvas::IsRootCanvas() const {
    auto parent = GetTransform().Parent();
    return !parent || !parent->GetGameObject().GetComponentInParent<Canvas>();
}
Canvas& Canvas::RootCanvas() {
    Canvas* root = this;
    // Goes all the way up and keeps the last canvas found, whether or not it is enabled.
    for (auto parent = GetTransform().Parent(); parent; parent = parent->Parent())
        if (auto c = parent->GetGameObject().GetComponent<Canvas>()) root = c.Get();
    return *root;
}
void Canvas::OnEnable() {
    auto& list = UiSystem::Current().impl_->canvases;
    // Re-enabling finds the entry left from before, so a canvas is not listed twice.
    if (std::find(list.begin(), list.end(), engine::Ref<Canvas>(this)) == list.end()) list.emplace_back(this);
    detail::MarkChanged();
}
void Canvas::OnDisable() { detail::MarkChanged(); }

float CanvasScaler::FactorFor(Vector2 screen) const {
    if (mode_ == ScaleMode::ConstantPixelSize) return scaleFactor_;
    // The logarithms need positive ratios, so a missing size falls back to no scaling.
    if (reference_.x <= 0 || reference_.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    const float logW = std::log2(screen.x / reference_.x);
    const float logH = std::log2(screen.y / reference_.y);
    // Blending logarithms treats doubling and halving as opposites. With reference 800x600, a
    // 1600x300 screen and match 0.5, the logs are 1 and -1 and the factor is 1; match 0 gives 2
    // and match 1 gives 0.5.
    return std::pow(2.0f, logW + (logH - logW) * match_);
}

void CanvasGroup::SetAlpha(float alpha) {
    // Setting the same alpha again leaves the counter alone, so it does not force a redraw.
    if (alpha_ == alpha) return;
    alpha_ = alpha;
    detail::MarkChanged();
}
void CanvasGroup::SetInteractable(bool value) {
    interactable_ = value;
    detail::MarkChanged();
}
void CanvasGroup::SetBlocksRaycasts(bool value) {
    blocksRaycasts_ = value;
    detail::MarkChanged();
}
void CanvasGroup::OnEnable() { detail::MarkChanged(); }
void CanvasGroup::OnDisable() { detail::MarkChanged(); }

}  // namespace korvan::ui
