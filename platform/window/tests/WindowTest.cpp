/*
 * Runs Window against SDL's dummy video driver in both directions. Synthetic SDL events go onto
 * SDL's queue, PumpEvents turns them into Input and Application state, and the engine step that
 * follows lets the UI act on them. The other way, a screen framebuffer goes through Present and
 * its pixels are read back from the window's surface. Window coordinates count down from the top
 * left and screen coordinates up from the bottom left, so most expected values involve a vertical
 * flip as well as a scale.
 */
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/render/UiDraw.h"
#include "platform/testing/TestRuntime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"
#include "platform/window/Window.h"

namespace korvan::window {
namespace {

using engine::Input;
using engine::KeyCode;

constexpr int kScreenWidth = 400, kScreenHeight = 800;

engine::RuntimeSettings Screen() {
    engine::RuntimeSettings settings;
    settings.screenWidth = kScreenWidth;
    settings.screenHeight = kScreenHeight;
    return settings;
}

// A 400 x 800 screen in a window at half size (200 x 400 window pixels) on the dummy video driver,
// which keeps pushed events and a window surface in memory.
struct WindowTest : ::testing::Test {
    // Members are built before this body runs, but the window is opened only in SetUp, so the
    // driver is chosen in time. The last argument overwrites a value already set in the
    // environment.
    WindowTest() { setenv("SDL_VIDEODRIVER", "dummy", 1); }

    testing::TestRuntime runtime{Screen()};
    // Declared after the runtime so that it is destroyed first, while the runtime a Window needs
    // still exists. Being optional lets a test close the window and open another.
    std::optional<Window> window;

    void SetUp() override {
        WindowSettings settings;
        settings.screenWidth = kScreenWidth;
        settings.screenHeight = kScreenHeight;
        // A fixed scale keeps the window at 200 x 400 whatever the desktop's size, which the pixel
        // numbers in the tests depend on.
        settings.scale = 0.5f;
        window.emplace(settings);
    }

    // SDL_PushEvent returns 1 only when the event was queued, 0 when a filter dropped it. A failed
    // ASSERT leaves just this helper; the calling test is marked failed but runs on.
    static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    // The window id stays 0 in these events, so the tests rely on PumpEvents accepting input that
    // names no particular window.
    static void Mouse(Uint32 type, int x, int y) {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_MOUSEMOTION) {
            // SDL_Event is a union, so motion and button events fill different members. The left
            // button is marked as held in every motion, even the hover move, so a finger has to
            // start from the button event and not from this mask.
            event.motion.x = x, event.motion.y = y, event.motion.state = SDL_BUTTON_LMASK;
        } else {
            event.button.x = x, event.button.y = y, event.button.button = SDL_BUTTON_LEFT;
            event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.button.clicks = 1;
        }
        Push(event);
    }
    // The modifier bits in keysym stay 0, and pushing an event does not change SDL's own keyboard
    // state. Ctrl and Shift are therefore visible to Window only through their key events.
    static void Key(SDL_Keycode key, bool down, bool repeat = false) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.repeat = repeat ? 1 : 0;
        event.key.keysym.sym = key;
        event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
        Push(event);
    }
    // Sends the notification alone: the SDL window itself is not minimised, closed or unfocused by
    // it.
    static void WindowEvent(Uint8 kind) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = kind;
        Push(event);
    }
    // One frame as the program runs it: the window's events into Input, then the engine's step.
    bool Frame() {
        // Pumping comes before the step so that the step sees this frame's input; the other order
        // would delay it by a frame.
        const bool closed = window->PumpEvents();
        runtime.Tick();
        return closed;
    }

    // Fetched anew on each call, because SDL replaces the window surface when the window changes
    // size and an old pointer would be stale.
    SDL_Surface* Surface() const { return SDL_GetWindowSurface(SDL_GetWindowFromID(window->Id())); }
    // Reads one window pixel, with y counted from the top. Rows are pitch bytes apart, which may
    // be more than width * 4, and a pixel is taken to be 4 bytes. SDL_GetRGB resolves the
    // surface's channel order; alpha is set to 255 so that results compare equal to opaque
    // colours.
    Color32 Shown(int x, int y) const {
        SDL_Surface* surface = Surface();
        Uint32 pixel = 0;
        std::memcpy(&pixel, static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch + x * 4, 4);
        Uint8 r = 0, g = 0, b = 0;
        SDL_GetRGB(pixel, surface->format, &r, &g, &b);
        return {r, g, b, 255};
    }
};

