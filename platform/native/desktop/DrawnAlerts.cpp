/*
 * Draws alerts with the app's own UI and tracks the open ones by id. Show and ShowBusy both use
 * Build, which lays out the panel, wires the buttons and records the alert with its hold on the
 * back key. A button click and Dismiss both end in Press, which removes the record, destroys the
 * objects, releases the key and then runs the callbacks.
 */
#include "platform/native/desktop/DrawnAlerts.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/engine/Screen.h"
#include "platform/native/desktop/DrawnParts.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widgets.h"

namespace korvan::native {
namespace {

const Color kPanel{0.97f, 0.97f, 0.97f, 1};
const Color kTitle{0.08f, 0.08f, 0.08f, 1};
const Color kMessage{0.25f, 0.25f, 0.25f, 1};
const Color kButton{0.13f, 0.45f, 0.9f, 1};
const Color kButtonPressed{0.09f, 0.32f, 0.66f, 1};
const Color kButtonText{1, 1, 1, 1};

}  // namespace

// Returns one more than the call before, starting at kSortingOrder + 1; after an offset of 9999 it
// goes back to 0.
int NextNativeDialogSortingOrder() {
    static int next = 0;
    next = (next + 1) % 10000;
    return DrawnAlerts::kSortingOrder + next;
}

// Removes what is still on screen without running button actions or Dismissed callbacks.
DrawnAlerts::~DrawnAlerts() {
    for (auto& [id, open] : open_)
        if (open.root) engine::Object::Destroy(open.root);
}

AlertId DrawnAlerts::Show(Alert alert) {
    const AlertId id = Build(alert, false);
    // Build has already made the entry and only read the alert, so the callback can still be moved
    // out of it here.
    open_[id].dismissed = std::move(alert.Dismissed);
    return id;
}

// Has no buttons, so it stays until Dismiss is called with its id.
AlertId DrawnAlerts::ShowBusy(std::string title, std::string message) {
    Alert alert;
    alert.Title = std::move(title);
    alert.Message = std::move(message);
    return Build(alert, true);
}

AlertId DrawnAlerts::Build(const Alert& alert, bool busy) {
    const AlertId id = nextId_++;
    // At least 1, so a window of no size still gives a positive unit.
    const float width = static_cast<float>(std::max(1, engine::Screen::Width()));
    const float height = static_cast<float>(std::max(1, engine::Screen::Height()));
    // Sized by the screen's short side, so a phone and a desktop window both show a dialog that
    // fits: a panel of 80 % of the width, text a 24th of the short side.
    const float unit = std::min(width, height) / 24.0f;
    const float panelWidth = width * 0.8f;
    const float padding = unit;
    const float titleHeight = alert.Title.empty() ? 0 : unit * 2.0f;
    const float messageHeight = alert.Message.empty() ? 0 : unit * 4.0f;
    // A height of 0 marks a part as absent, and the blocks below skip it.
    const float buttonHeight = busy || alert.Buttons.empty() ? 0 : unit * 2.2f;
    // The four paddings are the top and bottom margins and the gaps after title and message. On a
    // 1080 by 1920 screen the unit is 45, so a full alert is 180 + 90 + 180 + 99 = 549 high.
    const float panelHeight = padding * 4 + titleHeight + messageHeight + buttonHeight;

    auto root = drawn::MakeDialogRoot("Native Alert").root;
    auto& rootRect = ui::RectOf(*root);

    auto panelObject = ui::MakeUiObject("Panel", &rootRect);
    auto& panel = drawn::Place(ui::RectOf(*panelObject), (width - panelWidth) / 2, (height - panelHeight) / 2,
                               panelWidth, panelHeight);
    panelObject->AddComponent<ui::Image>()->SetColor(kPanel);

    const float inner = panelWidth - 2 * padding;
    // Heights count up from the panel's bottom, and `top` moves down past each part. In the same
    // example it starts at 504, the title sits at 414 and the message at 189, above buttons that
    // end at 144.
    float top = panelHeight - padding;
    if (titleHeight > 0) {
        top -= titleHeight;
        drawn::AddLabel(panel, "Title", alert.Title, unit * 1.1f, kTitle, padding, top, inner, titleHeight);
        top -= padding;
    }
    if (messageHeight > 0) {
        top -= messageHeight;
        drawn::AddLabel(panel, "Message", alert.Message, unit * 0.85f, kMessage, padding, top, inner, messageHeight);
    }

    if (buttonHeight > 0) {
        const float count = static_cast<float>(alert.Buttons.size());
        const float gap = padding / 2;
        // The count is at least 1 here. Two buttons in an inner width of 774 with a gap of 22.5
        // are 375.75 wide each.
        const float buttonWidth = (inner - gap * (count - 1)) / count;
        for (size_t i = 0; i < alert.Buttons.size(); ++i) {
            const auto& button = alert.Buttons[i];
            auto widget = drawn::AddButton(panel, "Button " + std::to_string(i), button.Text,
                                           {kButton, kButtonPressed, kButtonText, unit * 0.9f},
                                           padding + i * (buttonWidth + gap), padding, buttonWidth, buttonHeight);
            // Copied because `alert` belongs to the caller and may be gone by the time of the
            // click.
            auto action = button.Action;
            // The subscription lives with the button's object; pressing destroys the alert.
            (void)widget->Clicked().Subscribe([this, alive = std::weak_ptr<int>(alive_), id, action] {
                // The button may outlive this service, so the token is checked before `this` is
                // used.
                if (!alive.expired()) Press(id, action);
            });
        }
    }

    open_[id] = Open{root, nullptr, ui::EventSystem::HoldBackKey()};
    return id;
}

void DrawnAlerts::Press(AlertId id, const std::function<void()>& action) {
    auto it = open_.find(id);
    if (it == open_.end()) return;  // a second click in the frame it closed
    // The entry leaves the map before any callback runs, so a callback may show another alert, and
    // dismissing this id again finds nothing.
    Open open = std::move(it->second);
    open_.erase(it);
    if (open.root) engine::Object::Destroy(open.root);
    open.backHold->Dispose();
    // The button's action comes before Dismissed, and both run with the panel given up and the
    // back key released.
    if (action) action();
    if (open.dismissed) open.dismissed();
}

// Runs the Dismissed callback but no button action; an id that is not open is ignored.
void DrawnAlerts::Dismiss(AlertId id) { Press(id, nullptr); }

}  // namespace korvan::native
