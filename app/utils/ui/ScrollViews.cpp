/*
 * Adds scrolling behaviours around the toolkit's scroll view, driven by its value changes, its
 * size changes, per-frame updates or drag events. ScrollTo writes the normalised position through
 * a tween and raises a value change on each step, so the components that listen for value changes
 * follow the animation as they follow a finger. The components look up their parts in Start, keep
 * them as weak-style refs and test them again on each use, so a part that is gone ends the work
 * quietly. Several of them write the same switches, a view's enabled flag or a canvas group's ray
 * blocking, and the last writer wins.
 */
#include "app/utils/ui/ScrollViews.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Transform.h"
#include "platform/rx/Operators.h"
#include "platform/rx/Subject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"

namespace korvan::app {
namespace {

// Turns a stored base ref into the wanted type. An empty ref and a component of another type both
// give null, so callers need only one check. The header merely forward-declares some of these
// types, and the members are therefore refs to the base component.
template <class T>
T* As(const engine::Ref<engine::Component>& ref) {
    return ref ? dynamic_cast<T*>(ref.Get()) : nullptr;
}

engine::GameObject* ParentOf(const engine::GameObject& object) {
    auto parent = object.GetTransform().Parent();
    return parent ? &parent->GetGameObject() : nullptr;
}

// Hears presses on a scroll view while a ScrollTo runs there. It is enabled only while someone
// listens, so that otherwise it never takes a press from the handlers inside the view.
class ScrollToPressTrigger final : public engine::Component, public ui::IPointerDownHandler {
public:
    // Despite the name, the action runs on each press until the returned disposable is disposed;
    // ScrollToRun::Cancel does that on the first one. The count lets runs overlap on one view: two
    // listeners make it 2, disposing one leaves 1 and the trigger enabled, disposing the other
    // reaches 0 and switches it off.
    [[nodiscard]] DisposablePtr OnNextPress(std::function<void()> action) {
        ++listeners_;
        SetEnabled(true);
        auto registration = presses_.Subscribe([action](const rx::Unit&) { action(); });
        engine::Ref<ScrollToPressTrigger> self(this);
        return Disposable::Create([self, registration] {
            registration->Dispose();
            if (self && --self->listeners_ == 0) self->SetEnabled(false);
        });
    }
    void OnPointerDown(ui::PointerEventData&) override { presses_.OnNext(rx::Unit{}); }

private:
    rx::Subject<rx::Unit> presses_;
    int listeners_ = 0;
};

// One ScrollTo's state, shared by its tween, its press listener and its handle.
struct ScrollToRun {
    engine::Ref<ui::ScrollRect> view;
    engine::Ref<ui::CanvasGroup> group;
    DisposablePtr press;
    bool cancelled = false;

    // Nothing can cancel a run nobody holds any more: its press listener goes with it.
    ~ScrollToRun() {
        if (press) press->Dispose();
    }

