#include "platform/native/desktop/DrawnAlerts.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/engine/Screen.h"
#include "platform/l10n/ArabicShaper.h"
#include "platform/l10n/Unicode.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widgets.h"

namespace korvan::native {
namespace {

const Color kDimmer{0, 0, 0, 0.5f};
const Color kPanel{0.97f, 0.97f, 0.97f, 1};
const Color kTitle{0.08f, 0.08f, 0.08f, 1};
const Color kMessage{0.25f, 0.25f, 0.25f, 1};
const Color kButton{0.13f, 0.45f, 0.9f, 1};
const Color kButtonPressed{0.09f, 0.32f, 0.66f, 1};
const Color kButtonText{1, 1, 1, 1};

// A system dialog shows right-to-left text in display order; our texts come without that fix.
std::string ForDisplay(const std::string& text) {
    for (char32_t c : l10n::Utf8ToUtf32(text))
        if ((c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFEFC)) return l10n::ReshapeForDisplay(text);
    return text;
}

ui::RectTransform& Place(ui::RectTransform& rect, float x, float y, float w, float h) {
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({0, 0});
    rect.SetPivot({0, 0});
    rect.SetAnchoredPosition({x, y});
    rect.SetSizeDelta({w, h});
    return rect;
}

engine::Ref<ui::Text> AddLabel(ui::RectTransform& parent, const char* name, const std::string& text, float size,
                               Color color, float x, float y, float w, float h) {
    auto object = ui::MakeUiObject(name, &parent);
    Place(ui::RectOf(*object), x, y, w, h);
    auto label = object->AddComponent<ui::Text>();
    label->SetRichText(false);
    label->SetText(ForDisplay(text));
    label->SetFontSize(size);
    label->SetColor(color);
    label->SetWrap(true);
    label->SetAlignment(text::HorizontalAlignment::Center, text::VerticalAlignment::Middle);
    label->SetRaycastTarget(false);
    return label;
}

}  // namespace

DrawnAlerts::~DrawnAlerts() {
    for (auto& [id, open] : open_)
        if (open.root) engine::Object::Destroy(open.root);
}

AlertId DrawnAlerts::Show(Alert alert) {
    const AlertId id = Build(alert, false);
    open_[id].dismissed = std::move(alert.Dismissed);
    return id;
}

AlertId DrawnAlerts::ShowBusy(std::string title, std::string message) {
    Alert alert;
    alert.Title = std::move(title);
    alert.Message = std::move(message);
    return Build(alert, true);
}

AlertId DrawnAlerts::Build(const Alert& alert, bool busy) {
    const AlertId id = nextId_++;
    const float width = static_cast<float>(std::max(1, engine::Screen::Width()));
    const float height = static_cast<float>(std::max(1, engine::Screen::Height()));
    // Sized by the screen's short side, so a phone and a desktop window both show a dialog that
    // fits: a panel of 80 % of the width, text a 24th of the short side.
    const float unit = std::min(width, height) / 24.0f;
    const float panelWidth = width * 0.8f;
    const float padding = unit;
    const float titleHeight = alert.Title.empty() ? 0 : unit * 2.0f;
    const float messageHeight = alert.Message.empty() ? 0 : unit * 4.0f;
    const float buttonHeight = busy || alert.Buttons.empty() ? 0 : unit * 2.2f;
    const float panelHeight = padding * 4 + titleHeight + messageHeight + buttonHeight;

    auto root = ui::MakeUiObject("Native Alert");
    auto canvas = root->AddComponent<ui::Canvas>();
    // Newer alerts above older ones, all above the app's canvases.
    canvas->SetSortingOrder(kSortingOrder + static_cast<int>(id % 10000));
    auto& rootRect = ui::RectOf(*root);

    auto dimmerObject = ui::MakeUiObject("Dimmer", &rootRect);
    auto& dimmerRect = ui::RectOf(*dimmerObject);
    dimmerRect.SetAnchorMin({0, 0});
    dimmerRect.SetAnchorMax({1, 1});
    dimmerRect.SetSizeDelta({0, 0});
    auto dimmer = dimmerObject->AddComponent<ui::Image>();
    dimmer->SetColor(kDimmer);  // a ray target: touches outside the panel reach nothing below

    auto panelObject = ui::MakeUiObject("Panel", &rootRect);
    auto& panel = Place(ui::RectOf(*panelObject), (width - panelWidth) / 2, (height - panelHeight) / 2, panelWidth,
                        panelHeight);
    panelObject->AddComponent<ui::Image>()->SetColor(kPanel);

    const float inner = panelWidth - 2 * padding;
    float top = panelHeight - padding;
    if (titleHeight > 0) {
        top -= titleHeight;
        AddLabel(panel, "Title", alert.Title, unit * 1.1f, kTitle, padding, top, inner, titleHeight);
        top -= padding;
    }
    if (messageHeight > 0) {
        top -= messageHeight;
        AddLabel(panel, "Message", alert.Message, unit * 0.85f, kMessage, padding, top, inner, messageHeight);
    }

    if (buttonHeight > 0) {
        const float count = static_cast<float>(alert.Buttons.size());
        const float gap = padding / 2;
        const float buttonWidth = (inner - gap * (count - 1)) / count;
        for (size_t i = 0; i < alert.Buttons.size(); ++i) {
            const auto& button = alert.Buttons[i];
            auto object = ui::MakeUiObject("Button " + std::to_string(i), &panel);
            auto& rect = Place(ui::RectOf(*object), padding + i * (buttonWidth + gap), padding, buttonWidth, buttonHeight);
            auto image = object->AddComponent<ui::Image>();
            image->SetColor(kButton);
            auto widget = object->AddComponent<ui::Button>();
            widget->SetTargetGraphic(image.Get());
            ui::Selectable::Colors colors = widget->GetColors();
            colors.normal = colors.highlighted = colors.selected = kButton;
            colors.pressed = kButtonPressed;
            widget->SetColors(colors);
            AddLabel(rect, "Text", button.Text, unit * 0.9f, kButtonText, 0, 0, buttonWidth, buttonHeight);
            auto action = button.Action;
            // The subscription lives with the button's object; pressing destroys the alert.
            (void)widget->Clicked().Subscribe([this, alive = std::weak_ptr<int>(alive_), id, action] {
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
    Open open = std::move(it->second);
    open_.erase(it);
    if (open.root) engine::Object::Destroy(open.root);
    open.backHold->Dispose();
    if (action) action();
    if (open.dismissed) open.dismissed();
}

void DrawnAlerts::Dismiss(AlertId id) { Press(id, nullptr); }

}  // namespace korvan::native
