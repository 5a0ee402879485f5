#pragma once
// Behaviours added to the toolkit's scroll view: an animated scroll to a position, decorations
// that follow the content, scrolling switched off while everything fits, taps kept from the
// content while it moves, a header pinned at the top, flicks that add up, and a drag passed on
// to an enclosing scroll view. Components sit on the app's scroll views; main thread only.

#include <memory>
#include <optional>

#include "app/pages/PageCanvas.h"
#include "app/utils/ReactiveHelpers.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Widgets.h"

namespace korvan::ui {
class CanvasGroup;
class RectTransform;
}  // namespace korvan::ui

namespace korvan::app {

// The input-only graphic for masked content: every graphic of the toolkit takes part in masks
// unless told not to, so it is the plain one.
using RaycastCatchMaskableGraphic = ui::RaycastCatchGraphic;

// Animates the view's normalised position to `normalizedPosition`; without settings over 0.75 s
// with an out-exponential ease. While it runs nothing inside the view takes a tap; a press on
// the view stops it where it is, and that press reaches nothing inside. Disposing the result
// stops it too. A new animation of the same view stops the running one where it is.
[[nodiscard]] DisposablePtr ScrollTo(ui::ScrollRect& scrollRect, Vector2 normalizedPosition,
                                     std::optional<TweenSettings> settings = std::nullopt);

// Fades or shows an indicator while the content runs on past the view in one direction by at
// least TriggerThreshold canvas units, updated on every value change of the view.
class ScrollRectMoreContentIndicator final : public engine::Component {
public:
    enum class BehaviourTypes { Fade = 0, Toggle = 1 };
    enum class ContentLocations { Top = 0, Bottom = 1, Left = 2, Right = 3 };
    struct Settings {
        BehaviourTypes behaviour = BehaviourTypes::Fade;
        ContentLocations contentLocation = ContentLocations::Bottom;
        ui::ScrollRect* scrollRect = nullptr;
        float triggerThreshold = 100;  // canvas units
        float fadeDistance = 100;      // canvas units over which the fade runs
    };
    explicit ScrollRectMoreContentIndicator(Settings settings);
    // Canvas units of content beyond the view on the indicator's side.
    float Distance() const;

protected:
    void Start() override;

private:
    void Apply();
    Settings settings_;
    engine::Ref<engine::Component> scrollRect_;
};

// Shows a bar canvas (and lets it take taps) once a reference rectangle inside the content, plus
// an offset, has scrolled out at the top.
class ScrollRectTopBar final : public engine::Component {
public:
    ScrollRectTopBar(ui::Canvas* canvas, ui::ScrollRect* scrollRect, ui::RectTransform* referenceRect, float heightOffset = 0);

protected:
    void Start() override;

private:
    void Apply();
    engine::Ref<engine::Component> canvas_, scrollRect_, reference_, group_;
    float heightOffset_;
};

// On a scroll view: switches scrolling off while the content fits in the viewport, and puts the
// view at `disabledNormalizedPosition` then. Checked at start and one frame after the view, its
// viewport or its content last changed size. A missing viewport or content, or the two being one
// rectangle, is an error and the component does nothing.
class DisableScrollIfContentFits : public engine::Component {
public:
    explicit DisableScrollIfContentFits(Vector2 disabledNormalizedPosition = Vector2(0.0f, 1.0f));

protected:
    void Start() override;
    void Update() override;

private:
    void Check();
    Vector2 disabledPosition_;
    engine::Ref<engine::Component> scrollRect_;
    int64_t changedFrame_ = -1;
    bool pending_ = false;
};

// The twin name.
class ScrollRectDisableWhenContentFits final : public DisableScrollIfContentFits {
public:
    using DisableScrollIfContentFits::DisableScrollIfContentFits;
};

// Keeps taps from the content while the view moves faster than a threshold: a canvas group (on
// the content, the viewport or the view, whichever has none yet) blocks rays only while the
// speed along the view's axis is at most the threshold. Checked every frame while the canvas
// flag, when given, is true.
class ClickFriendlyScrollRect : public engine::Component {
public:
    struct Settings {
        ui::ScrollRect* scrollRect = nullptr;      // none: the scroll view on the same object
        float speedThreshold = 10;                 // canvas units per second
        ObservableCanvas* canvas = nullptr;        // optional flag of the enclosing canvas
        ui::CanvasGroup* canvasGroup = nullptr;    // used when every candidate already has a group
    };
    explicit ClickFriendlyScrollRect(Settings settings);

protected:
    // The twin: the view looked up on the same object and required to have a viewport and
    // content, a ray catcher added when the object has no graphic, no group of its own as a
    // last resort.
    ClickFriendlyScrollRect(Settings settings, bool strict);
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    Settings settings_;
    bool strict_;
    engine::Ref<engine::Component> scrollRect_, group_;
    bool active_ = true;
};

class ScrollRectPreventClicksWhileScrolling final : public ClickFriendlyScrollRect {
public:
    explicit ScrollRectPreventClicksWhileScrolling(Settings settings = {}) : ClickFriendlyScrollRect(settings, true) {}
};

// On a header inside a scroll view's content: a container showing the header stays pinned at
// the top of the visible area once the header has scrolled past it, pushed up by the next
// sticky header as that one arrives.
class StickyScrollItem final : public engine::Component {
public:
    struct Settings {
        ui::RectTransform* container = nullptr;  // what is shown pinned
        ui::ScrollRect* scrollRect = nullptr;    // none: the nearest scroll view above
        StickyScrollItem* nextSticky = nullptr;
        ObservableCanvas* parentCanvas = nullptr;
    };
    explicit StickyScrollItem(Settings settings);

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Anchor();
    void Refresh();
    Settings settings_;
    engine::Ref<engine::Component> container_, scrollRect_, next_;
    bool started_ = false;
};

// On a scroll view: quick flicks in one direction add up. A drag ending within kQuickSeconds of
// its press or begin adds its last drag velocity to what earlier quick flicks built up, and the
// view leaves with that on top of its own velocity; a slow drag, a change of direction or
// pulling past an end clears the build-up.
class ScrollRectAcceleration final : public engine::Component,
                                     public ui::IPointerDownHandler,
                                     public ui::IBeginDragHandler,
                                     public ui::IDragHandler,
                                     public ui::IEndDragHandler {
public:
    static constexpr double kQuickSeconds = 0.25;
    explicit ScrollRectAcceleration(ui::ScrollRect* scrollRect = nullptr);

    Vector2 AccumulatedVelocity() const { return accumulated_; }

    void OnPointerDown(ui::PointerEventData&) override;
    void OnBeginDrag(ui::PointerEventData&) override;
    void OnDrag(ui::PointerEventData&) override;
    void OnEndDrag(ui::PointerEventData&) override;

protected:
    void Start() override;

private:
    ui::ScrollRect* View() const;
    engine::Ref<engine::Component> scrollRect_;
    Vector2 accumulated_{0.0f}, dragVelocity_{0.0f};
    double dragStartTime_ = 0;
};

// On an inner scroll view: a drag across its axis (a mostly vertical one on a horizontal view,
// a mostly horizontal one on a vertical view) goes to the enclosing handlers instead, for the
// whole drag.
class ScrollRectNested final : public engine::Component,
                               public ui::IBeginDragHandler,
                               public ui::IDragHandler,
                               public ui::IEndDragHandler {
public:
    void OnBeginDrag(ui::PointerEventData&) override;
    void OnDrag(ui::PointerEventData&) override;
    void OnEndDrag(ui::PointerEventData&) override;

private:
    engine::GameObject* Parent() const;
    bool passing_ = false;
};

}  // namespace korvan::app
