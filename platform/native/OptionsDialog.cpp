/*
 * Turns a dialog's shared state into a request for the native chooser and routes the answer back
 * to the caller's actions. The setters write into that state, Show puts it in the class-wide
 * active slot and opens the chooser, and the answer runs one action and then Dismiss. The slot and
 * the pending answer both hold the state, which keeps it alive after the caller's handle is gone.
 */
#include "platform/native/OptionsDialog.h"

#include "platform/engine/Log.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"
#include "platform/native/Native.h"
#include "platform/ui/RectTransform.h"

namespace korvan::native {
namespace {

// Runs a caller's action; what it throws is logged, never passed on.
template <class F, class... Args>
void RunLogged(const F& action, Args&&... args) {
    // Calling an empty std::function would throw, so an action that was not set is skipped instead
    // of logged as an error.
    if (!action) return;
    try {
        action(std::forward<Args>(args)...);
    } catch (...) {
        Log::Exception(std::current_exception());
    }
}

}  // namespace

OptionsDialog::OptionsDialog(ChosenAction onOptionChosen) : OptionsDialog(std::string(), std::move(onOptionChosen)) {}

OptionsDialog::OptionsDialog(std::string title, ChosenAction onOptionChosen) : state_(std::make_shared<State>()) {
    state_->title = std::move(title);
    state_->onOptionChosen = std::move(onOptionChosen);
    // Dividing by 2.0f keeps the half pixel: a width of 1125 gives 562.5.
    state_->iPadScreenPosition = {engine::Screen::Width() / 2.0f, engine::Screen::Height() / 2.0f};
}

// Changes the state that copies of this handle share. A sheet already on screen keeps its old
// texts, as Show copies them.
OptionsDialog& OptionsDialog::SetTitle(std::string title) {
    state_->title = std::move(title);
    return *this;
}

OptionsDialog& OptionsDialog::SetiOSMessage(std::string message) {
    state_->message = std::move(message);
    return *this;
}

OptionsDialog& OptionsDialog::SetItems(std::vector<std::string> items) {
    state_->items = std::move(items);
    return *this;
}

OptionsDialog& OptionsDialog::AddItem(std::string item) {
    state_->items.push_back(std::move(item));
    return *this;
}

OptionsDialog& OptionsDialog::SetCancelButton(std::string cancelButton, Action onCancel) {
    state_->cancelButton = std::move(cancelButton);
    state_->onCancel = std::move(onCancel);
    return *this;
}

// The action is read when the answer comes, so one set after Show still takes effect.
OptionsDialog& OptionsDialog::SetOnOptionChosen(ChosenAction onOptionChosen) {
    state_->onOptionChosen = std::move(onOptionChosen);
    return *this;
}

OptionsDialog& OptionsDialog::SetOnDismiss(Action callback) {
    state_->onDismiss = std::move(callback);
    return *this;
}

OptionsDialog& OptionsDialog::SetiPadScreenPosition(const ui::RectTransform& transform) {
    transform.GetWorldCorners();  // brings the positions of the rectangle's chain up to date
    const Vector3 world = transform.GetTransform().Position();
    // The position is taken once; the anchor does not follow the rectangle if it moves later.
    state_->iPadScreenPosition = {world.x, world.y};
    return *this;
}

OptionsDialog& OptionsDialog::SetiPadScreenPosition(Vector2 screenPosition) {
    state_->iPadScreenPosition = screenPosition;
    return *this;
}

OptionsDialog& OptionsDialog::SetiOSHasDestructiveButton() {
    state_->hasDestructiveButton = true;
    return *this;
}

rx::ReactiveProperty<OptionsDialog::StatePtr>& OptionsDialog::ActiveSlot() {
    static rx::ReactiveProperty<StatePtr> slot{StatePtr()};
    return slot;
}

rx::ReadOnlyReactiveProperty<bool> OptionsDialog::IsActive() {
    return rx::MapProperty(ActiveSlot().AsReadOnly(), [](const StatePtr& active) { return active != nullptr; });
}

std::optional<OptionsDialog> OptionsDialog::ActiveDialog() {
    // The new handle wraps the same state, so it compares equal to the one that was shown.
    if (StatePtr active = ActiveSlot().Value()) return OptionsDialog(std::move(active));
    return std::nullopt;
}

void OptionsDialog::Show() {
    // Set before the chooser opens, so that a chooser answering from inside Show finds the slot
    // filled and Dismiss can clear it.
    ActiveSlot().SetValue(state_);
    OptionSheet sheet;
    sheet.Title = state_->title;
    sheet.Message = state_->message;
    sheet.Entries = state_->items;
    sheet.LastIsCancel = !state_->cancelButton.empty();
    // With three items and a cancel text there are four entries: 0 to 2 are the items and 3 is
    // cancel.
    if (sheet.LastIsCancel) sheet.Entries.push_back(state_->cancelButton);
    sheet.Anchor = state_->iPadScreenPosition;
    sheet.HasDestructiveEntry = state_->hasDestructiveButton;

    // Both values are read now because the sheet is moved away in the call below.
    const int count = static_cast<int>(sheet.Entries.size());
    const bool lastIsCancel = sheet.LastIsCancel;
    Native::OptionSheets().Show(
        std::move(sheet), [self = *this, count, lastIsCancel, answered = false](std::optional<int> chosen) mutable {
            if (answered) return;  // a chooser answers once
            answered = true;
            // Of four entries, -1 and 4 are out of range; neither may reach the caller, who would
            // index the items with it.
            if (chosen && (*chosen < 0 || *chosen >= count)) {
                Log::Error("Options dialog \"{}\" got entry {} of {}; taken as cancel", self.state_->title, *chosen,
                           count);
                chosen.reset();
            }
            // Copies: an action may change the dialog.
            const Action onCancel = self.state_->onCancel;
            const ChosenAction onOptionChosen = self.state_->onOptionChosen;
            // Entry 3 of 4 runs OnCancel when a cancel text was appended; without one it is an
            // ordinary choice.
            if (!chosen || (lastIsCancel && *chosen == count - 1))
                RunLogged(onCancel);
            else
                RunLogged(onOptionChosen, *chosen);
            // Comes after the action, so the dialog still counts as active while the action runs.
            // If the action shows another dialog, that one holds the slot and stays active.
            self.Dismiss();
        });
}

void OptionsDialog::Dismiss() {
    if (ActiveSlot().Value() == state_) ActiveSlot().SetValue(nullptr);
    // A copy, so the callback may call SetOnDismiss without destroying itself while it runs.
    const Action onDismiss = state_->onDismiss;
    RunLogged(onDismiss);
}

}  // namespace korvan::native
