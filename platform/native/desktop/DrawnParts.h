#pragma once
// Parts of the dialogs the desktop draws for the native services (alerts, option sheets): a
// root canvas above the app with a dimmer over the whole screen, labels and flat buttons, all
// placed in screen pixels. Main thread only.

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

namespace korvan::ui {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace korvan::ui

namespace korvan::native::drawn {

// A system dialog shows right-to-left text in display order; the texts it gets come without
// that fix.
std::string ForDisplay(const std::string& text);

// Places a child by its lower left corner in its parent's space.
ui::RectTransform& Place(ui::RectTransform& rect, float x, float y, float w, float h);

inline constexpr Color kDimmer{0, 0, 0, 0.5f};

struct DialogRoot {
    engine::Ref<engine::GameObject> root;
    engine::Ref<ui::Image> dimmer;  // a ray target over the whole screen: nothing below is reached
};
// A root canvas above every earlier native dialog, with a half-black dimmer.
DialogRoot MakeDialogRoot(const std::string& name);

// A non-interactive centred label that wraps.
engine::Ref<ui::Text> AddLabel(ui::RectTransform& parent, const std::string& name, const std::string& text,
                               float size, Color color, float x, float y, float w, float h);

struct ButtonStyle {
    Color normal;
    Color pressed;
    Color text;
    float textSize = 0;
};
engine::Ref<ui::Button> AddButton(ui::RectTransform& parent, const std::string& name, const std::string& text,
                                  const ButtonStyle& style, float x, float y, float w, float h);

}  // namespace korvan::native::drawn
