/*
 * Sizes and places a tree of UI rectangles in one pass, driven by ForceLayout(). It lists the
 * active rectangles parents first and settles widths before heights, since wrapped text and
 * flexible grids derive their height from their width. On each axis, groups work out their own
 * sizes from the leaves up and keep them in sizes_; then fitters and groups write sizes and places
 * from the root down. GetLayoutSizes() links the levels by reading what a child group has just
 * stored, so CalculateLayout() has to run on children before parents. Property setters raise the
 * shared change count and leave the laying out to a pass.
 */
#include "platform/ui/Layout.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace korvan::ui {

void LayoutElement::SetIgnoreLayout(bool ignore) {
    ignore_ = ignore;
    detail::MarkChanged();
}
void LayoutElement::SetMinWidth(float v) {
    min_.x = v;
    detail::MarkChanged();
}
// An equal value returns before the change count grows; the other setters of this class count a
// change on each call.
void LayoutElement::SetMinHeight(float v) {
    if (min_.y == v) return;
    min_.y = v;
    detail::MarkChanged();
}
void LayoutElement::SetPreferredWidth(float v) {
    preferred_.x = v;
    detail::MarkChanged();
}
void LayoutElement::SetPreferredHeight(float v) {
    preferred_.y = v;
    detail::MarkChanged();
}
void LayoutElement::SetFlexibleWidth(float v) {
    flexible_.x = v;
    detail::MarkChanged();
}
void LayoutElement::SetFlexibleHeight(float v) {
    flexible_.y = v;
    detail::MarkChanged();
}
// GetLayoutSizes() and LayoutChildren() pass over a disabled element, so switching one on or off
// changes the layout just as a new value would.
void LayoutElement::OnEnable() { detail::MarkChanged(); }
void LayoutElement::OnDisable() { detail::MarkChanged(); }

LayoutSizes GetLayoutSizes(const RectTransform& rect, int axis) {
    LayoutSizes sizes;
    const engine::GameObject& object = rect.GetGameObject();
    // An enabled group speaks for its object, and the graphics are then not asked. Sizes() returns
    // what the group's last CalculateLayout() stored, so it is current only once that has run for
    // this axis.
    if (auto group = object.GetComponent<LayoutGroup>(); group && group->IsActiveAndEnabled()) {
        sizes = group->Sizes(axis);
    } else {
        for (auto& graphic : object.GetComponents<Graphic>())
            if (graphic->IsActiveAndEnabled())
                sizes.preferred = std::max(sizes.preferred, axis == 0 ? graphic->PreferredWidth() : graphic->PreferredHeight());
    }
    if (auto element = object.GetComponent<LayoutElement>(); element && element->IsActiveAndEnabled()) {
        const float min = axis == 0 ? element->MinWidth() : element->MinHeight();
        const float preferred = axis == 0 ? element->PreferredWidth() : element->PreferredHeight();
        const float flexible = axis == 0 ? element->FlexibleWidth() : element->FlexibleHeight();
        // Zero is a real override and only negatives are passed over: where a graphic prefers 120,
        // a preferred size of 0 gives 0, while the default -1 keeps 120.
        if (min >= 0) sizes.min = min;
        if (preferred >= 0) sizes.preferred = preferred;
        if (flexible >= 0) sizes.flexible = flexible;
    }
    // Lifts preferred when a min override exceeds it: min 100 over preferred 80 reports 100 for
    // both. The groups interpolate from min to preferred and rely on this order.
    sizes.preferred = std::max(sizes.preferred, sizes.min);
    return sizes;
}

void LayoutGroup::SetPadding(Padding padding) {
    padding_ = padding;
    Changed();
}
void LayoutGroup::SetChildAlignment(TextAnchor alignment) {
    alignment_ = alignment;
    Changed();
}
void LayoutGroup::Changed() { detail::MarkChanged(); }
void LayoutGroup::OnEnable() { Changed(); }
void LayoutGroup::OnDisable() { Changed(); }