TEST_F(WindowTest, AMouseClickOnTheButtonPressesIt) {
    auto root = ui::MakeUiObject("canvas");
    root->AddComponent<ui::Canvas>();
    auto events = engine::GameObject::Create("events")->AddComponent<ui::EventSystem>();
    auto object = ui::MakeUiObject("button", &ui::RectOf(*root));
    auto& rect = ui::RectOf(*object);
    // With anchors and pivot all at zero, the anchored position is the button's bottom left corner
    // measured from the canvas's bottom left corner.
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({0, 0});
    rect.SetPivot({0, 0});
    rect.SetAnchoredPosition({100, 500});  // screen pixels 100..300 x 500..600, bottom left origin
    rect.SetSizeDelta({200, 100});
    object->AddComponent<ui::Image>();
    auto button = object->AddComponent<ui::Button>();
    int clicks = 0;
    auto counted = button->Clicked().Subscribe([&] { ++clicks; });
    // One step without input, so the new UI objects have been through a frame before the first
    // press arrives.
    Frame();

    // Window pixel (x, y) with y down at half size: the button spans 50..150 x 100..150.
    struct Case {
        int x, y;
        int clicks;
    };
    // A window pixel (x, y) lands on screen (2x + 1, 799 - 2y). So (60, 105) becomes (121, 589),
    // inside the button; (100, 90) becomes (201, 619), above it; (160, 125) has x = 321, to its
    // right; (100, 300) has y = 199, below it.
    const std::vector<Case> cases = {{100, 125, 1}, {60, 105, 1}, {100, 90, 0}, {160, 125, 0}, {100, 300, 0}};
    for (const auto& c : cases) {
        clicks = 0;
        Mouse(SDL_MOUSEBUTTONDOWN, c.x, c.y);
        Frame();
        Mouse(SDL_MOUSEBUTTONUP, c.x, c.y);
        Frame();
        // The release frame still lists the finger as ended; one more frame removes it, which the
        // count of 0 below needs.
        Frame();
        EXPECT_EQ(clicks, c.clicks) << "click at " << c.x << ", " << c.y;
        EXPECT_EQ(Input::TouchCount(), 0);
    }
}

TEST_F(WindowTest, TheMouseIsFingerZeroInScreenPixelsAndModifiersAddASecondFinger) {
    struct Case {
        SDL_Keycode modifier;  // held while pressing, SDLK_UNKNOWN for none
        // Where finger 1 is after the drag. Finger 0 moves by (40, 40) from (201, 399), so with
        // Ctrl the second goes the opposite way to (161, 359), and with Shift it moves along to
        // the same (241, 439).
        std::optional<Vector2> second;
    };
    // Mouse pixels are taken at their centres: a press at window pixel (100, 200) is screen
    // (201, 399), a drag to window pixel (120, 180) screen (241, 439).
    const std::vector<Case> cases = {
        {SDLK_UNKNOWN, std::nullopt},
        {SDLK_LCTRL, Vector2(161, 359)},
        {SDLK_RSHIFT, Vector2(241, 439)},
    };
    for (const auto& c : cases) {
        // The modifier must go down before the button, since it is the press that decides whether
        // there is a second finger.
        if (c.modifier != SDLK_UNKNOWN) Key(c.modifier, true);
        Mouse(SDL_MOUSEMOTION, 20, 20);  // no button down: no hover finger
        Frame();
        EXPECT_EQ(Input::TouchCount(), 0);
        Mouse(SDL_MOUSEBUTTONDOWN, 100, 200);
        Frame();
        // An ASSERT, because the touches read below by index must exist.
        ASSERT_EQ(Input::TouchCount(), c.second ? 2 : 1) << c.modifier;
        EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
        EXPECT_EQ(Input::GetTouch(0).position, Vector2(201, 399));
        Mouse(SDL_MOUSEMOTION, 120, 180);
        Frame();
        EXPECT_EQ(Input::GetTouch(0).position, Vector2(241, 439));
        if (c.second) {
            EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
            EXPECT_EQ(Input::GetTouch(1).position, *c.second);
        }
        // The button's release is queued ahead of the modifier's, so the drag ends with the
        // modifier still held, and both fingers end in the same frame.
        Mouse(SDL_MOUSEBUTTONUP, 120, 180);
        if (c.modifier != SDLK_UNKNOWN) Key(c.modifier, false);
        Frame();
        for (const auto& touch : Input::Touches()) EXPECT_EQ(touch.phase, engine::TouchPhase::Ended);
        Frame();
        EXPECT_EQ(Input::TouchCount(), 0);
    }
}

