#pragma once
// Widgets: selectables, buttons, toggles, scroll views and text input fields.

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/rx/Subject.h"
#include "platform/rx/Unit.h"
#include "platform/ui/EventSystem.h"

namespace korvan::ui {

class Graphic;
class RectTransform;
class Text;

// Something a pointer can press and the event system can select. Interactable only when its own
// flag is set and no enabled CanvasGroup above is not interactable. With a target graphic and
// colour tint on, the graphic's colour follows the state (normal, highlighted, pressed, disabled).
class Selectable : public engine::Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable);
    bool IsInteractable() const;
    Graphic* TargetGraphic() const;
    void SetTargetGraphic(Graphic* graphic);
    bool ColorTint() const { return colorTint_; }
    void SetColorTint(bool tint);
    struct Colors {
        Color normal{1, 1, 1, 1}, highlighted{0.96f, 0.96f, 0.96f, 1}, pressed{0.78f, 0.78f, 0.78f, 1},
            selected{0.96f, 0.96f, 0.96f, 1}, disabled{0.78f, 0.78f, 0.78f, 0.5f};
    };
    const Colors& GetColors() const { return colors_; }
    void SetColors(const Colors& colors);
    bool IsPressed() const { return pressed_; }

    void OnPointerDown(PointerEventData&) override;
    void OnPointerUp(PointerEventData&) override;
    void OnPointerEnter(PointerEventData&) override;
    void OnPointerExit(PointerEventData&) override;
    void OnSelect() override;
    void OnDeselect() override;

protected:
    void Update() override;
    void OnEnable() override;
    void ApplyTint();

private:
    bool interactable_ = true;
    bool colorTint_ = true;
    Colors colors_;
    engine::Ref<engine::Component> target_;
    bool pressed_ = false, inside_ = false, selected_ = false;
    bool lastInteractable_ = true;
};

// A selectable that reports clicks while interactable.
class Button : public Selectable, public IPointerClickHandler {
public:
    engine::IEvent<>& Clicked() { return clicked_; }
    rx::Observable<rx::Unit> Clicks() const { return clicks_; }
    // What a click does, from code.
    void Press();
    void OnPointerClick(PointerEventData&) override;

private:
    engine::Event<> clicked_;
    rx::Subject<rx::Unit> clicks_;
};

class ToggleGroup;

// An on/off switch; a click flips it (a group may refuse switching the last one off).
class Toggle : public Selectable, public IPointerClickHandler {
public:
    bool IsOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    engine::IEvent<bool>& ValueChanged() { return valueChanged_; }
    rx::Observable<bool> Values() const { return values_; }
    ToggleGroup* Group() const;
    void SetGroup(ToggleGroup* group);
    void OnPointerClick(PointerEventData&) override;

private:
    void Set(bool on, bool notify);
    bool isOn_ = false;
    engine::Ref<engine::Component> group_;
    engine::Event<bool> valueChanged_;
    rx::Subject<bool> values_;
};

// At most one of its toggles is on; with AllowSwitchOff false, clicking the one on keeps it on.
class ToggleGroup final : public engine::Component {
public:
    bool AllowSwitchOff() const { return allowSwitchOff_; }
    void SetAllowSwitchOff(bool allow) { allowSwitchOff_ = allow; }
    void Register(Toggle& toggle);
    void Unregister(Toggle& toggle);
    void NotifyOn(Toggle& toggle);
    bool AnyOn() const;
    const std::vector<engine::Ref<Toggle>>& Toggles() const { return toggles_; }

private:
    bool allowSwitchOff_ = false;
    std::vector<engine::Ref<Toggle>> toggles_;
};

enum class MovementType { Unrestricted, Elastic, Clamped };

// A viewport showing a part of larger content, dragged by a pointer. Velocity in canvas units per
// second; NormalizedPosition 0..1 (y = 1 at the top). Steps on unscaled time in LateUpdate.
class ScrollRect : public engine::Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    RectTransform* Content() const;
    void SetContent(RectTransform* content);
    // The first child unless set.
    RectTransform* Viewport() const;
    void SetViewport(RectTransform* viewport);
    bool Horizontal() const { return horizontal_; }
    void SetHorizontal(bool value) { horizontal_ = value; }
    bool Vertical() const { return vertical_; }
    void SetVertical(bool value) { vertical_ = value; }
    MovementType Movement() const { return movement_; }
    void SetMovement(MovementType movement) { movement_ = movement; }
    float Elasticity() const { return elasticity_; }
    void SetElasticity(float e) { elasticity_ = e; }
    bool Inertia() const { return inertia_; }
    void SetInertia(bool inertia) { inertia_ = inertia; }
    float DecelerationRate() const { return deceleration_; }
    void SetDecelerationRate(float rate) { deceleration_ = rate; }
    Vector2 Velocity() const { return velocity_; }
    void SetVelocity(Vector2 velocity) { velocity_ = velocity; }
    bool IsDragging() const { return dragging_; }
    void StopMovement() { velocity_ = Vector2(0.0f); }

    Vector2 NormalizedPosition() const;
    void SetNormalizedPosition(Vector2 position);
    // The normalised position after each move; code may raise it too.
    engine::IEvent<Vector2>& ValueChanged() { return valueChanged_; }
    void RaiseValueChanged() { valueChanged_.Invoke(NormalizedPosition()); }

    void OnInitializePotentialDrag(PointerEventData&) override;
    void OnBeginDrag(PointerEventData&) override;
    void OnDrag(PointerEventData&) override;
    void OnEndDrag(PointerEventData&) override;