// Gathers the list afresh on each call. CalculateLayout() and SetLayout() both call it, so the set
// of children must stay the same between the two, or the stored totals no longer match. The
// pointers are not owned.
std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> children;
    const engine::Transform& transform = GetTransform();
    for (int i = 0; i < transform.ChildCount(); ++i) {
        engine::GameObject& child = transform.GetChild(i).GetGameObject();
        if (!child.ActiveInHierarchy()) continue;
        auto rect = child.GetComponent<RectTransform>();
        if (!rect) continue;
        auto element = child.GetComponent<LayoutElement>();
        // The ignore flag of a disabled element does not count; its child stays in the layout.
        if (element && element->IsActiveAndEnabled() && element->IgnoreLayout()) continue;
        children.push_back(rect.Get());
    }
    return children;
}

// Reads the anchor's number as a cell of a 3 by 3 table, so the order of the TextAnchor values
// matters: MiddleRight is 5, where 5 % 3 = 2 gives 1.0 across and 5 / 3 = 1 gives 0.5 down.
float LayoutGroup::AlignmentFraction(int axis) const {
    const int a = static_cast<int>(alignment_);
    return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

// Pins the child to the parent's left or top edge along the axis. With both anchors in one place,
// SizeDelta is the child's full size. The other axis keeps its values, so the width and height
// passes do not undo each other.
void LayoutGroup::SetChild(RectTransform& child, int axis, float position, float size) const {
    Vector2 anchorMin = child.AnchorMin(), anchorMax = child.AnchorMax();
    anchorMin[axis] = anchorMax[axis] = axis == 0 ? 0.0f : 1.0f;
    child.SetAnchorMin(anchorMin);
    child.SetAnchorMax(anchorMax);
    Vector2 sizeDelta = child.SizeDelta();
    sizeDelta[axis] = size;
    child.SetSizeDelta(sizeDelta);
    Vector2 anchored = child.AnchoredPosition();
    // AnchoredPosition locates the pivot, and y grows upwards while `position` grows downwards.
    // Position 10, size 40 and pivot 0.25 give x = 10 + 10 = 20, or y = -10 - 30 = -40.
    anchored[axis] = axis == 0 ? position + size * child.Pivot().x : -position - size * (1.0f - child.Pivot().y);
    child.SetAnchoredPosition(anchored);
}

void HorizontalOrVerticalLayoutGroup::SetSpacing(float spacing) {
    spacing_ = spacing;
    Changed();
}
void HorizontalOrVerticalLayoutGroup::SetChildControlSize(int axis, bool control) {
    control_[axis] = control;
    Changed();
}
void HorizontalOrVerticalLayoutGroup::SetChildForceExpand(int axis, bool expand) {
    expand_[axis] = expand;
    Changed();
}

// A child whose size the group does not control reports its current size as both min and
// preferred, so it counts in the totals but has no range to shrink in. Force expand still gives it
// a flexible share of at least 1.
LayoutSizes HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform& child, int axis) const {
    LayoutSizes sizes;
    if (control_[axis]) {
        sizes = GetLayoutSizes(child, axis);
    } else {
        sizes.min = sizes.preferred = child.Size()[axis];
    }
    if (expand_[axis]) sizes.flexible = std::max(sizes.flexible, 1.0f);
    return sizes;
}

// Sums the children along the group's direction, takes the largest across it, then adds the
// padding. Children preferring 50 and 70, with spacing 10 and padding 5 + 5, make 140 along the
// group and 80 across it.
void HorizontalOrVerticalLayoutGroup::CalculateLayout(int axis) {
    const Padding p = GetPadding();
    const float pad = axis == 0 ? p.left + p.right : p.top + p.bottom;
    // True on the axis where the children follow each other: y for a vertical group, x for a
    // horizontal one.
    const bool along = (axis == 1) == vertical_;
    LayoutSizes total;
    auto children = LayoutChildren();
    for (RectTransform* child : children) {
        const LayoutSizes s = ChildSizes(*child, axis);
        if (along) {
            total.min += s.min;
            total.preferred += s.preferred;
            total.flexible += s.flexible;
        } else {
            total.min = std::max(total.min, s.min);
            total.preferred = std::max(total.preferred, s.preferred);
            total.flexible = std::max(total.flexible, s.flexible);
        }
    }
    // The count is unsigned, so an empty group must not reach the subtraction.
    if (along && children.size() > 1) {
        total.min += spacing_ * (children.size() - 1);
        total.preferred += spacing_ * (children.size() - 1);
    }
    total.min += pad;
    total.preferred = std::max(total.preferred + pad, total.min);
    sizes_[axis] = total;
}

