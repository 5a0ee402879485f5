/*
 * Turns the touches of each input phase into pointer, drag, selection and back-key events for UI
 * objects. OnEnable hooks Process to the input phase, and only the system held by CurrentRef acts
 * on it. Process passes each touch to ProcessTouch, which raycasts and then calls Press, Move or
 * Release by phase. These share one PointerEventData per finger, kept in pointers_ from the first
 * touch until it ends, so what Press records decides what later moves and the release send.
 * Handlers get that data by reference and can change it between steps.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/engine/Input.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Graphic.h"

namespace korvan::ui {
namespace {

engine::Ref<EventSystem>& CurrentRef() {
    static engine::Ref<EventSystem> current;
    return current;
}

engine::GameObject* ParentOf(engine::GameObject* o) {
    auto parent = o->GetTransform().Parent();
    return parent ? &parent->GetGameObject() : nullptr;
}

bool IsAncestorOrSelf(engine::GameObject* ancestor, engine::GameObject* o) {
    for (; o; o = ParentOf(o))
        if (o == ancestor) return true;
    return false;
}

}  // namespace

EventSystem* EventSystem::Current() { return CurrentRef().Get(); }

// The newest enabled system takes over as current. An older one keeps its hook, but the test
// inside makes it do nothing. When the current one is disabled, no older one steps in until it is
// enabled again.
void EventSystem::OnEnable() {
    CurrentRef() = this;
    inputHook_ = engine::AddTo(engine::Input::OnInputPhase([this] {
                                   if (CurrentRef().Get() == this) Process();
                               }),
                               *this);
}

void EventSystem::OnDisable() {
    if (inputHook_) inputHook_->Dispose();
    inputHook_.reset();
    // Fingers down now are forgotten: no event of theirs arrives after the system comes back.
    pointers_.clear();
    // Cleared only if still current, or disabling an older system would knock out the newer one.
    if (CurrentRef().Get() == this) CurrentRef() = nullptr;
}

void EventSystem::OnDestroy() {
    if (CurrentRef().Get() == this) CurrentRef() = nullptr;
}

void EventSystem::SetSelected(engine::GameObject* object) {
    // Selecting the same object again sends no events.
    if (selected_.Get() == object) return;
    engine::GameObject* old = selected_.Get();
    // Stored before any handler runs, so CurrentSelected already gives the new object inside
    // OnDeselect.
    selected_ = object;
    if (old) Send<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
    // OnDeselect may itself call SetSelected. The second test then keeps `object` from being told
    // it is selected when it no longer is.
    if (object && selected_.Get() == object) Send<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); });
}

std::vector<RaycastHit> EventSystem::RaycastAll(Vector2 point) const { return UiSystem::Current().RaycastAll(point); }

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.pointerEnter;
}

// The result points into pointers_, so it must not be kept: the entry goes when the touch ends or
// the system is disabled.
const PointerEventData* EventSystem::Pointer(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second;
}

namespace {
// One count for all event systems, since HoldBackKey is static. With two holds, disposing one
// leaves 1 and the back key stays taken.
int& BackKeyHolds() {
    static int holds = 0;
    return holds;
}
}  // namespace

DisposablePtr EventSystem::HoldBackKey() {
    ++BackKeyHolds();
    return Disposable::Create([] { --BackKeyHolds(); });
}

// Touches go first, so an object selected by a press gets its OnUpdateSelected in the same frame.
void EventSystem::Process() {
    for (const engine::Touch& touch : engine::Input::Touches()) ProcessTouch(touch);

    if (engine::GameObject* selected = selected_.Get())
        Send<IUpdateSelectedHandler>(selected, [](IUpdateSelectedHandler& h) { h.OnUpdateSelected(); });

    if (engine::Input::GetKeyUp(engine::KeyCode::Escape)) {
        // Read again because the update handlers above may have moved the selection. An edit in
        // progress is ended even while the back key is held.
        engine::GameObject* selected = selected_.Get();
        IEditingHandler* editing = selected ? FindHandler<IEditingHandler>(*selected) : nullptr;
        if (editing && editing->IsEditing()) editing->EndEditing();
        else if (BackKeyHolds() == 0) backPressed_.Invoke();
    }
}

void EventSystem::ProcessTouch(const engine::Touch& touch) {
    PointerEventData& data = pointers_[touch.fingerId];
    data.pointerId = touch.fingerId;
    // Must come before the position is overwritten: with (100, 100) stored and a touch at (104,
    // 97), delta is (4, -3). A new touch has no earlier position, so its delta is zero.
    data.delta = touch.phase == engine::TouchPhase::Began ? Vector2(0.0f) : touch.position - data.position;
    data.position = touch.position;
    const auto hits = RaycastAll(touch.position);
    data.pointerCurrent = hits.empty() ? nullptr : engine::Ref<engine::GameObject>(&hits.front().graphic->GetGameObject());
    switch (touch.phase) {
        case engine::TouchPhase::Began: Press(data); break;
        case engine::TouchPhase::Moved:
        case engine::TouchPhase::Stationary: Move(data); break;
        case engine::TouchPhase::Ended:
        case engine::TouchPhase::Canceled:
            Release(data, touch.phase == engine::TouchPhase::Canceled);
            // Erased last, since `data` refers to this entry all through Release.
            pointers_.erase(touch.fingerId);
            break;
    }
}

// Moves the pointer from the object it was in to `entered`, telling only objects whose state
// changes. From C to D, both children of B, C exits and D enters while B hears nothing. A null
// `entered` leaves everything.
void EventSystem::EnterExit(PointerEventData& data, engine::GameObject* entered) {
    engine::GameObject* old = data.pointerEnter.Get();
    if (old == entered && entered) return;
    if (!entered || !old) {
        // Leaves everything hovered, innermost first.
        for (auto it = data.hovered.rbegin(); it != data.hovered.rend(); ++it)
            if (*it) Send<IPointerExitHandler>(it->Get(), [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
        data.hovered.clear();
        data.pointerEnter = nullptr;
        if (!entered) return;
        old = nullptr;
    }
    // The nearest object both chains share stays entered.
    engine::GameObject* common = nullptr;
    // Climbs from the old object until one also holds the new one. From a parent to its child this
    // is the parent itself, so nothing exits.
    for (engine::GameObject* o = old; o && !common; o = ParentOf(o))
        if (IsAncestorOrSelf(o, entered)) common = o;
    for (engine::GameObject* o = old; o && o != common; o = ParentOf(o)) {
        Send<IPointerExitHandler>(o, [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
        std::erase_if(data.hovered, [&](const engine::Ref<engine::GameObject>& h) { return h.Get() == o; });
    }
    // Set between the two rounds: exit handlers above still see the old pointerEnter, enter
    // handlers below the new one.
    data.pointerEnter = entered;
    // The chain is collected before any enter handler runs, so a handler that reparents objects
    // can't alter the walk.
    std::vector<engine::GameObject*> entering;
    for (engine::GameObject* o = entered; o && o != common; o = ParentOf(o)) entering.push_back(o);
    for (engine::GameObject* o : entering) {
        Send<IPointerEnterHandler>(o, [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
        data.hovered.emplace_back(o);
    }
}

void EventSystem::Press(PointerEventData& data) {
    engine::GameObject* hit = data.pointerCurrent.Get();
    data.pressPosition = data.position;
    data.eligibleForClick = true;
    data.dragging = false;
    data.useDragThreshold = true;
    EnterExit(data, hit);

    // A press with no select handler at or above the hit finds null and so clears the selection.
    // This runs before pointer down.
    engine::GameObject* selectable = FindHandlerUpward<ISelectHandler>(hit);
    if (selectable != selected_.Get()) SetSelected(selectable);

    engine::GameObject* pressed =
        SendUpward<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    // Without a down handler the click handler takes the press, so that Release can match it for a
    // click.
    if (!pressed) pressed = FindHandlerUpward<IPointerClickHandler>(hit);
    data.pointerPress = pressed;
    data.rawPointerPress = hit;
    data.pointerDrag = FindHandlerUpward<IDragHandler>(hit);
    // Sent after useDragThreshold was set to true, so a handler can turn it off here for this
    // press.
    if (data.pointerDrag)
        Send<IInitializePotentialDragHandler>(data.pointerDrag.Get(), [&](IInitializePotentialDragHandler& h) {
            h.OnInitializePotentialDrag(data);
        });
}

void EventSystem::Move(PointerEventData& data) {
    EnterExit(data, data.pointerCurrent.Get());
    engine::GameObject* drag = data.pointerDrag.Get();
    if (!drag) return;
    if (!data.dragging) {
        const Vector2 moved = data.position - data.pressPosition;
        const float threshold = static_cast<float>(pixelDragThreshold_);
        // Compares squares to spare a root. At threshold 10 a move of (6, 7) gives 85 < 100 and
        // waits, while (6, 8) gives 100 and begins the drag. With useDragThreshold off the drag
        // begins at the next move, even a stationary one.
        if (data.useDragThreshold && moved.x * moved.x + moved.y * moved.y < threshold * threshold) return;
        Send<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        data.dragging = true;
        // When the drag handler is also the pressed object it keeps the press, so a click can
        // still follow the drag.
        if (data.pointerPress && data.pointerPress.Get() != drag) {
            // The drag takes the press over: the pressed object is let go, with no click.
            engine::GameObject* pressed = data.pointerPress.Get();
            Send<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
            data.eligibleForClick = false;
            data.pointerPress = nullptr;
            data.rawPointerPress = nullptr;
        }
    }
    // The move that begins a drag goes on to here and sends OnDrag too. A stationary finger has
    // zero delta and sends none.
    if (data.dragging && (data.delta.x != 0 || data.delta.y != 0) && data.pointerDrag)
        Send<IDragHandler>(data.pointerDrag.Get(), [&](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::Release(PointerEventData& data, bool cancelled) {
    // The last stretch of movement reaches the drag handler before the drag ends. A cancelled
    // touch skips this, the click and the drop, but still gets pointer up, end drag and exit, so
    // handlers can undo their pressed or dragging state.
    if (!cancelled && data.dragging && data.delta != Vector2(0.0f) && data.pointerDrag)
        Send<IDragHandler>(data.pointerDrag.Get(), [&](IDragHandler& h) { h.OnDrag(data); });
    engine::GameObject* hit = data.pointerCurrent.Get();
    if (engine::GameObject* pressed = data.pointerPress.Get()) {
        Send<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        // Compares click handlers rather than hit objects: pressing a button's label and lifting
        // over its icon still clicks the button.
        if (!cancelled && data.eligibleForClick && FindHandlerUpward<IPointerClickHandler>(hit) == pressed)
            Send<IPointerClickHandler>(pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    }
    // Drop comes before end drag, and both run while pointerDrag and `dragging` are still set, so
    // the drop target can see what was dragged.
    if (!cancelled && data.dragging && hit)
        SendUpward<IDropHandler>(hit, [&](IDropHandler& h) { h.OnDrop(data); });
    if (data.dragging && data.pointerDrag)
        Send<IEndDragHandler>(data.pointerDrag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    data.dragging = false;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
    data.pointerDrag = nullptr;
    EnterExit(data, nullptr);
}

}  // namespace korvan::ui
