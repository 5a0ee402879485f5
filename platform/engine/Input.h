#pragma once
// Input: fingers on the screen, keys and typed text, as the current frame sees them.

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/Math.h"

namespace korvan::engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger. Positions in screen pixels, origin bottom left, y up.
struct Touch {
    int fingerId = 0;
    Vector2 position{0.0f};
    Vector2 deltaPosition{0.0f};  // since the previous frame
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
};

enum class KeyCode {
    None, Escape, Return, Backspace, Delete, Tab, LeftArrow, RightArrow, UpArrow, DownArrow, Home, End,
    LeftControl, LeftShift, A, C, V, X,
};

// Facade over the running engine's input; main-thread only. What a window or a test injects
// between frames takes effect in the next frame's input phase (after posted work and fixed steps,
// before components' Update) and holds for that whole frame. A finger that goes down and up
// before one frame sees it is pressed in that frame and lifted in the next, so no tap is lost.
class Input {
public:
    static int TouchCount();
    static const std::vector<Touch>& Touches();
    // Fails with std::out_of_range outside 0..TouchCount()-1.
    static const Touch& GetTouch(int index);

    static bool GetKey(KeyCode key);      // held
    static bool GetKeyDown(KeyCode key);  // went down this frame
    static bool GetKeyUp(KeyCode key);    // was released this frame
    // Text typed since the previous frame (UTF-8).
    static const std::string& InputString();

    // Injectors: a finger down, moved or lifted (a finger id that is not down is ignored for
    // move and up; one that is down again is moved), a cancelled finger, a key, typed text.
    static void InjectTouchDown(int fingerId, Vector2 position);
    static void InjectTouchMove(int fingerId, Vector2 position);
    static void InjectTouchUp(int fingerId, Vector2 position);
    static void InjectTouchCancel(int fingerId);
    static void InjectKey(KeyCode key, bool down);
    static void InjectText(std::string_view text);

    // Runs `action` in the input phase of every frame from the next one on, after Input has
    // taken in the frame's events, until the result is disposed.
    [[nodiscard]] static DisposablePtr OnInputPhase(std::function<void()> action);
};

// The on-screen keyboard as the platform reports it. Desktop builds have none: its area stays
// empty unless set.
class TouchScreenKeyboard {
public:
    // Screen pixels covered by the keyboard; zero sized when hidden.
    static Rect Area();
    static void SetArea(const Rect& area);
    static bool Visible();
};

}  // namespace korvan::engine