void HorizontalOrVerticalLayoutGroup::SetLayout(int axis) {
    const Padding p = GetPadding();
    const float start = axis == 0 ? p.left : p.top;
    const float pad = axis == 0 ? p.left + p.right : p.top + p.bottom;
    const float size = RectOf(GetGameObject()).Size()[axis];
    const bool along = (axis == 1) == vertical_;
    const float fraction = AlignmentFraction(axis);
    // Positions along y are measured from the top, so "lower" alignment is the far end.
    auto children = LayoutChildren();
    if (!along) {
        const float inner = size - pad;
        for (RectTransform* child : children) {
            const LayoutSizes s = ChildSizes(*child, axis);
            // A flexible child fills the inner room, another gets its preferred size cut to that
            // room, and min wins over both. With inner 200, min 50 and preferred 120, the child
            // gets 200 if flexible and 120 if not.
            const float childSize = control_[axis] ? std::max(s.min, s.flexible > 0 ? inner : std::min(inner, s.preferred))
                                                   : child->Size()[axis];
            // A child larger than the room makes the difference negative and sticks out according
            // to the alignment, on both sides equally when centred.
            SetChild(*child, axis, start + (inner - childSize) * fraction, childSize);
        }
        return;
    }
    // These totals have to come from CalculateLayout() in the same pass. They include padding and
    // spacing, so they compare directly with the group's full size.
    const LayoutSizes& total = sizes_[axis];
    const float available = size;
    float t = 1;  // between min (0) and preferred (1)
    float extra = 0;
    // With too little room, one factor scales the children between min and preferred. Min 100,
    // preferred 200 and 150 available give t = 0.5, so a child with min 20 and preferred 60 gets
    // 40. Below the total min, t stays 0 and the children overflow.
    if (available < total.preferred) {
        t = total.preferred > total.min ? std::clamp((available - total.min) / (total.preferred - total.min), 0.0f, 1.0f) : 0;
    } else if (total.flexible > 0) {
        // Free room per flexible unit: 300 available, 200 preferred and a flexible total of 2 give
        // 50, so a child with flexible 1 grows by 50.
        extra = (available - total.preferred) / total.flexible;
    }
    float used = pad + (children.size() > 1 ? spacing_ * (children.size() - 1) : 0);
    std::vector<float> childSizes;
    for (RectTransform* child : children) {
        const LayoutSizes s = ChildSizes(*child, axis);
        float childSize = s.min + (s.preferred - s.min) * t + s.flexible * extra;
        // A child the group may not size keeps its own size; a share of free room meant for it is
        // left to the alignment below.
        if (!control_[axis]) childSize = child->Size()[axis];
        childSizes.push_back(childSize);
        used += childSize;
    }
    // Uses the sizes really given. The free room is held at 0 or more, so overflowing children
    // start at the near padding and run past the far edge.
    float position = start + std::max(0.0f, available - used) * fraction;
    for (size_t i = 0; i < children.size(); ++i) {
        SetChild(*children[i], axis, position, childSizes[i]);
        position += childSizes[i] + spacing_;
    }
}

void GridLayoutGroup::SetCellSize(Vector2 size) {
    cellSize_ = size;
    Changed();
}
void GridLayoutGroup::SetSpacing(Vector2 spacing) {
    spacing_ = spacing;
    Changed();
}
void GridLayoutGroup::SetConstraint(GridConstraint constraint, int count) {
    constraint_ = constraint;
    // At least 1, because Columns() and CalculateLayout() divide by the count.
    count_ = std::max(1, count);
    Changed();
}

