/*
 * Turns pointer, selection and keyboard events into widget state, and shows that state through
 * graphics and labels. Selectable's handlers set flags and end in ApplyTint, which picks one
 * colour; buttons, toggles and input fields build on it and check IsInteractable before acting on
 * a click. ScrollRect's drag handlers place the content relative to a remembered start, while
 * LateUpdate springs it back, lets it glide or measures its speed; both move it through
 * SetContentPosition. In InputField typed characters pass Append's filter, then Change stores the
 * text, updates the label and raises the event.
 */
#include "platform/ui/Widgets.h"

#include <algorithm>
#include <cmath>
#include <glm/mat4x4.hpp>

#include "platform/engine/Input.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Transform.h"
#include "platform/l10n/Unicode.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace korvan::ui {

// Selectable

void Selectable::SetInteractable(bool interactable) {
    if (interactable_ == interactable) return;
    interactable_ = interactable;
    ApplyTint();
}

bool Selectable::IsInteractable() const {
    if (!interactable_) return false;
    // The walk begins at the object itself, so a CanvasGroup beside the widget counts too. One
    // enabled group that is not interactable blocks, whatever the groups nearer the widget say.
    for (auto t = engine::Ref<engine::Transform>(&GetTransform()); t; t = t->Parent())
        if (auto group = t->GetGameObject().GetComponent<CanvasGroup>(); group && group->Enabled() && !group->Interactable())
            return false;
    return true;
}

Graphic* Selectable::TargetGraphic() const {
    // A target that is set but is no Graphic gives null; the object's own graphic stands in only
    // while no target is set.
    if (target_) return dynamic_cast<Graphic*>(target_.Get());
    auto own = GetGameObject().GetComponent<Graphic>();
    return own ? own.Get() : nullptr;
}
void Selectable::SetTargetGraphic(Graphic* graphic) {
    // Only the new graphic is tinted; the former one keeps its last colour.
    target_ = graphic;
    ApplyTint();
}
void Selectable::SetColorTint(bool tint) {
    colorTint_ = tint;
    ApplyTint();
}
void Selectable::SetColors(const Colors& colors) {
    colors_ = colors;
    ApplyTint();
}

void Selectable::ApplyTint() {
    // Recorded before the early returns, so Update notices a change once even when there is
    // nothing to tint.
    lastInteractable_ = IsInteractable();
    if (!colorTint_) return;
    Graphic* graphic = TargetGraphic();
    if (!graphic) return;
    // The first state that holds wins. Dragging off a pressed widget keeps the pressed colour,
    // because leaving clears only inside_. The result replaces the graphic's whole colour, so one
    // set elsewhere lasts until the next ApplyTint.
    Color c = !lastInteractable_ ? colors_.disabled
              : pressed_         ? colors_.pressed
              : inside_          ? colors_.highlighted
              : selected_        ? colors_.selected
                                 : colors_.normal;
    graphic->SetColor(c);
}

void Selectable::OnEnable() { ApplyTint(); }
void Selectable::Update() {
    // A group above may change its interactable flag without telling.
    if (IsInteractable() != lastInteractable_) ApplyTint();
}
void Selectable::OnPointerDown(PointerEventData&) {
    pressed_ = true;
    ApplyTint();
}
void Selectable::OnPointerUp(PointerEventData&) {
    pressed_ = false;
    ApplyTint();
}
void Selectable::OnPointerEnter(PointerEventData&) {
    inside_ = true;
    ApplyTint();
}
void Selectable::OnPointerExit(PointerEventData&) {
    inside_ = false;
    ApplyTint();
}
void Selectable::OnSelect() {
    selected_ = true;
    ApplyTint();
}
void Selectable::OnDeselect() {
    selected_ = false;
    ApplyTint();
}

// Button

void Button::Press() {
    // Checked here rather than in the click handler, so a press from code is refused as well.
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    clicked_.Invoke();
    clicks_.OnNext(rx::Unit{});
}
void Button::OnPointerClick(PointerEventData&) { Press(); }

// Toggle