    // The one way a run ends, whether by a press, by its handle or by the tween completing. The
    // flag is set before anything is called, because the value change or a disposal may lead back
    // here, and the second entry must do nothing.
    void Cancel() {
        if (cancelled) return;
        cancelled = true;
        if (view) view->RaiseValueChanged();
        if (group) group->SetBlocksRaycasts(true);
        if (press) press->Dispose();
        press.reset();
        if (view) tween::Tweens::KillTarget(view.Get());
    }
};

// Zero counts as agreeing with either sign: (0, -5) and (0, 5) match, (3, -5) does not. OnEndDrag
// relies on this so that a first flick matches an empty build-up.
bool SameDirection(float a, float b) { return (a >= 0 && b >= 0) || (a <= 0 && b <= 0); }

}  // namespace

// Sets up the run in this order: rays pass through the content, the old momentum goes, the press
// listener is attached, the older tween is killed, and then the new tween starts. The tween's
// completion and the returned handle both own the run, so it outlives whichever of them goes
// first.
DisposablePtr ScrollTo(ui::ScrollRect& scrollRect, Vector2 normalizedPosition, std::optional<TweenSettings> settings) {
    auto run = std::make_shared<ScrollToRun>();
    run->view = engine::Ref<ui::ScrollRect>(&scrollRect);
    engine::GameObject& object = scrollRect.GetGameObject();
    // The group goes on the first child, not on the view itself, since the view has to keep
    // hearing presses. A view without children is animated all the same, with nothing to shield.
    if (object.GetTransform().ChildCount() > 0)
        run->group = object.GetTransform().GetChild(0).GetGameObject().GetOrAddComponent<ui::CanvasGroup>();
    // With the child letting rays through, something on the view's own object must catch them, or
    // the press trigger would never be hit.
    if (!object.GetComponent<ui::RaycastCatchGraphic>()) object.AddComponent<ui::RaycastCatchGraphic>();

    if (run->group) run->group->SetBlocksRaycasts(false);
    // Leftover inertia would otherwise move the content against the tween.
    scrollRect.SetVelocity(Vector2(0.0f));
    // The listener gets a weak pointer because the run owns the listener. A strong one would form
    // a cycle, and the destructor that releases the press would not run.
    std::weak_ptr<ScrollToRun> weak = run;
    run->press = object.GetOrAddComponent<ScrollToPressTrigger>()->OnNextPress([weak] {
        if (auto r = weak.lock()) r->Cancel();
    });
    tween::Tweens::KillTarget(&scrollRect);

    const TweenSettings s = settings ? *settings : TweenSettings{0.0f, 0.75f, tween::Ease::OutExpo};
    engine::Ref<ui::ScrollRect> view = run->view;
    // Getter and setter go through the ref, so a view destroyed halfway turns the remaining steps
    // into no-ops.
    auto tween = tween::To<Vector2>(
        [view] { return view ? view->NormalizedPosition() : Vector2(0.0f); },
        [view](const Vector2& position) {
            if (!view) return;
            view->SetNormalizedPosition(position);
            view->RaiseValueChanged();
        },
        normalizedPosition, s.Duration);
    SetSettings(*tween, s);
    tween->SetTarget(&scrollRect);
    // Completion takes the same path as a cancel, which gives tapping back and drops the press
    // listener. The extra value change lets listeners see the final position after that has
    // happened.
    tween->OnComplete([run] {
        run->Cancel();
        if (run->view) run->view->RaiseValueChanged();
    });
    // The handle keeps the run: a later ScrollTo of the view stops this one's animation, and
    // this handle must still be able to give tapping back.
    return Disposable::Create([run] { run->Cancel(); });
}

// More-content indicator

ScrollRectMoreContentIndicator::ScrollRectMoreContentIndicator(Settings settings)
    : settings_(settings), scrollRect_(settings.scrollRect) {}

// Scales the normalised position by the content's full size. Vertical positions count from the
// bottom, so content 2000 high at y = 0.2 gives 400 for Bottom and 1600 for Top. Left grows with x
// and Right shrinks with it. A missing view or content gives 0.
float ScrollRectMoreContentIndicator::Distance() const {
    auto* view = As<ui::ScrollRect>(scrollRect_);
    if (!view || !view->Content()) return 0;
    const Vector2 v = view->NormalizedPosition();
    const Vector2 size = view->Content()->Size();
    switch (settings_.contentLocation) {
        case ContentLocations::Top: return (1 - v.y) * size.y;
        case ContentLocations::Bottom: return v.y * size.y;
        case ContentLocations::Left: return v.x * size.x;
        case ContentLocations::Right: return (1 - v.x) * size.x;
    }
    return 0;
}

void ScrollRectMoreContentIndicator::Start() {
    auto* view = As<ui::ScrollRect>(scrollRect_);
    if (!view) return;
    engine::Ref<ScrollRectMoreContentIndicator> self(this);
    engine::AddTo(view->ValueChanged().Subscribe([self](Vector2) {
        if (self) self->Apply();
    }), *this);
}

void ScrollRectMoreContentIndicator::Apply() {
    const float d = Distance();
    if (settings_.behaviour == BehaviourTypes::Toggle) {
        GetGameObject().SetActive(d < settings_.triggerThreshold);
        return;
    }
    // Fade mode: alpha falls linearly as the distance drops below the threshold. With threshold
    // 100 and fadeDistance 100, a distance of 60 gives 1 - 40 / 100 = 0.6. With fadeDistance 50
    // the indicator is already gone at distance 50, and the clamp holds it at 0 from there. At or
    // above the threshold alpha is written only if it is still below 1.
    auto group = GetGameObject().GetOrAddComponent<ui::CanvasGroup>();
    if (d < settings_.triggerThreshold)
        group->SetAlpha(std::clamp(1 - (settings_.triggerThreshold - d) / settings_.fadeDistance, 0.0f, 1.0f));
    else if (group->Alpha() < 1)
        group->SetAlpha(1);
}

// Top bar

ScrollRectTopBar::ScrollRectTopBar(ui::Canvas* canvas, ui::ScrollRect* scrollRect, ui::RectTransform* referenceRect,
                                   float heightOffset)
    : canvas_(canvas), scrollRect_(scrollRect), reference_(referenceRect), heightOffset_(heightOffset) {}

void ScrollRectTopBar::Start() {
    auto* view = As<ui::ScrollRect>(scrollRect_);
    auto* canvas = As<ui::Canvas>(canvas_);
    if (!view || !canvas) return;
    group_ = canvas->GetGameObject().GetOrAddComponent<ui::CanvasGroup>();
    engine::Ref<ScrollRectTopBar> self(this);
    engine::AddTo(view->ValueChanged().Subscribe([self](Vector2) {
        if (self) self->Apply();
    }), *this);
    // Sets the state for the position the view starts in; later updates wait for a value change.
    Apply();
}

void ScrollRectTopBar::Apply() {
    auto* view = As<ui::ScrollRect>(scrollRect_);
    auto* reference = As<ui::RectTransform>(reference_);
    auto* canvas = As<ui::Canvas>(canvas_);
    if (!view || !reference || !canvas || !view->Content()) return;
    // The content's local y grows as it scrolls up, while the reference lies at a negative y below
    // the content's origin. A reference 200 high at y = -300 with no offset gives h = 200 + 300 =
    // 500, so the bar appears once the content has moved 500.
    const float h = reference->Size().y - reference->GetTransform().LocalPosition().y + heightOffset_;
    const float moved = view->Content()->GetTransform().LocalPosition().y;
    // The test for h > 0 matters before layout has given the reference a size: with h = 0 and
    // moved = 0 the second test alone would show the bar.
    const bool shown = h > 0 && h <= moved;
    canvas->SetEnabled(shown);
    if (auto* group = As<ui::CanvasGroup>(group_)) group->SetBlocksRaycasts(shown);
}

// Scrolling off while the content fits

DisableScrollIfContentFits::DisableScrollIfContentFits(Vector2 disabledNormalizedPosition)
    : disabledPosition_(disabledNormalizedPosition) {}

// All checks come before scrollRect_ is set and before any subscription. After a throw the
// component therefore has no view and no pending check, and Update finds nothing to do.
void DisableScrollIfContentFits::Start() {
    auto view = GetGameObject().GetComponent<ui::ScrollRect>();
    if (!view) throw std::invalid_argument("ScrollRect");
    // Without a viewport of its own the view falls back on its own rectangle.
    if (!view->Viewport() || (view->Viewport() == &ui::RectOf(GetGameObject()) && GetTransform().ChildCount() == 0))
        throw std::invalid_argument("ScrollRect.viewport");
    if (!view->Content()) throw std::invalid_argument("ScrollRect.content");
    if (view->Viewport() == view->Content())
        throw std::logic_error("ScrollRect.viewport cannot be the same as ScrollRect.content");
    scrollRect_ = view;
    engine::Ref<DisableScrollIfContentFits> self(this);
    // Only notes the frame; the measuring waits for Update. A further change before the check
    // moves the frame on, so a run of layout changes is measured after it has settled.
    auto changed = [self](Vector2) {
        if (!self) return;
        self->pending_ = true;
        self->changedFrame_ = engine::Runtime::Current().FrameCount();
    };
    // The viewport may be the view's own rectangle, which is then subscribed twice; the second
    // call merely stores the same values again.
    for (ui::RectTransform* rect : {&ui::RectOf(GetGameObject()), view->Viewport(), view->Content()})
        engine::AddTo(rect->SizeChanged().Subscribe(changed), *this);
    Check();
}

void DisableScrollIfContentFits::Update() {
    // A change in frame 10 is not checked by an Update in frame 10, since 10 > 10 fails, but by
    // the one in frame 11. By then the layout of the changed frame is complete.
    if (pending_ && engine::Runtime::Current().FrameCount() > changedFrame_) {
        pending_ = false;
        Check();
    }
}

void DisableScrollIfContentFits::Check() {
    auto* view = As<ui::ScrollRect>(scrollRect_);
    if (!view || !view->Viewport() || !view->Content()) return;
    const Vector2 viewport = view->Viewport()->Size(), content = view->Content()->Size();
    // One axis decides: the width for a view that scrolls horizontally, even if it scrolls
    // vertically too, otherwise the height. Equal sizes count as fitting, so content of 600 in a
    // viewport of 600 switches scrolling off.
    const bool enabled = view->Horizontal() ? viewport.x < content.x : viewport.y < content.y;
    view->SetEnabled(enabled);
    if (!enabled) view->SetNormalizedPosition(disabledPosition_);
}

// No taps while moving

ClickFriendlyScrollRect::ClickFriendlyScrollRect(Settings settings) : ClickFriendlyScrollRect(settings, false) {}

ClickFriendlyScrollRect::ClickFriendlyScrollRect(Settings settings, bool strict)
    : settings_(settings), strict_(strict), scrollRect_(settings.scrollRect) {}

void ClickFriendlyScrollRect::Awake() {
    if (strict_ && !GetGameObject().GetComponent<ui::Graphic>()) GetGameObject().AddComponent<ui::RaycastCatchGraphic>();
}

void ClickFriendlyScrollRect::Start() {
    // The strict form ignores any view given in the settings and takes the one on its own object.
    if (strict_ || !scrollRect_) scrollRect_ = GetGameObject().GetComponent<ui::ScrollRect>();
    auto* view = As<ui::ScrollRect>(scrollRect_);
    if (strict_ && (!view || !view->Viewport() || !view->Content()))
        throw std::logic_error("ScrollRectPreventClicksWhileScrolling needs a scroll view with a viewport and a content");
    if (!view) return;

    // Tried from the innermost object outwards. Update writes the group's ray flag every frame, so
    // a candidate that already has a group is passed over rather than having its flag overwritten.
    engine::GameObject* candidates[] = {view->Content() ? &view->Content()->GetGameObject() : nullptr,
                                        view->Viewport() ? &view->Viewport()->GetGameObject() : nullptr,
                                        &view->GetGameObject()};
    for (engine::GameObject* candidate : candidates)
        if (candidate && !candidate->GetComponent<ui::CanvasGroup>()) {
            group_ = candidate->AddComponent<ui::CanvasGroup>();
            break;
        }
    // Every candidate had a group. The plain form may still add one to its own object; otherwise
    // the group from the settings is used, and if that is null too, Update does nothing.
    if (!group_) {
        Log::Error("Could not auto-assign a canvas group");
        if (!strict_ && !GetGameObject().GetComponent<ui::CanvasGroup>())
            group_ = GetGameObject().AddComponent<ui::CanvasGroup>();
        else
            group_ = settings_.canvasGroup;
    }
    if (settings_.canvas) {
        engine::Ref<ClickFriendlyScrollRect> self(this);
        engine::AddTo(settings_.canvas->IsEnabled().Subscribe([self](const bool& enabled) {
            if (self) self->active_ = enabled;
        }), *this);
    }
}

// While the canvas flag is false the group keeps the value written last. At threshold 10 a
// vertical velocity of -250 has speed 250 and lets rays pass through the content, while a speed of
// exactly 10 already allows taps.
void ClickFriendlyScrollRect::Update() {
    auto* view = As<ui::ScrollRect>(scrollRect_);
    auto* group = As<ui::CanvasGroup>(group_);
    if (!active_ || !view || !group) return;
    const float speed = std::abs(view->Horizontal() ? view->Velocity().x : view->Velocity().y);
    group->SetBlocksRaycasts(speed <= settings_.speedThreshold);
}

// Sticky header

StickyScrollItem::StickyScrollItem(Settings settings)
    : settings_(settings), container_(settings.container), scrollRect_(settings.scrollRect), next_(settings.nextSticky) {}

void StickyScrollItem::Start() {
    if (!scrollRect_) scrollRect_ = GetGameObject().GetComponentInParent<ui::ScrollRect>();
    auto* view = As<ui::ScrollRect>(scrollRect_);
    auto* container = As<ui::RectTransform>(container_);
    // started_ stays false on this path, so a later OnEnable does not show the container either.
    if (!view || !container) {
        SetEnabled(false);
        return;
    }
    // The container becomes a sibling of the header, which puts both local positions in one
    // coordinate space, as Refresh needs. Ignoring layout keeps a layout group on the parent from
    // placing it.
    container->GetGameObject().GetOrAddComponent<ui::LayoutElement>()->SetIgnoreLayout(true);
    if (auto* content = ui::RectOf(GetGameObject()).ParentRect()) container->SetParent(*content);
    started_ = true;

    engine::Ref<StickyScrollItem> self(this);
    engine::AddTo(view->ValueChanged().Subscribe([self](Vector2) {
        if (self) self->Refresh();
    }), *this);
    engine::AddTo(ui::RectOf(GetGameObject()).SizeChanged().Subscribe([self](Vector2) {
        if (self) self->Refresh();
    }), *this);
    if (settings_.parentCanvas) {
        engine::AddTo(settings_.parentCanvas->IsEnabled().Where([](const bool& enabled) { return enabled; })
                          .Subscribe([self](const bool&) {
                              if (!self) return;
                              self->Anchor();
                              self->Refresh();
                          }),
                      *this);
    } else {
        Anchor();
    }
    container->GetGameObject().SetActive(true);
    Refresh();
}

// Before Start has moved the container next to the header there is no valid place to show it,
// hence the check of started_.
void StickyScrollItem::OnEnable() {
    if (!started_) return;
    if (auto* container = As<ui::RectTransform>(container_)) container->GetGameObject().SetActive(true);
    Refresh();
}

// The container is no longer a child of the header, so it does not vanish with it and has to be
// hidden by hand.
void StickyScrollItem::OnDisable() {
    if (auto* container = As<ui::RectTransform>(container_)) container->GetGameObject().SetActive(false);
}

// Stretches the container over its parent's width and ties it to the bottom edge. Both vertical
// anchors are equal, so the kept y offsets preserve its height. Start and the canvas handler call
// Refresh afterwards, which sets the local position again.
void StickyScrollItem::Anchor() {
    auto* container = As<ui::RectTransform>(container_);
    if (!container) return;
    container->SetAnchorMin(Vector2(0.0f, 0.0f));
    container->SetAnchorMax(Vector2(1.0f, 0.0f));
    container->SetOffsetMin(Vector2(0.0f, container->OffsetMin().y));
    container->SetOffsetMax(Vector2(0.0f, container->OffsetMax().y));
}

void StickyScrollItem::Refresh() {
    auto* view = As<ui::ScrollRect>(scrollRect_);
    auto* container = As<ui::RectTransform>(container_);
    if (!view || !container || !view->Content()) return;
    const Vector3 header = GetTransform().LocalPosition();
    const float c = view->Content()->GetTransform().LocalPosition().y;
    Vector3 position = container->GetTransform().LocalPosition();
    // The header at y = -300 is still below the top while the content has moved less than 300, and
    // the container lies over it. From 300 on the container is placed at -c, which cancels the
    // content's movement; at exactly 300 both branches give -300, so nothing jumps.
    if (c < -header.y) {
        position = header;
    } else {
        position.y = -c;
        auto* next = As<StickyScrollItem>(next_);
        // The next header pushes once it comes closer than this header's height. With c = 500,
        // height 80 and the next one at -540, the overlap is -540 + 500 + 80 = 40 and the
        // container moves up to -460. At -600 the sum is -20, which the maximum turns into no
        // push. An inactive next header is ignored.
        if (next && next->GetGameObject().ActiveInHierarchy()) {
            const float n = next->GetTransform().LocalPosition().y;
            const float height = ui::RectOf(GetGameObject()).Size().y;
            position.y = -c + std::max(0.0f, n + c + height);
        }
    }
    container->GetTransform().SetLocalPosition(position);
}

// Flick acceleration

ScrollRectAcceleration::ScrollRectAcceleration(ui::ScrollRect* scrollRect) : scrollRect_(scrollRect) {}

ui::ScrollRect* ScrollRectAcceleration::View() const { return As<ui::ScrollRect>(scrollRect_); }

void ScrollRectAcceleration::Start() {
    if (!scrollRect_) scrollRect_ = GetGameObject().GetComponent<ui::ScrollRect>();
    auto* view = View();
    if (!view) return;
    engine::Ref<ScrollRectAcceleration> self(this);
    engine::AddTo(view->ValueChanged().Subscribe([self](Vector2 position) {
        if (!self) return;
        // Each axis is cleared on its own, so pulling past the vertical end leaves a horizontal
        // build-up alone.
        for (int axis = 0; axis < 2; ++axis)
            if (position[axis] < 0 || position[axis] > 1) self->accumulated_[axis] = 0;
    }), *this);
}

void ScrollRectAcceleration::OnPointerDown(ui::PointerEventData&) {
    dragStartTime_ = engine::Runtime::Current().RealtimeSinceStartup();
}

// Restarts the clock set by the press, so a finger that rests before it moves can still flick:
// pressed at 1.0 s, begun at 1.4 s and ended at 1.6 s counts as 0.2 s.
void ScrollRectAcceleration::OnBeginDrag(ui::PointerEventData&) {
    dragStartTime_ = engine::Runtime::Current().RealtimeSinceStartup();
}

void ScrollRectAcceleration::OnDrag(ui::PointerEventData&) {
    if (auto* view = View()) dragVelocity_ = view->Velocity();
}

// Two upward flicks with drag and release velocity 800 go like this: the first builds up 800 and
// leaves at 1600, the second builds up 1600 and leaves at 2400. A drag that took too long clears
// both axes and keeps the view's own velocity.
void ScrollRectAcceleration::OnEndDrag(ui::PointerEventData&) {
    auto* view = View();
    if (!view) return;
    if (engine::Runtime::Current().RealtimeSinceStartup() - dragStartTime_ > kQuickSeconds) {
        accumulated_ = Vector2(0.0f);
    } else {
        Vector2 velocity = view->Velocity();
        for (int axis : {1, 0}) {
            // On a reversal the drag velocity is zeroed along with the build-up, so this flick
            // leaves with the view's own velocity and adds nothing for the next one.
            if (!SameDirection(dragVelocity_[axis], accumulated_[axis])) {
                dragVelocity_[axis] = 0;
                accumulated_[axis] = 0;
            }
            if (SameDirection(velocity[axis], dragVelocity_[axis])) {
                accumulated_[axis] += dragVelocity_[axis];
                velocity[axis] += accumulated_[axis];
            } else {
                accumulated_[axis] = 0;
            }
        }
        view->SetVelocity(velocity);
    }
    // Cleared so that a later drag ending without any OnDrag does not add this one's velocity.
    dragVelocity_ = Vector2(0.0f);
}

// Nested view

engine::GameObject* ScrollRectNested::Parent() const { return ParentOf(GetGameObject()); }

// Decides once, at the begin, and the later events follow passing_. On a horizontal view a
// movement of (12, 30) is passed on; equal amounts count as vertical.
void ScrollRectNested::OnBeginDrag(ui::PointerEventData& data) {
    auto view = GetGameObject().GetComponent<ui::ScrollRect>();
    if (!view) return;
    const Vector2 moved = data.position - data.pressPosition;
    const bool mostlyHorizontal = std::abs(moved.x) > std::abs(moved.y);
    const bool matches = view->Horizontal() ? mostlyHorizontal : !mostlyHorizontal;
    passing_ = !matches;
    if (!passing_) return;
    // The view may have heard this begin already; it lets go before it is switched off.
    view->OnEndDrag(data);
    // Off for the rest of the drag, so that the inner view does not scroll along with the
    // enclosing one.
    view->SetEnabled(false);
    // The search starts at the parent: this component handles the same events, and starting at its
    // own object would bring the event straight back here.
    ui::EventSystem::SendUpward<ui::IBeginDragHandler>(Parent(), [&](ui::IBeginDragHandler& h) { h.OnBeginDrag(data); });
}

void ScrollRectNested::OnDrag(ui::PointerEventData& data) {
    if (passing_) ui::EventSystem::SendUpward<ui::IDragHandler>(Parent(), [&](ui::IDragHandler& h) { h.OnDrag(data); });
}

void ScrollRectNested::OnEndDrag(ui::PointerEventData& data) {
    if (passing_)
        ui::EventSystem::SendUpward<ui::IEndDragHandler>(Parent(), [&](ui::IEndDragHandler& h) { h.OnEndDrag(data); });
    // Reset only after the end has been forwarded, so the enclosing handlers get a complete begin,
    // drag and end.
    passing_ = false;
    if (auto view = GetGameObject().GetComponent<ui::ScrollRect>()) view->SetEnabled(true);
}

}  // namespace korvan::app
