/*
 * Supplies the building blocks from which a drawn dialog is put together. MakeDialogRoot comes
 * first and gives the canvas and dimmer; the labels and buttons a caller then adds go through
 * Place, and their text through ForDisplay.
 */
#include "platform/native/desktop/DrawnParts.h"

#include "platform/l10n/ArabicShaper.h"
#include "platform/l10n/Unicode.h"
#include "platform/native/desktop/DrawnAlerts.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widgets.h"

namespace korvan::native::drawn {

std::string ForDisplay(const std::string& text) {
    // One character from the Hebrew to Arabic blocks, or from the range of their presentation
    // forms, sends the whole text through reshaping. Other text comes back unchanged.
    for (char32_t c : l10n::Utf8ToUtf32(text))
        if ((c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFEFC)) return l10n::ReshapeForDisplay(text);
    return text;
}

ui::RectTransform& Place(ui::RectTransform& rect, float x, float y, float w, float h) {
    // With anchors and pivot all at the lower left corner, the position is a plain offset from the
    // parent's corner and the size delta is the size itself.
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({0, 0});
    rect.SetPivot({0, 0});
    rect.SetAnchoredPosition({x, y});
    rect.SetSizeDelta({w, h});
    return rect;
}

DialogRoot MakeDialogRoot(const std::string& name) {
    DialogRoot made;
    made.root = ui::MakeUiObject(name);
    // Each root takes the next order, which puts a newer dialog above the older ones.
    made.root->AddComponent<ui::Canvas>()->SetSortingOrder(NextNativeDialogSortingOrder());
    auto dimmerObject = ui::MakeUiObject("Dimmer", &ui::RectOf(*made.root));
    ui::RectOf(*dimmerObject).Stretch();
    made.dimmer = dimmerObject->AddComponent<ui::Image>();
    made.dimmer->SetColor(kDimmer);
    return made;
}

engine::Ref<ui::Text> AddLabel(ui::RectTransform& parent, const std::string& name, const std::string& text,
                               float size, Color color, float x, float y, float w, float h) {
    auto object = ui::MakeUiObject(name, &parent);
    Place(ui::RectOf(*object), x, y, w, h);
    auto label = object->AddComponent<ui::Text>();
    label->SetRichText(false);
    label->SetText(ForDisplay(text));
    label->SetFontSize(size);
    label->SetColor(color);
    label->SetWrap(true);
    label->SetAlignment(text::HorizontalAlignment::Center, text::VerticalAlignment::Middle);
    // Lets a touch on a button's caption reach the button beneath it.
    label->SetRaycastTarget(false);
    return label;
}

engine::Ref<ui::Button> AddButton(ui::RectTransform& parent, const std::string& name, const std::string& text,
                                  const ButtonStyle& style, float x, float y, float w, float h) {
    auto object = ui::MakeUiObject(name, &parent);
    auto& rect = Place(ui::RectOf(*object), x, y, w, h);
    auto image = object->AddComponent<ui::Image>();
    image->SetColor(style.normal);
    auto button = object->AddComponent<ui::Button>();
    button->SetTargetGraphic(image.Get());
    ui::Selectable::Colors colors = button->GetColors();
    // Highlighted and selected look like normal, so of these states only a press shows.
    colors.normal = colors.highlighted = colors.selected = style.normal;
    colors.pressed = style.pressed;
    button->SetColors(colors);
    AddLabel(rect, "Text", text, style.textSize, style.text, 0, 0, w, h);
    return button;
}

}  // namespace korvan::native::drawn