// A fixed row count rounds up: 7 children in 3 rows need (7 + 2) / 3 = 3 columns. The flexible
// case reads the group's current width, so its answer holds only once the widths are settled.
int GridLayoutGroup::Columns(int children) const {
    // Callers divide by the result, and std::clamp below needs an upper bound of at least 1.
    if (children <= 0) return 1;
    if (constraint_ == GridConstraint::FixedColumnCount) return count_;
    if (constraint_ == GridConstraint::FixedRowCount) return (children + count_ - 1) / count_;
    const Padding p = GetPadding();
    const float width = RectOf(GetGameObject()).Size().x - p.left - p.right;
    // Columns have one gap fewer than cells, so one spacing is added to the width before dividing:
    // width 320, cells of 100 and spacing 10 give 330 / 110 = 3. The small addition keeps an exact
    // fit from rounding down to one column less.
    const int fit = static_cast<int>(std::floor((width + spacing_.x + 1e-3f) / (cellSize_.x + spacing_.x)));
    return std::clamp(fit, 1, children);
}

void GridLayoutGroup::CalculateLayout(int axis) {
    const Padding p = GetPadding();
    const int n = static_cast<int>(LayoutChildren().size());
    LayoutSizes s;
    if (axis == 0) {
        // A flexible grid can shrink to one column and prefers to be nearly square: 10 children
        // prefer ceil(sqrt(10)) = 4 columns. A fixed constraint leaves no range between min and
        // preferred.
        int minColumns = 1, preferredColumns;
        if (constraint_ == GridConstraint::FixedColumnCount) minColumns = preferredColumns = count_;
        else if (constraint_ == GridConstraint::FixedRowCount) minColumns = preferredColumns = (n + count_ - 1) / count_;
        else preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
        s.min = p.left + p.right + minColumns * cellSize_.x + (minColumns - 1) * spacing_.x;
        s.preferred = p.left + p.right + preferredColumns * cellSize_.x + std::max(0, preferredColumns - 1) * spacing_.x;
    } else {
        // Follows the width really given, which may hold fewer columns than preferred: 10 children
        // in 3 columns make (10 + 2) / 3 = 4 rows.
        const int columns = Columns(n);
        const int rows = n == 0 ? 0 : (n + columns - 1) / columns;
        s.min = s.preferred = p.top + p.bottom + rows * cellSize_.y + std::max(0, rows - 1) * spacing_.y;
    }
    s.preferred = std::max(s.min, s.preferred);
    sizes_[axis] = s;
}

void GridLayoutGroup::SetLayout(int axis) {
    const Padding p = GetPadding();
    auto children = LayoutChildren();
    const int n = static_cast<int>(children.size());
    const int columns = Columns(n);
    const int rows = n == 0 ? 0 : (n + columns - 1) / columns;
    const Vector2 size = RectOf(GetGameObject()).Size();
    const int cells = axis == 0 ? std::min(columns, n) : rows;
    // The cells are aligned as one block, so a short last row starts at the block's left edge and
    // is not aligned by itself.
    const float block = cells * cellSize_[axis] + std::max(0, cells - 1) * spacing_[axis];
    const float start = axis == 0 ? p.left : p.top;
    const float inner = size[axis] - (axis == 0 ? p.left + p.right : p.top + p.bottom);
    const float offset = start + (inner - block) * AlignmentFraction(axis);
    for (int i = 0; i < n; ++i) {
        // With 3 columns, child 5 lands in column 5 % 3 = 2 and row 5 / 3 = 1.
        const int index = axis == 0 ? i % columns : i / columns;
        SetChild(*children[static_cast<size_t>(i)], axis, offset + index * (cellSize_[axis] + spacing_[axis]),
                 cellSize_[axis]);
    }
}

void SizeToContent::SetFit(int axis, FitMode mode) {
    fit_[axis] = mode;
    detail::MarkChanged();
}
void SizeToContent::OnEnable() { detail::MarkChanged(); }
// Reads the sizes this object's own group stored earlier in the pass. It has to run before that
// group's SetLayout(), so that the children are placed in the fitted size.
void SizeToContent::Apply(int axis) {
    if (fit_[axis] == FitMode::Unconstrained) return;
    RectTransform& rect = RectOf(GetGameObject());
    const LayoutSizes s = GetLayoutSizes(rect, axis);
    rect.SetSizeWithCurrentAnchors(axis, fit_[axis] == FitMode::MinSize ? s.min : s.preferred);
}

