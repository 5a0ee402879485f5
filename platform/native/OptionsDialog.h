#pragma once
// OptionsDialog: the one way the app offers the user a short list of choices. A caller builds a
// dialog with chained setters and shows it; the native chooser (Native::OptionSheets) presents
// the items, and the chosen index comes back to the caller. A dialog is a handle: copies share
// one dialog, and a shown dialog lives until its choice is handled, so a temporary may be shown.
//
//     OptionsDialog(title, [](int index) { ... }).SetItems(names).SetCancelButton(cancel, {}).Show();
//
// Class-wide, the dialog currently shown (the newest shown, until its choice is handled) and
// IsActive tell whether any dialog is open. A chooser closed without a choice (the back key, a
// touch outside it, the chooser going away) counts as the cancel entry: OnCancel, then the
// dialog closes as after any choice, so it never stays active. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/rx/ReactiveProperty.h"

namespace korvan::ui {
class RectTransform;
}

namespace korvan::native {

class OptionsDialog {
public:
    using ChosenAction = std::function<void(int index)>;
    using Action = std::function<void()>;

    // The iPad anchor starts at the screen's centre.
    explicit OptionsDialog(ChosenAction onOptionChosen = {});
    OptionsDialog(std::string title, ChosenAction onOptionChosen);

    OptionsDialog& SetTitle(std::string title);
    // Shown under the title on iOS.
    OptionsDialog& SetiOSMessage(std::string message);
    OptionsDialog& SetItems(std::vector<std::string> items);
    OptionsDialog& AddItem(std::string item);
    // An empty text means no cancel entry; the action may be empty.
    OptionsDialog& SetCancelButton(std::string cancelButton, Action onCancel);
    OptionsDialog& SetOnOptionChosen(ChosenAction onOptionChosen);
    // Runs whenever the dialog closes after a choice (the cancel entry included).
    OptionsDialog& SetOnDismiss(Action callback);
    // The screen point of the rectangle's world position (an overlay canvas: screen pixels).
    OptionsDialog& SetiPadScreenPosition(const ui::RectTransform& transform);
    OptionsDialog& SetiPadScreenPosition(Vector2 screenPosition);
    OptionsDialog& SetiOSHasDestructiveButton();

    const std::string& Title() const { return state_->title; }
    const std::vector<std::string>& Items() const { return state_->items; }
    const std::string& CancelButton() const { return state_->cancelButton; }
    const std::string& Message() const { return state_->message; }
    Vector2 iPadScreenPosition() const { return state_->iPadScreenPosition; }
    bool HasiOSDestructiveButton() const { return state_->hasDestructiveButton; }

    // Becomes the active dialog and opens the native chooser with the items, the cancel text
    // appended when not empty. Picking an entry runs OnCancel for the appended cancel entry and
    // OnOptionChosen(index) for any other; an error thrown by the action is logged. Then Dismiss.
    void Show();
    // Clears the active slot when this dialog holds it (a newer one keeps it), then OnDismiss.
    void Dismiss();

    // True while a dialog is active; each call gives a new read-only view of the active slot.
    static rx::ReadOnlyReactiveProperty<bool> IsActive();
    // The active dialog, if any.
    static std::optional<OptionsDialog> ActiveDialog();

    bool operator==(const OptionsDialog& other) const { return state_ == other.state_; }

private:
    struct State {
        std::string title;
        std::vector<std::string> items;
        std::string cancelButton;
        std::string message;
        ChosenAction onOptionChosen;
        Action onCancel;
        Action onDismiss;
        Vector2 iPadScreenPosition{0.0f};
        bool hasDestructiveButton = false;
    };
    using StatePtr = std::shared_ptr<State>;

    explicit OptionsDialog(StatePtr state) : state_(std::move(state)) {}
    static rx::ReactiveProperty<StatePtr>& ActiveSlot();
    void Answer(std::optional<int> chosen);

    StatePtr state_;
};

}  // namespace korvan::native
