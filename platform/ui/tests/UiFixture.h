/*
 * Lets a test build a UI tree, feed it touches and step it without a real display. The constructor
 * brings up the runtime at the wanted screen size, then the canvas and the event system; Add and
 * Place put objects under Root, and each touch helper injects one event and ticks so that it is
 * handled at once. Pixel reads what was last drawn, so a change needs a Frame before it can be
 * seen.
 */
#pragma once
// A small screen with one overlay canvas and an event system, stepped frame by frame.

#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/render/UiDraw.h"
#include "platform/testing/TestRuntime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace korvan::ui::tests {

inline engine::RuntimeSettings Screen(int width, int height, float dpi = 0) {
    engine::RuntimeSettings settings;
    settings.screenWidth = width;
    settings.screenHeight = height;
    settings.screenDpi = dpi;
    return settings;
}

struct UiFixture {
    // Declared first, so it is built before the references below and destroyed after them.
    testing::TestRuntime runtime;
    engine::Ref<Canvas> canvas;
    engine::Ref<EventSystem> events;

    explicit UiFixture(int width = 200, int height = 200, float dpi = 0) : runtime(Screen(width, height, dpi)) {
        auto root = MakeUiObject("canvas");
        canvas = root->AddComponent<Canvas>();
        events = engine::GameObject::Create("events")->AddComponent<EventSystem>();
        UiSystem::Current().SetClearColor({0, 0, 0, 255});
    }

    RectTransform& Root() const { return RectOf(canvas->GetGameObject()); }

    // A child placed by its lower left corner in its parent's space (parent's lower left = 0, 0).
    static RectTransform& Place(RectTransform& rect, float x, float y, float w, float h) {
        // With both anchors on one point the size delta is the full size, and with the pivot at 0,
        // 0 the anchored position is the lower left corner.
        rect.SetAnchorMin({0, 0});
        rect.SetAnchorMax({0, 0});
        rect.SetPivot({0, 0});
        rect.SetAnchoredPosition({x, y});
        rect.SetSizeDelta({w, h});
        return rect;
    }

    template <class T>
    engine::Ref<T> Add(RectTransform& parent, const std::string& name, float x, float y, float w, float h) {
        auto object = MakeUiObject(name, &parent);
        Place(RectOf(*object), x, y, w, h);
        return object->template AddComponent<T>();
    }

    // Draws the frame.
    void Frame() { runtime.Tick(); }
    Color32 Pixel(int x, int y) { return UiSystem::Current().Framebuffer().Pixel(x, y); }

    void Down(Vector2 p, int finger = 0) {
        engine::Input::InjectTouchDown(finger, p);
        runtime.Tick();
    }
    void MoveTo(Vector2 p, int finger = 0) {
        engine::Input::InjectTouchMove(finger, p);
        runtime.Tick();
    }
    void Up(Vector2 p, int finger = 0) {
        engine::Input::InjectTouchUp(finger, p);
        // Ticks twice, so checks after a release see the state one frame later, such as a scroll
        // view still gliding.
        runtime.Tick();
        runtime.Tick();
    }
};

// The tolerance is inclusive and applies to each channel alone, alpha too: by default 100 matches
// 102 but not 103.
inline bool Same(Color32 a, Color32 b, int tolerance = 2) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
           std::abs(a.a - b.a) <= tolerance;
}

}  // namespace korvan::ui::tests