TEST_F(WindowTest, ADragLeavingThePictureStaysOnItsEdge) {
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 200);
    // Unclamped, this point would be screen (-79, -1001); each axis is held to the picture
    // separately, giving (0, 0). Press and move arrive in one frame, so the touch is read at its
    // latest position.
    Mouse(SDL_MOUSEMOTION, -40, 900);
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(0, 0));
}

TEST_F(WindowTest, TouchScreenFingersKeepTheirIds) {
    SDL_Event event{};
    event.type = SDL_FINGERDOWN;
    event.tfinger.fingerId = 7;
    // SDL gives finger positions as fractions of the window, y down. 0.25 is window point (50,
    // 100), hence screen (100, 600), without the half pixel added for the mouse.
    event.tfinger.x = 0.25f;
    event.tfinger.y = 0.25f;
    Push(event);
    // The queue holds a copy of the first event, so the same variable can be reused; y stays 0.25
    // for the second finger.
    event.tfinger.fingerId = 3;
    event.tfinger.x = 0.5f;
    Push(event);
    Frame();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(100, 600));
    EXPECT_EQ(Input::GetTouch(1).fingerId, 3);
    EXPECT_EQ(Input::GetTouch(1).position, Vector2(200, 600));
    // The event still carries finger 3, so that finger alone ends, and finger 7, which got no
    // event, becomes stationary.
    event.type = SDL_FINGERUP;
    Push(event);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, engine::TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(1).phase, engine::TouchPhase::Ended);
}

TEST_F(WindowTest, KeysAndTypedTextReachInput) {
    struct Case {
        SDL_Keycode sdl;
        KeyCode key;
    };
    // Right Ctrl is expected as LeftControl: both Ctrl keys share one key code.
    const std::vector<Case> cases = {{SDLK_ESCAPE, KeyCode::Escape},       {SDLK_RETURN, KeyCode::Return},
                                     {SDLK_BACKSPACE, KeyCode::Backspace}, {SDLK_LEFT, KeyCode::LeftArrow},
                                     {SDLK_RCTRL, KeyCode::LeftControl},   {SDLK_v, KeyCode::V}};
    for (const auto& c : cases) {
        Key(c.sdl, true);
        Frame();
        EXPECT_TRUE(Input::GetKeyDown(c.key)) << SDL_GetKeyName(c.sdl);
        Key(c.sdl, true, true);  // held: the repeat is no new press
        Frame();
        EXPECT_TRUE(Input::GetKey(c.key));
        EXPECT_FALSE(Input::GetKeyDown(c.key));
        Key(c.sdl, false);
        Frame();
        EXPECT_TRUE(Input::GetKeyUp(c.key));
        EXPECT_FALSE(Input::GetKey(c.key));
    }

    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // One ASCII letter and a two-byte UTF-8 character; all three bytes must arrive unchanged.
    std::strcpy(text.text.text, "h\xC3\xA9");
    Push(text);
    Frame();
    EXPECT_EQ(Input::InputString(), "h\xC3\xA9");
}

TEST_F(WindowTest, ClosingTheWindowQuits) {
    for (Uint32 type : {Uint32(SDL_WINDOWEVENT), Uint32(SDL_QUIT)}) {
        // A quit request and a closed window both last, so each pass needs a fresh runtime and a
        // new window for the checks before closing to hold.
        runtime.Restart();
        window.reset();
        SetUp();
        EXPECT_FALSE(Frame());
        if (type == SDL_WINDOWEVENT) {
            WindowEvent(SDL_WINDOWEVENT_CLOSE);
        } else {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            Push(quit);
        }
        // The event is only queued so far. PumpEvents alone must raise the quit request, with no
        // engine step in between.
        EXPECT_FALSE(engine::Application::IsQuitRequested());
        EXPECT_TRUE(window->PumpEvents());
        EXPECT_TRUE(window->IsClosed());
        EXPECT_TRUE(engine::Application::IsQuitRequested());
    }
}