protected:
    void LateUpdate() override;

private:
    struct Bounds2 {
        Vector2 min, max;
        Vector2 Size() const { return max - min; }
    };
    Bounds2 ViewBounds() const;
    Bounds2 ContentBounds() const;
    Vector2 Offset(Vector2 delta) const;
    void SetContentPosition(Vector2 position);
    float Scale() const;

    engine::Ref<engine::Component> content_, viewport_;
    bool horizontal_ = true, vertical_ = true;
    MovementType movement_ = MovementType::Elastic;
    float elasticity_ = 0.1f;
    bool inertia_ = true;
    float deceleration_ = 0.135f;
    Vector2 velocity_{0.0f};
    bool dragging_ = false;
    Vector2 pointerStart_{0.0f}, contentStart_{0.0f}, previous_{0.0f};
    engine::Event<Vector2> valueChanged_;
};

enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric, Name, EmailAddress, Password, Pin };
enum class LineType { SingleLine, MultiLineSubmit, MultiLineNewline };

// A text field. Selecting it starts editing; typed text (Input) goes in while it is edited, kept
// within CharacterLimit UTF-16 units (as backend limits count) and the content type, then the
// validator. Backspace deletes, Return submits a single-line field (submit, end edit, deselect)
// or adds a line. The back key ends the edit. Passwords and pins show as "*".
class InputField : public Selectable, public IUpdateSelectedHandler, public IEditingHandler, public IPointerClickHandler {
public:
    const std::string& GetText() const { return text_; }
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);
    Text* TextComponent() const;
    void SetTextComponent(Text* text);
    int CharacterLimit() const { return limit_; }
    void SetCharacterLimit(int limit) { limit_ = std::max(0, limit); }
    ContentType GetContentType() const { return contentType_; }
    void SetContentType(ContentType type) { contentType_ = type; Refresh(); }
    LineType GetLineType() const { return lineType_; }
    void SetLineType(LineType type) { lineType_ = type; }
    // Returns the character to insert, or 0 to refuse it.
    using Validator = std::function<char32_t(const std::u32string& text, size_t position, char32_t c)>;
    void SetValidator(Validator validator) { validator_ = std::move(validator); }
    // Kept for the platforms that have an on-screen keyboard; nothing here reads them.
    int KeyboardType() const { return keyboardType_; }
    void SetKeyboardType(int type) { keyboardType_ = type; }
    bool HideMobileInput() const { return hideMobileInput_; }
    void SetHideMobileInput(bool hide) { hideMobileInput_ = hide; }

    bool IsEditing() const override { return editing_; }
    void EndEditing() override;

    engine::IEvent<const std::string&>& ValueChanged() { return valueChanged_; }
    engine::IEvent<const std::string&>& EndEdit() { return endEdit_; }
    engine::IEvent<const std::string&>& Submit() { return submit_; }
    // The event system's select and deselect, with the text.
    engine::IEvent<const std::string&>& Selected() { return selectedEvent_; }
    engine::IEvent<const std::string&>& Deselected() { return deselectedEvent_; }

    void OnSelect() override;
    void OnDeselect() override;
    void OnUpdateSelected() override;
    void OnPointerClick(PointerEventData&) override;

    // The text after inserting `typed` where editing stands (the end), as typing would.
    std::string Append(const std::string& text, std::u32string_view typed) const;

private:
    void Refresh();
    void Change(std::string text, bool notify);

    std::string text_;
    engine::Ref<engine::Component> textComponent_;
    int limit_ = 0;
    ContentType contentType_ = ContentType::Standard;
    LineType lineType_ = LineType::SingleLine;
    Validator validator_;
    int keyboardType_ = 0;
    bool hideMobileInput_ = false;
    bool editing_ = false;
    engine::Event<const std::string&> valueChanged_, endEdit_, submit_, selectedEvent_, deselectedEvent_;
};

}  // namespace korvan::ui