ToggleGroup* Toggle::Group() const { return group_ ? dynamic_cast<ToggleGroup*>(group_.Get()) : nullptr; }
void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = Group()) old->Unregister(*this);
    group_ = group;
    if (group) {
        group->Register(*this);
        // A toggle that joins while on wins: the group's others go off.
        if (isOn_) group->NotifyOn(*this);
    }
}
void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }
void Toggle::Set(bool on, bool notify) {
    ToggleGroup* group = Group();
    // With A alone on, switching A off is refused; once B has come on, B counts as the other and A
    // may go off.
    if (!on && isOn_ && group && !group->AllowSwitchOff()) {
        // The last one on stays on unless another takes over.
        bool other = false;
        for (auto& t : group->Toggles())
            if (t && t.Get() != this && t->IsOn()) other = true;
        if (!other) return;
    }
    if (isOn_ == on) return;
    // Must precede NotifyOn, which switches the others off through Set: their check has to find
    // this toggle already on, or they would refuse. Their events therefore come before this one's.
    isOn_ = on;
    if (on && group) group->NotifyOn(*this);
    if (notify) {
        valueChanged_.Invoke(on);
        values_.OnNext(on);
    }
}
void Toggle::OnPointerClick(PointerEventData&) {
    if (IsActiveAndEnabled() && IsInteractable()) SetIsOn(!isOn_);
}

void ToggleGroup::Register(Toggle& toggle) {
    if (std::find(toggles_.begin(), toggles_.end(), engine::Ref<Toggle>(&toggle)) == toggles_.end())
        toggles_.emplace_back(&toggle);
}
void ToggleGroup::Unregister(Toggle& toggle) {
    // Empty references are dropped on the way.
    std::erase_if(toggles_, [&](const engine::Ref<Toggle>& t) { return !t || t.Get() == &toggle; });
}
void ToggleGroup::NotifyOn(Toggle& toggle) {
    for (auto& t : toggles_)
        if (t && t.Get() != &toggle && t->IsOn()) t->SetIsOn(false);
}
bool ToggleGroup::AnyOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](const engine::Ref<Toggle>& t) { return t && t->IsOn(); });
}

// ScrollRect

RectTransform* ScrollRect::Content() const { return content_ ? dynamic_cast<RectTransform*>(content_.Get()) : nullptr; }
void ScrollRect::SetContent(RectTransform* content) { content_ = content; }
RectTransform* ScrollRect::Viewport() const {
    if (viewport_) return dynamic_cast<RectTransform*>(viewport_.Get());
    const engine::Transform& t = GetTransform();
    if (t.ChildCount() > 0)
        if (auto rect = t.GetChild(0).GetGameObject().GetComponent<RectTransform>()) return rect.Get();
    // Without a child, or when the first child has no RectTransform, the scroll rect's own
    // rectangle serves.
    return &RectOf(GetGameObject());
}
void ScrollRect::SetViewport(RectTransform* viewport) { viewport_ = viewport; }

// Divides pointer positions into canvas units: at a factor of 2, a drag of 30 moves the content by
// 15. Outside a canvas the factor is 1.
float ScrollRect::Scale() const {
    auto canvas = GetGameObject().GetComponentInParent<Canvas>();
    return canvas ? canvas->ScaleFactor() : 1.0f;
}

ScrollRect::Bounds2 ScrollRect::ViewBounds() const {
    const Rect r = Viewport()->GetRect();
    return {{r.x, r.y}, {r.XMax(), r.YMax()}};
}

ScrollRect::Bounds2 ScrollRect::ContentBounds() const {
    RectTransform* content = Content();
    RectTransform* viewport = Viewport();
    const auto corners = content->GetWorldCorners();
    viewport->GetWorldCorners();
    const glm::mat4 toView = viewport->GetTransform().WorldToLocalMatrix();
    // Starts inverted so that the first corner replaces both ends. Taking all corners gives the
    // enclosing box in the viewport's space even if the content is rotated.
    Vector2 lo(1e30f), hi(-1e30f);
    for (const Vector3& c : corners) {
        const glm::vec4 p = toView * glm::vec4(c, 1);
        lo = glm::min(lo, Vector2(p.x, p.y));
        hi = glm::max(hi, Vector2(p.x, p.y));
    }
    // Content smaller than the view counts as the view's size, placed by its pivot.
    const Bounds2 view = ViewBounds();
    Bounds2 b{lo, hi};
    for (int axis = 0; axis < 2; ++axis) {
        // A view of 100 and content of 60 leave an excess of 40. With pivot 1 it all goes below
        // the minimum, so the content rests against the maximum edge; with 0.5 it is centred.
        const float excess = view.Size()[axis] - b.Size()[axis];
        if (excess > 0) {
            const float pivot = content->Pivot()[axis];
            b.min[axis] -= excess * pivot;
            b.max[axis] += excess * (1 - pivot);
        }
    }
    return b;
}