TEST_F(WindowTest, FocusAndMinimisingAreTheAppsFocusAndPause) {
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 200);
    Frame();
    WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    Frame();
    EXPECT_FALSE(engine::Application::IsFocused());
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, engine::TouchPhase::Canceled);  // a finger held while focus went
    // Both events are handled in one pump and must not affect each other: the app ends up focused
    // and paused at once.
    WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    WindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    Frame();
    EXPECT_TRUE(engine::Application::IsFocused());
    EXPECT_TRUE(engine::Application::IsPaused());
    WindowEvent(SDL_WINDOWEVENT_RESTORED);
    Frame();
    EXPECT_FALSE(engine::Application::IsPaused());
}

// Quarters of the screen: red top left, green top right, blue bottom left, white bottom right.
render::ScreenFramebuffer Quarters(int width, int height) {
    render::ScreenFramebuffer screen(width, height);
    for (int y = 0; y < height; ++y) {
        Color32* row = screen.Row(y);  // rows from the bottom
        for (int x = 0; x < width; ++x) {
            // Rows count upward, so the top half is y >= height / 2, rows 400 to 799 of an 800
            // high screen.
            const bool top = y >= height / 2, left = x < width / 2;
            row[x] = top ? (left ? Color32{255, 0, 0, 255} : Color32{0, 255, 0, 255})
                         : (left ? Color32{0, 0, 255, 255} : Color32{255, 255, 255, 255});
        }
    }
    return screen;
}

