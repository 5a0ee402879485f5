#pragma once
// Window: the app's screen shown in a desktop window, and what the window's user does fed into Input.

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/engine/Math.h"

namespace korvan::render {
class ScreenFramebuffer;
}

namespace korvan::window {

// A window that could not be opened (no display, one already open, the video system refused).
class WindowError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct WindowSettings {
    std::string title = "Korvan";  // the window's title
    int screenWidth = 1080;        // the app's screen in pixels, as the first Present will show it
    int screenHeight = 2340;       // pixels
    float scale = 0.0f;            // window pixels per screen pixel; 0 or less: fit 90 % of the desktop, at most 1
};

// One desktop window showing the app's screen framebuffer. At most one is open at a time; it is
// made, used and destroyed on the main thread, with the engine's runtime running.
//
// A frame with a window: PumpEvents(), then Runtime::Step, then Present(the screen framebuffer).
// The picture keeps the screen's proportions inside the window (black bars where they differ);
// resizing the window rescales the picture and never changes the app's screen. When the screen
// presented changes size (the app turned it), the window is fitted to it again.
//
// Input, in screen pixels (origin bottom left): the left mouse button is finger 0, and nothing
// happens while no button is down. Pressed with Ctrl held, a second finger (1) moves mirrored
// about the press point (a pinch); with Shift held, it moves along with the first (a pan). Touch
// screen fingers keep their ids. Escape is the back key; typed text reaches Input's text. The
// window's focus is the app's focus; minimising pauses the app, restoring resumes it; closing
// the window asks the app to quit.
class Window {
public:
    // Whether a window can be opened here (a display the video system can reach).
    static bool DisplayAvailable();

    // Opens the window, centred on the first display. Fails with WindowError.
    explicit Window(WindowSettings settings = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Feeds the events that arrived since the previous call into Input, for the next frame to
    // see. Returns whether the window has been closed (now or before).
    bool PumpEvents();
    bool IsClosed() const;

    // Shows `screen` (as it is after a frame's rendering) scaled into the window, one copy per
    // call. Does nothing once the window was closed.
    void Present(const render::ScreenFramebuffer& screen);

    // Window pixels per screen pixel of the picture at the window's current size.
    float Scale() const;
    // The screen point under a window point (window pixels, origin top left), or none in the bars.
    std::optional<Vector2> ScreenPoint(Vector2 windowPoint) const;
    // The video system's id of the window, which its events carry.
    uint32_t Id() const;

    class Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace korvan::window