// The correction that would close a gap between content and view after the content moved by delta;
// zero when there is none. ContentBounds is at least the view's size, so a gap can open at one end
// of an axis only.
Vector2 ScrollRect::Offset(Vector2 delta) const {
    Vector2 offset(0.0f);
    if (movement_ == MovementType::Unrestricted) return offset;
    const Bounds2 view = ViewBounds();
    Bounds2 content = ContentBounds();
    if (horizontal_) {
        content.min.x += delta.x;
        content.max.x += delta.x;
        // Content starting at 10 in a view starting at 0 gives minOffset -10, which pulls it back.
        // The 0.001 tolerance keeps rounding from counting as a gap.
        const float maxOffset = view.max.x - content.max.x, minOffset = view.min.x - content.min.x;
        if (minOffset < -0.001f) offset.x = minOffset;
        else if (maxOffset > 0.001f) offset.x = maxOffset;
    }
    if (vertical_) {
        content.min.y += delta.y;
        content.max.y += delta.y;
        const float maxOffset = view.max.y - content.max.y, minOffset = view.min.y - content.min.y;
        if (maxOffset > 0.001f) offset.y = maxOffset;
        else if (minOffset < -0.001f) offset.y = minOffset;
    }
    return offset;
}

void ScrollRect::SetContentPosition(Vector2 position) {
    RectTransform* content = Content();
    // A locked axis keeps its current position, so callers may compute both axes freely. Content
    // must be set.
    if (!horizontal_) position.x = content->AnchoredPosition().x;
    if (!vertical_) position.y = content->AnchoredPosition().y;
    if (position == content->AnchoredPosition()) return;
    content->SetAnchoredPosition(position);
    // Raised after the move, so the reported value is the new one; an unchanged position has
    // already returned.
    valueChanged_.Invoke(NormalizedPosition());
}

Vector2 ScrollRect::NormalizedPosition() const {
    if (!Content()) return Vector2(0.0f);
    const Bounds2 view = ViewBounds(), content = ContentBounds();
    Vector2 result(0.0f);
    for (int axis = 0; axis < 2; ++axis) {
        // The length that does not fit. Content 400 long starting at -150 in a view from 0 to 100
        // hides 300 and gives 150 / 300 = 0.5. With nothing hidden the division is avoided and the
        // answer is 0 or 1.
        const float hidden = content.Size()[axis] - view.Size()[axis];
        result[axis] = hidden <= 0.001f ? (view.min[axis] > content.min[axis] ? 1.0f : 0.0f)
                                        : (view.min[axis] - content.min[axis]) / hidden;
    }
    return result;
}

void ScrollRect::SetNormalizedPosition(Vector2 value) {
    RectTransform* content = Content();
    if (!content) return;
    const Bounds2 view = ViewBounds(), bounds = ContentBounds();
    Vector2 position = content->AnchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
        const float hidden = bounds.Size()[axis] - view.Size()[axis];
        // The inverse of NormalizedPosition: 0.5 with 300 hidden wants the content to start at 0 -
        // 150. Values outside 0..1 are not clamped.
        const float wantedMin = view.min[axis] - value[axis] * hidden;
        position[axis] += wantedMin - bounds.min[axis];
    }
    SetContentPosition(position);
    // Otherwise inertia would carry the content away from the position just set.
    velocity_ = Vector2(0.0f);
}