void AspectRatioFitter::SetMode(AspectMode mode) {
    mode_ = mode;
    detail::MarkChanged();
}
void AspectRatioFitter::SetAspectRatio(float ratio) {
    // Kept above zero because Apply() divides by it.
    ratio_ = std::max(0.001f, ratio);
    detail::MarkChanged();
}
void AspectRatioFitter::Apply() {
    RectTransform& rect = RectOf(GetGameObject());
    const Vector2 size = rect.Size();
    switch (mode_) {
        case AspectMode::None: return;
        case AspectMode::WidthControlsHeight: rect.SetSizeWithCurrentAnchors(1, size.x / ratio_); return;
        case AspectMode::HeightControlsWidth: rect.SetSizeWithCurrentAnchors(0, size.y * ratio_); return;
        case AspectMode::FitInParent:
        case AspectMode::EnvelopeParent: {
            RectTransform* parent = rect.ParentRect();
            if (!parent) return;
            const Vector2 room = parent->Size();
            // Tries the parent's full width first and turns to its full height when the mode needs
            // the other fit. In a 400 x 300 parent with ratio 2 the first try is 400 x 200:
            // FitInParent keeps it, EnvelopeParent takes 600 x 300.
            Vector2 fitted(room.x, room.x / ratio_);
            const bool tooTall = fitted.y > room.y;
            if ((mode_ == AspectMode::FitInParent) == tooTall) fitted = Vector2(room.y * ratio_, room.y);
            // Anchors meeting in one point make SizeDelta the whole size, and the zero position
            // puts the pivot on the parent's centre.
            rect.SetAnchorMin(Vector2(0.5f));
            rect.SetAnchorMax(Vector2(0.5f));
            rect.SetAnchoredPosition(Vector2(0.0f));
            rect.SetSizeDelta(fitted);
            return;
        }
    }
}

namespace {

// One rectangle of a pass with its layout components, null where one is missing or disabled. The
// pointers are borrowed for a single ForceLayout() call.
struct Node {
    RectTransform* rect;
    LayoutGroup* group;
    SizeToContent* fitter;
    AspectRatioFitter* aspect;
};

template <class T>
T* Active(engine::GameObject& object) {
    auto component = object.GetComponent<T>();
    return component && component->IsActiveAndEnabled() ? component.Get() : nullptr;
}

// Goes depth first, so a parent precedes its descendants. An inactive object, or a child without a
// RectTransform, cuts off its whole branch.
void Collect(RectTransform& rect, std::vector<Node>& order) {
    engine::GameObject& object = rect.GetGameObject();
    if (!object.ActiveInHierarchy()) return;
    order.push_back({&rect, Active<LayoutGroup>(object), Active<SizeToContent>(object), Active<AspectRatioFitter>(object)});
    const engine::Transform& t = rect.GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i)
        if (auto child = t.GetChild(i).GetGameObject().GetComponent<RectTransform>()) Collect(*child, order);
}

}  // namespace

void ForceLayout(RectTransform& root) {
    std::vector<Node> order;  // parents before children
    Collect(root, order);
    for (int axis = 0; axis < 2; ++axis) {
        // Read backwards, the list gives children before parents, so a group's sizes are ready
        // when its parent asks for them.
        for (auto it = order.rbegin(); it != order.rend(); ++it)
            if (it->group) it->group->CalculateLayout(axis);
        // Read forwards, a group sizes its children before they place their own. The fitter goes
        // first because its result is the room the group shares out.
        for (const Node& node : order) {
            if (node.fitter) node.fitter->Apply(axis);
            // Waits for the second axis, when the parent has given both width and height.
            if (axis == 1 && node.aspect) node.aspect->Apply();
            if (node.group) node.group->SetLayout(axis);
        }
    }
    // Positions come last because they depend on the final sizes of both axes.
    for (const Node& node : order) node.rect->ApplyPosition();
}

}  // namespace korvan::ui
