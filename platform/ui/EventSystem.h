#pragma once
// The event system: pointers from Input's touches turned into UI events, selection, keys.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Math.h"
#include "platform/ui/Canvas.h"

namespace korvan::ui {

// What a pointer event carries. Positions in screen pixels; delta since the pointer's previous
// event.
struct PointerEventData {
    int pointerId = 0;
    Vector2 position{0.0f};
    Vector2 delta{0.0f};
    Vector2 pressPosition{0.0f};
    engine::Ref<engine::GameObject> pointerEnter;    // the deepest object entered
    engine::Ref<engine::GameObject> pointerPress;    // the object that took the press (down handler)
    engine::Ref<engine::GameObject> rawPointerPress; // the object under the press
    engine::Ref<engine::GameObject> pointerDrag;     // the drag handler
    engine::Ref<engine::GameObject> pointerCurrent;  // the object under the pointer now
    std::vector<engine::Ref<engine::GameObject>> hovered;
    bool dragging = false;
    bool eligibleForClick = false;
    bool useDragThreshold = true;
    bool used = false;
};

class IPointerEnterHandler { public: virtual ~IPointerEnterHandler() = default; virtual void OnPointerEnter(PointerEventData&) = 0; };
class IPointerExitHandler { public: virtual ~IPointerExitHandler() = default; virtual void OnPointerExit(PointerEventData&) = 0; };
class IPointerDownHandler { public: virtual ~IPointerDownHandler() = default; virtual void OnPointerDown(PointerEventData&) = 0; };
class IPointerUpHandler { public: virtual ~IPointerUpHandler() = default; virtual void OnPointerUp(PointerEventData&) = 0; };
class IPointerClickHandler { public: virtual ~IPointerClickHandler() = default; virtual void OnPointerClick(PointerEventData&) = 0; };
class IInitializePotentialDragHandler { public: virtual ~IInitializePotentialDragHandler() = default; virtual void OnInitializePotentialDrag(PointerEventData&) = 0; };
class IBeginDragHandler { public: virtual ~IBeginDragHandler() = default; virtual void OnBeginDrag(PointerEventData&) = 0; };
class IDragHandler { public: virtual ~IDragHandler() = default; virtual void OnDrag(PointerEventData&) = 0; };
class IEndDragHandler { public: virtual ~IEndDragHandler() = default; virtual void OnEndDrag(PointerEventData&) = 0; };
class IDropHandler { public: virtual ~IDropHandler() = default; virtual void OnDrop(PointerEventData&) = 0; };
class ISelectHandler { public: virtual ~ISelectHandler() = default; virtual void OnSelect() = 0; };
class IDeselectHandler { public: virtual ~IDeselectHandler() = default; virtual void OnDeselect() = 0; };
// Each frame to the selected object, after pointers: typed text and keys.
class IUpdateSelectedHandler { public: virtual ~IUpdateSelectedHandler() = default; virtual void OnUpdateSelected() = 0; };
// Whether the object currently edits text (the back key then ends the edit instead).
class IEditingHandler { public: virtual ~IEditingHandler() = default; virtual bool IsEditing() const = 0; virtual void EndEditing() = 0; };

// The first component of `object` that is a T and active and enabled, or none.
template <class T>
T* FindHandler(const engine::GameObject& object) {
    for (auto& component : object.GetAllComponents())
        if (auto* handler = dynamic_cast<T*>(component.Get()); handler && component->IsActiveAndEnabled()) return handler;
    return nullptr;
}

// The object of `start` or the nearest above it with a T.
template <class T>
engine::GameObject* FindHandlerUpward(engine::GameObject* start) {
    for (engine::GameObject* o = start; o;) {
        if (FindHandler<T>(*o)) return o;
        auto parent = o->GetTransform().Parent();
        o = parent ? &parent->GetGameObject() : nullptr;
    }
    return nullptr;
}

// The current event system: one per runtime (the last enabled one). Turns the touches of each
// frame's input phase into pointer events (press, move, release in the order below), moves the
// selection, passes typed text and keys to the selected object, and reports the back key.
//
// Press: enter events from the hit upward; the selection moves when the press's selectable
// differs; pointer down to the first handler upward (else the first click handler); potential
// drag to the first drag handler upward. Move: enter and exit follow the finger; at
// PixelDragThreshold pixels from the press position the drag begins (when the drag handler is
// not the pressed object, that object gets pointer up at once and no click follows), then drag
// on each move. Release: pointer up, click (the pressed object is the click handler under the
// finger and no drag took the press), drop, end drag, exit from everything.
class EventSystem final : public engine::Component {
public:
    static EventSystem* Current();

    int PixelDragThreshold() const { return pixelDragThreshold_; }
    void SetPixelDragThreshold(int pixels) { pixelDragThreshold_ = std::max(0, pixels); }

    engine::GameObject* CurrentSelected() const { return selected_.Get(); }
    // Deselects the old object and selects the new one (none: nothing).
    void SetSelected(engine::GameObject* object);

    // Graphics' objects under a screen point, topmost first.
    std::vector<RaycastHit> RaycastAll(Vector2 screenPoint) const;
    bool IsPointerOverGameObject(int pointerId) const;
    const PointerEventData* Pointer(int pointerId) const;

    // Raised in the input phase when the back key (Escape) is released, unless a field was being
    // edited: then that edit ends instead.
    engine::IEvent<>& BackPressed() { return backPressed_; }
    // While any hold lasts (a modal dialog on screen) the back key is taken: BackPressed is not
    // raised. Disposing the result ends the hold.
    [[nodiscard]] static DisposablePtr HoldBackKey();

    // Sends `call` to the T handlers of `target` itself, or (upward) of the first object with one.
    template <class T>
    static bool Send(engine::GameObject* target, const std::function<void(T&)>& call) {
        if (!target) return false;
        bool any = false;
        for (auto& component : target->GetAllComponents())
            if (auto* handler = dynamic_cast<T*>(component.Get()); handler && component->IsActiveAndEnabled()) {
                call(*handler);
                any = true;
            }
        return any;
    }
    template <class T>
    static engine::GameObject* SendUpward(engine::GameObject* start, const std::function<void(T&)>& call) {
        engine::GameObject* target = FindHandlerUpward<T>(start);
        if (target) Send<T>(target, call);
        return target;
    }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Process();
    void ProcessTouch(const engine::Touch& touch);
    void Press(PointerEventData& data);
    void Move(PointerEventData& data);
    void Release(PointerEventData& data, bool cancelled);
    void EnterExit(PointerEventData& data, engine::GameObject* entered);

    int pixelDragThreshold_ = 10;
    engine::Ref<engine::GameObject> selected_;
    std::map<int, PointerEventData> pointers_;
    engine::Event<> backPressed_;
    DisposablePtr inputHook_;
};

}  // namespace korvan::ui