// Catches gliding content as soon as the pointer goes down on it, before a drag has begun.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity_ = Vector2(0.0f); }

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    if (!Content() || !IsActiveAndEnabled()) return;
    pointerStart_ = data.position / Scale();
    contentStart_ = Content()->AnchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    if (!dragging_ || !Content()) return;
    // Measured from the drag's start and not from the last event, so neither rounding nor
    // rubber-band damping accumulates.
    const Vector2 delta = data.position / Scale() - pointerStart_;
    Vector2 position = contentStart_ + delta;
    // Offset expects a move relative to where the content is now, hence the subtraction. Adding
    // the result puts the content exactly at the edge.
    const Vector2 offset = Offset(position - Content()->AnchoredPosition());
    position += offset;
    if (movement_ == MovementType::Elastic) {
        const Vector2 view = ViewBounds().Size();
        for (int axis = 0; axis < 2; ++axis)
            if (offset[axis] != 0 && view[axis] > 0) {
                // Rubber band: the further out, the less the content follows.
                const float overStretch = -offset[axis];
                // In a view of 100, pulling 100 too far shows 1 - 1 / 1.55, about 35 units. The
                // stretch approaches the view's size without reaching it.
                const float rubber = (1 - 1 / (std::abs(overStretch) * 0.55f / view[axis] + 1)) * view[axis] *
                                     (overStretch < 0 ? -1.0f : 1.0f);
                position[axis] += rubber;
            }
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::LateUpdate() {
    RectTransform* content = Content();
    if (!content) return;
    const float dt = static_cast<float>(engine::Runtime::Current().UnscaledDeltaTime());
    // Velocities below divide by dt, so a frame without elapsed time is skipped.
    if (dt <= 0) return;
    const Vector2 offset = Offset(Vector2(0.0f));
    if (!dragging_ && (offset != Vector2(0.0f) || velocity_ != Vector2(0.0f))) {
        Vector2 position = content->AnchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            if (movement_ == MovementType::Elastic && offset[axis] != 0) {
                // Springs back within about `elasticity` seconds.
                const float t = std::min(1.0f, dt / std::max(0.0001f, elasticity_) * 0.5f);
                // With dt 0.02 and elasticity 0.1, t is 0.1: a tenth of the remaining gap closes
                // this frame.
                position[axis] += offset[axis] * t;
                velocity_[axis] = offset[axis] * t / dt;
                // Within half a unit the rest of the gap is added at once, since the shrinking
                // steps alone would take long to land.
                if (std::abs(offset[axis]) < 0.5f) {
                    position[axis] += offset[axis] * (1 - t);
                    velocity_[axis] = 0;
                }
            } else if (inertia_) {
                // The rate is the share of speed left after one second, so raising it to dt makes
                // the glide independent of frame rate: 0.135 keeps 13.5 percent per second. Below
                // 1 unit per second it stops.
                velocity_[axis] *= std::pow(deceleration_, dt);
                if (std::abs(velocity_[axis]) < 1) velocity_[axis] = 0;
                position[axis] += velocity_[axis] * dt;
            } else {
                velocity_[axis] = 0;
            }
        }
        // Only the clamped mode cuts the glide at the edge; elastic content may overshoot and is
        // sprung back on later frames.
        if (movement_ == MovementType::Clamped) position += Offset(position - content->AnchoredPosition());
        SetContentPosition(position);
    }
    if (dragging_ && inertia_) {
        // Blends the measured speed in, by a fifth at dt 0.02, so one jerky frame does not decide
        // the speed of the glide after release.
        const Vector2 fresh = (content->AnchoredPosition() - previous_) / dt;
        velocity_ = velocity_ + (fresh - velocity_) * std::min(1.0f, dt * 10);
    }
    previous_ = content->AnchoredPosition();
}

// InputField

Text* InputField::TextComponent() const { return textComponent_ ? dynamic_cast<Text*>(textComponent_.Get()) : nullptr; }
void InputField::SetTextComponent(Text* text) {
    textComponent_ = text;
    Refresh();
}

void InputField::Refresh() {
    Text* shown = TextComponent();
    if (!shown) return;
    if (contentType_ == ContentType::Password || contentType_ == ContentType::Pin) {
        // One star per code point, not per UTF-8 byte; text_ keeps the real characters.
        const size_t count = l10n::Utf8ToUtf32(text_).size();
        shown->SetText(std::string(count, '*'));
    } else {
        shown->SetText(text_);
    }
}

void InputField::Change(std::string text, bool notify) {
    if (text == text_) return;
    text_ = std::move(text);
    // The label is updated before the event, so handlers find it in step with text_.
    Refresh();
    if (notify) valueChanged_.Invoke(text_);
}

// Filtered as if typed into an empty field: "12a" in an integer field becomes "12".
void InputField::SetText(std::string text) { Change(Append("", l10n::Utf8ToUtf32(text)), true); }
void InputField::SetTextWithoutNotify(std::string text) { Change(std::move(text), false); }

