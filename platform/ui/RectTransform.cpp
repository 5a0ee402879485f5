/*
 * Keeps a UI rectangle as anchors, pivot, anchored position and size delta, and works out its size
 * and position from these on request. Size() climbs the chain of parent rectangles on each call,
 * so a parent's resize needs no refresh below it; only the engine transform lags until
 * ApplyPosition() copies the position into it. Changes raise one counter shared by the UI, and
 * CheckSize() reports a size that differs from the one it saw last.
 */
#include "platform/ui/RectTransform.h"

#include <stdexcept>

#include "platform/engine/Transform.h"

namespace korvan::ui {
namespace detail {
namespace {
uint64_t changes = 1;
}
uint64_t ChangeCount() { return changes; }
// A plain increment without a lock, which relies on the UI staying on the main thread.
void MarkChanged() { ++changes; }
}  // namespace detail

RectTransform::RectTransform() = default;

void RectTransform::Changed() {
    detail::MarkChanged();
}

void RectTransform::SetAnchorMin(Vector2 value) {
    // Equal values do not count as a change, so a group that places its children where they
    // already are leaves the counter alone.
    if (anchorMin_ == value) return;
    anchorMin_ = value;
    Changed();
}
void RectTransform::SetAnchorMax(Vector2 value) {
    if (anchorMax_ == value) return;
    anchorMax_ = value;
    Changed();
}
void RectTransform::SetPivot(Vector2 value) {
    if (pivot_ == value) return;
    pivot_ = value;
    Changed();
}
void RectTransform::SetAnchoredPosition(Vector2 value) {
    if (anchoredPosition_ == value) return;
    anchoredPosition_ = value;
    Changed();
}
void RectTransform::SetSizeDelta(Vector2 value) {
    if (sizeDelta_ == value) return;
    sizeDelta_ = value;
    Changed();
}
// Moves the lower left corner and leaves OffsetMax() where it was. With size 100, pivot 0.5 and
// position 0, going from -50 to -30 makes size 80 and position 10, so the upper end stays at 50.
void RectTransform::SetOffsetMin(Vector2 value) {
    const Vector2 offset = value - OffsetMin();
    sizeDelta_ -= offset;
    anchoredPosition_ += offset * (Vector2(1.0f) - pivot_);
    Changed();
}
// The mirror case: weighting the shift by the pivot keeps OffsetMin() in place while the upper
// right corner moves.
void RectTransform::SetOffsetMax(Vector2 value) {
    const Vector2 offset = value - OffsetMax();
    sizeDelta_ += offset;
    anchoredPosition_ += offset * pivot_;
    Changed();
}
void RectTransform::Stretch() {
    anchorMin_ = Vector2(0.0f);
    anchorMax_ = Vector2(1.0f);
    anchoredPosition_ = Vector2(0.0f);
    sizeDelta_ = Vector2(0.0f);
    Changed();
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    RectTransform* parent = ParentRect();
    const float parentSize = parent ? parent->Size()[axis] : 0.0f;
    // The anchor box supplies part of the size: with anchors 0.25 and 0.75 in a parent of 400 it
    // is 200, so a size of 300 needs a delta of 100.
    sizeDelta_[axis] = size - parentSize * (anchorMax_[axis] - anchorMin_[axis]);
    Changed();
}

// Looks at the direct parent only. One without a RectTransform makes this rectangle a root, even
// if another rectangle lies further up.
RectTransform* RectTransform::ParentRect() const {
    auto parent = GetTransform().Parent();
    if (!parent) return nullptr;
    auto rect = parent->GetGameObject().GetComponent<RectTransform>();
    return rect ? rect.Get() : nullptr;
}

Vector2 RectTransform::Size() const {
    RectTransform* parent = ParentRect();
    const Vector2 parentSize = parent ? parent->Size() : Vector2(0.0f);
    return parentSize * (anchorMax_ - anchorMin_) + sizeDelta_;
}

Rect RectTransform::GetRect() const {
    const Vector2 size = Size();
    return Rect{-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

void RectTransform::ApplyPosition() {
    RectTransform* parent = ParentRect();
    if (!parent) return;  // a root is placed by its owner (a canvas places itself on the screen)
    // This rectangle is relative to the parent's pivot, as the local position is. A parent 400
    // wide with pivot 0.5 begins at -200, so anchors at 0 and an anchored position of 30 give
    // -170.
    const Rect p = parent->GetRect();
    const Vector2 pmin(p.x, p.y), psize(p.width, p.height);
    const Vector2 boxMin = pmin + anchorMin_ * psize;
    const Vector2 boxMax = pmin + anchorMax_ * psize;
    const Vector2 position = boxMin + (boxMax - boxMin) * pivot_ + anchoredPosition_;
    engine::Transform& transform = GetTransform();
    const Vector3 local = transform.LocalPosition();
    // Writes only on a difference, so settled rectangles leave the engine transform untouched.
    if (local.x != position.x || local.y != position.y) transform.SetLocalPosition({position.x, position.y, local.z});
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    // Bring this object's and its ancestors' positions up to date first.
    std::vector<RectTransform*> chain;
    // ApplyPosition() writes to transforms, hence the const_cast: this const call can move the
    // object and its ancestors.
    for (RectTransform* r = const_cast<RectTransform*>(this); r; r = r->ParentRect()) chain.push_back(r);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->ApplyPosition();
    const Rect r = GetRect();
    const engine::Transform& t = GetTransform();
    return {t.TransformPoint({r.x, r.y, 0}), t.TransformPoint({r.x, r.YMax(), 0}),
            t.TransformPoint({r.XMax(), r.YMax(), 0}), t.TransformPoint({r.XMax(), r.y, 0})};
}

void RectTransform::SetParent(RectTransform& parent, bool keepWorld) {
    GetTransform().SetParent(&parent.GetTransform(), keepWorld);
    Changed();
}
void RectTransform::SetAsFirstSibling() {
    GetTransform().SetAsFirstSibling();
    Changed();
}
void RectTransform::SetAsLastSibling() {
    GetTransform().SetAsLastSibling();
    Changed();
}

void RectTransform::CheckSize() {
    const Vector2 size = Size();
    if (size == lastSize_) return;
    // The negative start value means no size was seen yet, so the first check records a size and
    // raises nothing.
    const bool first = lastSize_.x < 0;
    // Stored before the events, so a listener that calls CheckSize() again finds no difference.
    lastSize_ = size;
    if (first) return;
    sizeChanged_.Invoke(size);
    sizeChanges_.OnNext(size);
}

engine::Ref<engine::GameObject> MakeUiObject(std::string name, RectTransform* parent) {
    auto object = engine::GameObject::Create(std::move(name), parent ? &parent->GetTransform() : nullptr);
    object->AddComponent<RectTransform>();
    detail::MarkChanged();
    return object;
}

RectTransform& RectOf(const engine::GameObject& object) {
    auto rect = object.GetComponent<RectTransform>();
    if (!rect) throw std::logic_error("'" + object.Name() + "' has no RectTransform");
    return *rect;
}

}  // namespace korvan::ui
