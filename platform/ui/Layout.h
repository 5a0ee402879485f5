#pragma once
// Layouts: groups that size and place their children, elements that state sizes, fitters.

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace korvan::ui {

class RectTransform;

// Sizes an object asks of a layout along one axis.
struct LayoutSizes {
    float min = 0;
    float preferred = 0;
    float flexible = 0;
};

// Overrides the sizes its object reports; a negative value leaves that one to the object.
// IgnoreLayout takes the object out of its parent's layout.
class LayoutElement final : public engine::Component {
public:
    bool IgnoreLayout() const { return ignore_; }
    void SetIgnoreLayout(bool ignore);
    float MinWidth() const { return min_.x; }
    float MinHeight() const { return min_.y; }
    float PreferredWidth() const { return preferred_.x; }
    float PreferredHeight() const { return preferred_.y; }
    float FlexibleWidth() const { return flexible_.x; }
    float FlexibleHeight() const { return flexible_.y; }
    void SetMinWidth(float v);
    void SetMinHeight(float v);
    void SetPreferredWidth(float v);
    void SetPreferredHeight(float v);
    void SetFlexibleWidth(float v);
    void SetFlexibleHeight(float v);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool ignore_ = false;
    Vector2 min_{-1.0f}, preferred_{-1.0f}, flexible_{-1.0f};
};

// The sizes `rect` asks for along `axis` (0: width, 1: height): its layout group's, else the
// largest its graphics prefer, then its LayoutElement's overrides; preferred never below min.
LayoutSizes GetLayoutSizes(const RectTransform& rect, int axis);

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
                        LowerCenter, LowerRight };

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

// Base of the groups. Children are the active ones with a RectTransform that do not ignore
// layout, in sibling order. Positions run from the left and from the top.
class LayoutGroup : public engine::Component {
public:
    Padding GetPadding() const { return padding_; }
    void SetPadding(Padding padding);
    TextAnchor ChildAlignment() const { return alignment_; }
    void SetChildAlignment(TextAnchor alignment);

    // The layout pass: sizes along `axis` from the children's, then the children's places.
    virtual void CalculateLayout(int axis) = 0;
    virtual void SetLayout(int axis) = 0;
    const LayoutSizes& Sizes(int axis) const { return sizes_[axis]; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    std::vector<RectTransform*> LayoutChildren() const;
    // 0 for start, 0.5 centre, 1 end of the alignment along `axis`.
    float AlignmentFraction(int axis) const;
    void SetChild(RectTransform& child, int axis, float position, float size) const;
    void Changed();

    LayoutSizes sizes_[2];

private:
    Padding padding_;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
};

// A row (horizontal) or column (vertical) of children.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float Spacing() const { return spacing_; }
    void SetSpacing(float spacing);
    // Whether the group sets its children's widths (0) and heights (1).
    bool ChildControlSize(int axis) const { return control_[axis]; }
    void SetChildControlSize(int axis, bool control);
    // Whether children share the free room as if each were flexible.
    bool ChildForceExpand(int axis) const { return expand_[axis]; }
    void SetChildForceExpand(int axis, bool expand);

    void CalculateLayout(int axis) override;
    void SetLayout(int axis) override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

private:
    LayoutSizes ChildSizes(RectTransform& child, int axis) const;
    bool vertical_;
    float spacing_ = 0;
    bool control_[2] = {true, true};
    bool expand_[2] = {true, true};
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

// Cells of one size, filled row by row from the upper left.
class GridLayoutGroup final : public LayoutGroup {
public:
    Vector2 CellSize() const { return cellSize_; }
    void SetCellSize(Vector2 size);
    Vector2 Spacing() const { return spacing_; }
    void SetSpacing(Vector2 spacing);
    GridConstraint Constraint() const { return constraint_; }
    void SetConstraint(GridConstraint constraint, int count = 2);
    int ConstraintCount() const { return count_; }

    void CalculateLayout(int axis) override;
    void SetLayout(int axis) override;

private:
    int Columns(int children) const;
    Vector2 cellSize_{100.0f, 100.0f};
    Vector2 spacing_{0.0f};
    GridConstraint constraint_ = GridConstraint::Flexible;
    int count_ = 2;
};

enum class FitMode { Unconstrained, MinSize, PreferredSize };

// Sizes its own rectangle to what its content asks for.
class SizeToContent final : public engine::Component {
public:
    FitMode Fit(int axis) const { return fit_[axis]; }
    void SetFit(int axis, FitMode mode);
    void Apply(int axis);

protected:
    void OnEnable() override;

private:
    FitMode fit_[2] = {FitMode::Unconstrained, FitMode::Unconstrained};
};

enum class AspectMode { None, WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent };

// Keeps its rectangle at an aspect ratio (width / height).
class AspectRatioFitter final : public engine::Component {
public:
    AspectMode Mode() const { return mode_; }
    void SetMode(AspectMode mode);
    float AspectRatio() const { return ratio_; }
    void SetAspectRatio(float ratio);
    void Apply();

private:
    AspectMode mode_ = AspectMode::None;
    float ratio_ = 1;
};

// Lays out `root` and everything below it now: widths bottom-up then top-down, then heights.
void ForceLayout(RectTransform& root);

}  // namespace korvan::ui