std::string InputField::Append(const std::string& base, std::u32string_view typed) const {
    std::u32string text = l10n::Utf8ToUtf32(base);
    // Characters above 0xFFFF take a surrogate pair in UTF-16, so they use two units of the limit.
    auto units = [](char32_t c) { return c > 0xFFFF ? 2 : 1; };
    int used = 0;
    for (char32_t c : text) used += units(c);
    for (char32_t c : typed) {
        // Carriage returns are dropped, so a CR LF pair leaves one newline at most.
        if (c == U'\r' || (c == U'\n' && lineType_ != LineType::MultiLineNewline)) continue;
        bool ok = true;
        const bool digit = c >= U'0' && c <= U'9';
        const bool letter = (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
        switch (contentType_) {
            case ContentType::IntegerNumber: ok = digit || (c == U'-' && text.empty()); break;
            case ContentType::DecimalNumber:
                // The minus sign is accepted only as the first character and the point only once:
                // "-1.5.2" becomes "-1.52".
                ok = digit || (c == U'-' && text.empty()) ||
                     (c == U'.' && text.find(U'.') == std::u32string::npos);
                break;
            case ContentType::Pin: ok = digit; break;
            case ContentType::Alphanumeric: ok = digit || letter; break;
            // Everything beyond ASCII passes; a space needs a character other than a space before
            // it, so none lead or double.
            case ContentType::Name: ok = letter || c > 0x7F || (c == U' ' && !text.empty() && text.back() != U' '); break;
            case ContentType::EmailAddress:
                ok = digit || letter || std::u32string_view(U"!#$%&'*+/=?^_`{|}~.@-").find(c) != std::u32string_view::npos;
                break;
            default: break;
        }
        if (!ok) continue;
        if (validator_) {
            // Runs after the content type's check, so a replacement character is not held to that
            // type.
            c = validator_(text, text.size(), c);
            if (c == 0) continue;
        }
        // Stops instead of skipping: with 4 of 5 units used, a two-unit character ends the
        // insertion, and a shorter one behind it does not slip in.
        if (limit_ > 0 && used + units(c) > limit_) break;
        text.push_back(c);
        used += units(c);
    }
    return l10n::Utf32ToUtf8(text);
}

void InputField::OnSelect() {
    Selectable::OnSelect();
    editing_ = true;
    selectedEvent_.Invoke(text_);
}

void InputField::OnDeselect() {
    Selectable::OnDeselect();
    // If EndEditing already ran, the end was reported then and is not reported twice.
    if (editing_) {
        editing_ = false;
        endEdit_.Invoke(text_);
    }
    deselectedEvent_.Invoke(text_);
}

void InputField::EndEditing() {
    if (!editing_) return;
    editing_ = false;
    endEdit_.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData&) {
    // Lets a click resume editing after EndEditing; while editing is on, the selected event is not
    // repeated.
    if (!editing_ && IsInteractable()) {
        editing_ = true;
        selectedEvent_.Invoke(text_);
    }
}

void InputField::OnUpdateSelected() {
    if (!editing_ || !IsInteractable()) return;
    using engine::Input;
    using engine::KeyCode;
    if (Input::GetKeyDown(KeyCode::Backspace) && !text_.empty()) {
        // Decoded first so that a whole code point goes, not one byte of it.
        std::u32string t = l10n::Utf8ToUtf32(text_);
        t.pop_back();
        Change(l10n::Utf32ToUtf8(t), true);
    }
    if (!Input::InputString().empty()) Change(Append(text_, l10n::Utf8ToUtf32(Input::InputString())), true);
    if (Input::GetKeyDown(KeyCode::Return)) {
        if (lineType_ == LineType::MultiLineNewline) {
            // Goes through Append, so the new line also counts towards the limit and must suit the
            // content type.
            Change(Append(text_, U"\n"), true);
        } else {
            submit_.Invoke(text_);
            // Submit comes first, then the end of the edit; clearing editing_ here keeps
            // OnDeselect from reporting the end again.
            EndEditing();
            // A submit handler may have selected something else, and that selection must stay.
            if (auto* events = EventSystem::Current(); events && events->CurrentSelected() == &GetGameObject())
                events->SetSelected(nullptr);
        }
    }
}

}  // namespace korvan::ui