TEST_F(WindowTest, TheSurfaceHoldsTheScaledScreenLetterboxedAfterAResize) {
    auto screen = Quarters(kScreenWidth, kScreenHeight);
    // Every other column black in part of the red quarter: half size averages them to dark red.
    for (int y = 600; y < 700; ++y)
        for (int x = 0; x < 100; x += 2) screen.Row(y)[x] = {0, 0, 0, 255};
    window->Present(screen);
    ASSERT_EQ(Surface()->w, 200);
    ASSERT_EQ(Surface()->h, 400);
    EXPECT_EQ(Shown(20, 20), Color32(255, 0, 0, 255));
    EXPECT_EQ(Shown(150, 100), Color32(0, 255, 0, 255));
    EXPECT_EQ(Shown(50, 300), Color32(0, 0, 255, 255));
    EXPECT_EQ(Shown(150, 300), Color32(255, 255, 255, 255));
    // Window pixel (20, 80) covers screen columns 40 and 41 in rows 638 and 639, inside the
    // striped part. One column is black and one red, so red averages 127.5, and the tolerance
    // accepts either rounding.
    const Color32 averaged = Shown(20, 80);
    EXPECT_NEAR(averaged.r, 128, 1);
    EXPECT_EQ(averaged.g, 0);
    EXPECT_EQ(averaged.b, 0);

    // The scale is the smaller of 400 / 400 and 400 / 800, so it stays 0.5. The 200 wide picture
    // is centred in columns 100 to 299, with a 100 pixel bar on each side.
    SDL_SetWindowSize(SDL_GetWindowFromID(window->Id()), 400, 400);
    window->Present(screen);
    ASSERT_EQ(Surface()->w, 400);
    EXPECT_FLOAT_EQ(window->Scale(), 0.5f);
    EXPECT_EQ(Shown(50, 200), Color32(0, 0, 0, 255));  // the bars
    EXPECT_EQ(Shown(350, 200), Color32(0, 0, 0, 255));
    EXPECT_EQ(Shown(120, 20), Color32(255, 0, 0, 255));
    EXPECT_EQ(Shown(280, 380), Color32(255, 255, 255, 255));

    struct Case {
        Vector2 windowPoint;
        std::optional<Vector2> screenPoint;
    };
    // Points are mapped exactly, without the mouse's half pixel: (200, 200) is 100 into the
    // picture, so screen x = 200 and y = 800 - 400. The left edge at 100 belongs to the picture,
    // the right edge at 300 already to the bar.
    const std::vector<Case> cases = {{{50, 200}, std::nullopt},
                                     {{100, 0}, Vector2(0, 800)},
                                     {{200, 200}, Vector2(200, 400)},
                                     {{300, 200}, std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(window->ScreenPoint(c.windowPoint), c.screenPoint);
    Mouse(SDL_MOUSEBUTTONDOWN, 50, 200);  // in a bar: no finger
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);

    // At the screen's own size every pixel shows as it is, rows from the top.
    SDL_SetWindowSize(SDL_GetWindowFromID(window->Id()), kScreenWidth, kScreenHeight);
    window->Present(screen);
    ASSERT_EQ(Surface()->w, kScreenWidth);
    EXPECT_FLOAT_EQ(window->Scale(), 1.0f);
    // Screen row 650 lies in the striped rows 600 to 699; counted from the top it is 799 - 650 =
    // 149.
    const int striped = kScreenHeight - 1 - 650;
    EXPECT_EQ(Shown(0, striped), Color32(0, 0, 0, 255));
    EXPECT_EQ(Shown(1, striped), Color32(255, 0, 0, 255));
    EXPECT_EQ(Shown(kScreenWidth - 1, kScreenHeight - 1), Color32(255, 255, 255, 255));
    EXPECT_EQ(Shown(kScreenWidth - 1, 0), Color32(0, 255, 0, 255));
}

TEST_F(WindowTest, TheWindowFitsTheDesktopAndFollowsATurnedScreen) {
    window.reset();
    window.emplace(WindowSettings{});  // a 1080 x 2340 phone, fitted
    SDL_DisplayMode desktop;
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
    SDL_Window* native = SDL_GetWindowFromID(window->Id());
    int width = 0, height = 0;
    SDL_GetWindowSize(native, &width, &height);
    // On a 1920 x 1080 desktop, for example, height decides: 972 / 2340 is about 0.415, a window
    // of roughly 449 x 972. The checks allow a pixel because window sizes are whole numbers.
    const float fit = std::min({1.0f, 0.9f * desktop.w / 1080, 0.9f * desktop.h / 2340});
    EXPECT_NEAR(width, 1080 * fit, 1);
    EXPECT_NEAR(height, 2340 * fit, 1);
    EXPECT_NEAR(window->Scale(), fit, 0.002);

    // Width and height swapped, as when the app turns its screen. Present itself must refit the
    // window; no event is pushed.
    window->Present(Quarters(2340, 1080));
    SDL_GetWindowSize(native, &width, &height);
    const float turned = std::min({1.0f, 0.9f * desktop.w / 2340, 0.9f * desktop.h / 1080});
    EXPECT_NEAR(width, 2340 * turned, 1);
    EXPECT_NEAR(height, 1080 * turned, 1);
    // Sampled slightly inside two opposite corners, which leaves room for rounding at the edges.
    EXPECT_EQ(Shown(2, 2), Color32(255, 0, 0, 255));
    EXPECT_EQ(Shown(width - 3, height - 3), Color32(255, 255, 255, 255));
}

// Uses no fixture, since the fixture would open a window on the dummy driver first.
TEST(WindowWithoutDisplay, IsRefusedClearly) {
    // SDL reads this variable when its video system starts, so the change takes effect only while
    // video is not running.
    setenv("SDL_VIDEODRIVER", "no-such-display", 1);
    EXPECT_FALSE(Window::DisplayAvailable());
    try {
        Window window;
        ADD_FAILURE() << "a window opened without a display";
    } catch (const WindowError& error) {
        EXPECT_NE(std::string(error.what()).find("no display"), std::string::npos) << error.what();
    }
    // Restores the driver for later tests in the process, and shows that an earlier refusal is not
    // remembered.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    EXPECT_TRUE(Window::DisplayAvailable());
}

TEST(WindowSettingsCheck, RefusesAnEmptyScreenAndASecondWindow) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    WindowSettings empty;
    empty.screenHeight = 0;
    EXPECT_THROW(Window{empty}, WindowError);
    // Opening this one right after the failed attempt also shows that a constructor that threw
    // does not count as an open window. It stays open to the end of the scope, so the next one is
    // refused.
    Window first;
    EXPECT_THROW(Window{}, WindowError);
}

}  // namespace
}  // namespace korvan::window
