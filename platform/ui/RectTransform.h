#pragma once
// RectTransform: a UI object's rectangle, placed by anchors in its parent's rectangle.

#include <array>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/rx/Subject.h"

namespace korvan::ui {

// The rectangle of a UI object, stored as anchors, pivot, anchored position and size delta, in
// the units of its parent (canvas units). With parent rectangle P: the anchor box is P.min +
// anchors x P.size, the size is the anchor box's plus SizeDelta, and the object's local position
// is the anchor box lerped by the pivot, plus AnchoredPosition. The engine transform's local x, y
// follow; its z, rotation and scale stay the object's own. A parent's resize keeps the children's
// anchored values. A root rectangle (no parent rectangle) is SizeDelta large.
//
// Main-thread only. Each UI object is made with one (MakeUiObject) and keeps it.
class RectTransform final : public engine::Component {
public:
    RectTransform();

    Vector2 AnchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vector2 value);
    Vector2 AnchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vector2 value);
    Vector2 Pivot() const { return pivot_; }
    void SetPivot(Vector2 value);
    Vector2 AnchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(Vector2 value);
    Vector2 SizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 value);
    Vector2 OffsetMin() const { return anchoredPosition_ - sizeDelta_ * pivot_; }
    void SetOffsetMin(Vector2 value);
    Vector2 OffsetMax() const { return anchoredPosition_ + sizeDelta_ * (Vector2(1.0f) - pivot_); }
    void SetOffsetMax(Vector2 value);
    // Anchors (0, 0)-(1, 1) and offsets 0: the parent's whole rectangle.
    void Stretch();
    // Sets a size along one axis (0: x, 1: y) keeping the anchors' box: SizeDelta follows.
    void SetSizeWithCurrentAnchors(int axis, float size);

    // The rectangle in the object's own space (relative to the pivot).
    Rect GetRect() const;
    Vector2 Size() const;
    // World corners: bottom left, top left, top right, bottom right.
    std::array<Vector3, 4> GetWorldCorners() const;

    // The parent's rectangle, or none for a root.
    RectTransform* ParentRect() const;
    // Reparents keeping local values (appended last) unless `keepWorld`.
    void SetParent(RectTransform& parent, bool keepWorld = false);
    void SetAsFirstSibling();
    void SetAsLastSibling();

    // Writes the local position from the anchored values (canvases do it in their update).
    void ApplyPosition();

    // Once per change of Size(), checked after each layout.
    engine::IEvent<Vector2>& SizeChanged() { return sizeChanged_; }
    rx::Observable<Vector2> SizeChanges() const { return sizeChanges_; }
    // Canvas update: raises the size events when the size differs from the last one seen.
    void CheckSize();

private:
    void Changed();

    Vector2 anchorMin_{0.5f}, anchorMax_{0.5f}, pivot_{0.5f};
    Vector2 anchoredPosition_{0.0f}, sizeDelta_{100.0f, 100.0f};
    Vector2 lastSize_{-1.0f};
    engine::Event<Vector2> sizeChanged_;
    rx::Subject<Vector2> sizeChanges_;
};

// A new active UI object with a RectTransform under `parent` (none: a root).
engine::Ref<engine::GameObject> MakeUiObject(std::string name, RectTransform* parent = nullptr);
// The object's RectTransform; fails with std::logic_error naming the object when it has none.
RectTransform& RectOf(const engine::GameObject& object);

namespace detail {
// Grows with every change of any UI object's drawn or laid out state; canvases compare it to
// know whether a frame changed anything.
uint64_t ChangeCount();
void MarkChanged();
}  // namespace detail

}  // namespace korvan::ui
