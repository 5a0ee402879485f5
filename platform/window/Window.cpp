/*
 * Shows the engine's rendered screen in an SDL window and turns the window's events into engine
 * input. PumpEvents drains SDL's queue and hands each event to Impl, which maps window points to
 * screen pixels and injects touches, keys and text, or passes on focus, pause and quit. Present
 * goes the other way: it resamples the framebuffer to a letterboxed picture and blits it to the
 * window surface. Both directions place the picture with Fit, so a click lands on the pixel shown
 * there. One window may be open at a time, tracked by a flag that the constructor and destructor
 * maintain.
 */
#include "platform/window/Window.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include <SDL.h>

#include "platform/engine/Application.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/render/UiDraw.h"

namespace korvan::window {

namespace {

// Touch ids under which the mouse and its simulated partner are injected.
constexpr int kMouseFinger = 0;
constexpr int kSecondFinger = 1;
// The largest part of the desktop's width or height that an automatically sized window may take.
constexpr float kDesktopShare = 0.9f;
// A power of two, so that the product of two axis weights can be divided out with a shift in
// Scale.
constexpr uint32_t kWeightOne = 256;  // the weights of one output pixel along one axis sum to this

// Set only once a window has been created and cleared by the destructor, so a constructor that
// throws leaves it false.
bool windowOpen = false;

// The app's life events need a running engine; without one the window only shows and feeds Input.
void SetFocus(bool focused) {
    if (engine::Runtime::HasCurrent()) engine::Application::SimulateFocus(focused);
}
void SetPaused(bool paused) {
    if (engine::Runtime::HasCurrent()) engine::Application::SimulatePause(paused);
}

// SDL keeps just the latest error and gives an empty string when there is none. Call this before
// any further SDL call that might replace the message.
std::string SdlError() {
    const char* error = SDL_GetError();
    return error && *error ? error : "unknown error";
}

// Where the picture sits in the window: letterboxed, centred, the screen's proportions kept.
struct Layout {
    int x = 0, y = 0, width = 0, height = 0;  // window pixels
    float scale = 0.0f;
};

// The smaller of the two ratios wins, so the whole screen fits. A 1080 x 1920 screen in an 800 x
// 600 window gets scale 0.3125, a picture of 338 x 600 and x = 231, y = 0. If any size is not
// positive the layout stays all zero, which callers detect by its width.
Layout Fit(int windowWidth, int windowHeight, int screenWidth, int screenHeight) {
    Layout layout;
    if (windowWidth <= 0 || windowHeight <= 0 || screenWidth <= 0 || screenHeight <= 0) return layout;
    layout.scale = std::min(static_cast<float>(windowWidth) / static_cast<float>(screenWidth),
                            static_cast<float>(windowHeight) / static_cast<float>(screenHeight));
    // Rounding must not push the picture past the window, and a very narrow screen must still keep
    // one pixel.
    layout.width = std::clamp(static_cast<int>(std::lround(screenWidth * layout.scale)), 1, windowWidth);
    layout.height = std::clamp(static_cast<int>(std::lround(screenHeight * layout.scale)), 1, windowHeight);
    layout.x = (windowWidth - layout.width) / 2;
    layout.y = (windowHeight - layout.height) / 2;
    return layout;
}

// Area-weighted resampling along one axis: each output pixel averages the source pixels its
// footprint covers, by the share covered, in fixed point.
struct Axis {
    std::vector<int> first;   // per output pixel: its first source pixel
    std::vector<int> count;   // per output pixel: how many source pixels it takes
    std::vector<int> offset;  // per output pixel: where its weights start in `weights`
    std::vector<uint32_t> weights;

    // Computes the weights for shrinking or enlarging `in` pixels to `out`; both must be positive.
    // With in = 3 and out = 2, output 0 covers 0 to 1.5 and gets the weights 171 and 85, output 1
    // covers 1.5 to 3 and gets 85 and 171.
    void Build(int in, int out) {
        first.assign(static_cast<size_t>(out), 0);
        count.assign(static_cast<size_t>(out), 0);
        offset.assign(static_cast<size_t>(out), 0);
        weights.clear();
        const double step = static_cast<double>(in) / out;
        for (int i = 0; i < out; ++i) {
            // Capped at `in`, as rounding in the multiplication could carry the last footprint
            // slightly past the end.
            const double from = i * step, to = std::min<double>(in, (i + 1) * step);
            const int j0 = std::min(in - 1, static_cast<int>(std::floor(from)));
            // At least one source pixel is taken, even when enlarging makes the footprint narrower
            // than a pixel.
            const int j1 = std::max(j0 + 1, std::min(in, static_cast<int>(std::ceil(to))));
            first[i] = j0;
            count[i] = j1 - j0;
            offset[i] = static_cast<int>(weights.size());
            int sum = 0;
            for (int j = j0; j < j1; ++j) {
                // Overlap of the footprint with source pixel j. Dividing by the footprint's length
                // turns it into a share. For 3 pixels into 1, each share rounds to 85, a sum of
                // 255, and the correction below makes the first one 86.
                const double covered = std::min<double>(to, j + 1) - std::max<double>(from, j);
                const int weight = static_cast<int>(std::lround(std::max(0.0, covered) / (to - from) * kWeightOne));
                weights.push_back(static_cast<uint32_t>(weight));
                sum += weight;
            }
            // Rounding leftovers go to the largest share, so that a flat colour stays exact.
            auto largest = std::max_element(weights.begin() + offset[i], weights.end());
            *largest = static_cast<uint32_t>(static_cast<int>(*largest) + static_cast<int>(kWeightOne) - sum);
        }
    }
};

// The framebuffer scaled to the picture's size, as 0xXXRRGGBB pixels with rows from the top.
class Resampler {
public:
    // Averages in two passes: source rows are first blended into one row of sums, then that row is
    // blended across columns. The returned reference is to a buffer the next call overwrites.
    const std::vector<uint32_t>& Scale(const render::ScreenFramebuffer& screen, int width, int height) {
        const int sw = screen.Width(), sh = screen.Height();
        // Weights and buffers depend on the sizes alone, so they are kept from frame to frame and
        // rebuilt when one of the four changes.
        if (sw != sourceWidth_ || sh != sourceHeight_ || width != width_ || height != height_) {
            columns_.Build(sw, width);
            rows_.Build(sh, height);
            sourceWidth_ = sw, sourceHeight_ = sh, width_ = width, height_ = height;
            accumulated_.assign(static_cast<size_t>(sw) * 3, 0);
            picture_.assign(static_cast<size_t>(width) * height, 0);
        }
        const auto& pixels = screen.Pixels();
        if (width == sw && height == sh) {
            // Unscaled: each pixel is only turned the right way up and repacked.
            for (int y = 0; y < height; ++y) {
                // The framebuffer stores its bottom row first while the picture starts at the top,
                // hence the reversed row index.
                const Color32* row = &pixels[static_cast<size_t>(sh - 1 - y) * sw];
                uint32_t* out = &picture_[static_cast<size_t>(y) * width];
                for (int x = 0; x < width; ++x)
                    out[x] = 0xFF000000u | uint32_t{row[x].r} << 16 | uint32_t{row[x].g} << 8 | row[x].b;
            }
            return picture_;
        }
        for (int y = 0; y < height; ++y) {
            std::fill(accumulated_.begin(), accumulated_.end(), 0u);
            for (int k = 0; k < rows_.count[y]; ++k) {
                const uint32_t weight = rows_.weights[rows_.offset[y] + k];
                // Axis counts rows from the top, like the picture; the index into the framebuffer
                // is flipped on the next line.
                const int fromTop = rows_.first[y] + k;
                const Color32* row = &pixels[static_cast<size_t>(sh - 1 - fromTop) * sw];
                uint32_t* acc = accumulated_.data();
                for (int x = 0; x < sw; ++x) {
                    // After all rows of the footprint a sum is at most 255 * 256 = 65280, because
                    // the weights add up to kWeightOne.
                    acc[3 * x] += row[x].r * weight;
                    acc[3 * x + 1] += row[x].g * weight;
                    acc[3 * x + 2] += row[x].b * weight;
                }
            }
            uint32_t* out = &picture_[static_cast<size_t>(y) * width];
            for (int x = 0; x < width; ++x) {
                uint32_t r = 0, g = 0, b = 0;
                const uint32_t* w = &columns_.weights[columns_.offset[x]];
                // Three sums are stored per source column, so the first column's index is
                // multiplied by 3.
                const uint32_t* acc = &accumulated_[3 * static_cast<size_t>(columns_.first[x])];
                for (int k = 0; k < columns_.count[x]; ++k) {
                    r += acc[3 * k] * w[k];
                    g += acc[3 * k + 1] * w[k];
                    b += acc[3 * k + 2] * w[k];
                }
                // Adding half before the shift rounds to nearest. The largest total is 255 * 65536
                // + 32768, which fits in 32 bits and shifts back to exactly 255, so channels
                // cannot spill into each other.
                constexpr uint32_t half = kWeightOne * kWeightOne / 2;
                constexpr int shift = 16;  // log2(kWeightOne * kWeightOne)
                out[x] = 0xFF000000u | ((r + half) >> shift) << 16 | ((g + half) >> shift) << 8 | ((b + half) >> shift);
            }
        }
        return picture_;
    }

private:
    int sourceWidth_ = 0, sourceHeight_ = 0, width_ = 0, height_ = 0;
    Axis columns_, rows_;
    std::vector<uint32_t> accumulated_;  // one source row's weighted sums, r g b per column
    std::vector<uint32_t> picture_;
};

// Several keys fold into one code: keypad Enter into Return, the Android back key into Escape, and
// the right Control and Shift into the left ones. Keys without an entry give nullopt, and Key then
// drops them.
std::optional<engine::KeyCode> KeyOf(SDL_Keycode key) {
    using engine::KeyCode;
    switch (key) {
        case SDLK_ESCAPE: return KeyCode::Escape;
        case SDLK_AC_BACK: return KeyCode::Escape;
        case SDLK_RETURN: return KeyCode::Return;
        case SDLK_KP_ENTER: return KeyCode::Return;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_DELETE: return KeyCode::Delete;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_HOME: return KeyCode::Home;
        case SDLK_END: return KeyCode::End;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RCTRL: return KeyCode::LeftControl;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RSHIFT: return KeyCode::LeftShift;
        case SDLK_a: return KeyCode::A;
        case SDLK_c: return KeyCode::C;
        case SDLK_v: return KeyCode::V;
        case SDLK_x: return KeyCode::X;
        default: return std::nullopt;
    }
}

}  // namespace

class Window::Impl {
public:
    enum class SecondFinger { None, Mirrored, Along };

    WindowSettings settings;
    SDL_Window* window = nullptr;
    bool closed = false;
    // Starts from the settings and follows the framebuffer in Present. Input is mapped with these
    // values too.
    int screenWidth = 0, screenHeight = 0;  // the screen the picture shows

    // True from a press on the picture until its release or cancel. While it is false, moves and
    // releases are ignored, so a drag begun on the black bars never reaches the engine.
    bool mouseDown = false;
    // In screen pixels; the centre through which the mirrored second finger is reflected.
    Vector2 pressPoint{0.0f};
    // Chosen at the press and kept for the whole drag, even if the modifier key is let go, so that
    // the second touch gets its matching end.
    SecondFinger second = SecondFinger::None;
    bool ctrlHeld = false, shiftHeld = false;  // from the key events this window received
    std::set<SDL_FingerID> fingers;            // touch-screen fingers that went down on the picture

    Resampler resampler;

    // Window pixels per screen pixel for a window fitted to the screen.
    float FittedScale() const {
        // A positive scale in the settings is taken as it is; zero or a negative one asks for a
        // fit to the desktop.
        if (settings.scale > 0) return settings.scale;
        SDL_DisplayMode desktop;
        // The constructor calls this before the window exists, so the first display is used then,
        // and also if SDL cannot tell the window's display.
        const int display = window ? std::max(0, SDL_GetWindowDisplayIndex(window)) : 0;
        if (SDL_GetDesktopDisplayMode(display, &desktop) != 0 || desktop.w <= 0 || desktop.h <= 0) return 1.0f;
        // Never enlarges. On a 1920 x 1080 desktop a 1080 x 1920 screen gets 0.9 * 1080 / 1920 =
        // 0.50625, so a window of 547 x 972.
        return std::min({1.0f, kDesktopShare * static_cast<float>(desktop.w) / static_cast<float>(screenWidth),
                         kDesktopShare * static_cast<float>(desktop.h) / static_cast<float>(screenHeight)});
    }
    int Fitted(int pixels, float scale) const { return std::max(1, static_cast<int>(std::lround(pixels * scale))); }

    Layout CurrentLayout() const {
        int width = 0, height = 0;
        SDL_GetWindowSize(window, &width, &height);
        return Fit(width, height, screenWidth, screenHeight);
    }

    // A window point on the picture in screen pixels; with `clamp`, a point off the picture is
    // moved to its nearest edge instead of refused.
    std::optional<Vector2> ToScreen(Vector2 point, bool clamp) const {
        // The layout is worked out from the window's present size on each call, so a resize by the
        // user takes effect without any stored state to update.
        const Layout layout = CurrentLayout();
        if (layout.width <= 0) return std::nullopt;
        float x = point.x - static_cast<float>(layout.x), y = point.y - static_cast<float>(layout.y);
        const auto w = static_cast<float>(layout.width), h = static_cast<float>(layout.height);
        if (clamp) {
            x = std::clamp(x, 0.0f, w);
            y = std::clamp(y, 0.0f, h);
        } else if (x < 0 || y < 0 || x >= w || y >= h) {
            return std::nullopt;
        }
        // The screen's y axis points up and the window's points down, so y is subtracted from the
        // height. With the 338 x 600 picture at x = 231 from the example at Fit, window point
        // (400, 300) becomes (540, 960), the centre of the 1080 x 1920 screen.
        return Vector2(x * static_cast<float>(screenWidth) / w,
                       static_cast<float>(screenHeight) - y * static_cast<float>(screenHeight) / h);
    }

    // Along keeps both fingers on the same point, for a two-finger drag. Mirrored reflects the
    // mouse through the press point, for pinching and turning: pressed at (100, 200) and moved to
    // (130, 190), the second finger is at (70, 210). The result is held within the screen.
    Vector2 SecondPosition(Vector2 first) const {
        if (second == SecondFinger::Along) return first;
        const Vector2 mirrored = pressPoint * 2.0f - first;
        return Vector2(std::clamp(mirrored.x, 0.0f, static_cast<float>(screenWidth)),
                       std::clamp(mirrored.y, 0.0f, static_cast<float>(screenHeight)));
    }

    // Starts the simulated touch. A press outside the picture is refused and leaves mouseDown
    // false, so the rest of that gesture is ignored as well.
    void MouseDown(Vector2 windowPoint) {
        if (mouseDown) return;
        const auto point = ToScreen(windowPoint, false);
        if (!point) return;
        const SDL_Keymod mods = SDL_GetModState();
        mouseDown = true;
        pressPoint = *point;
        // Either source is enough: key events seen by this window or SDL's own modifier state.
        // Control wins if Shift is held too.
        second = ctrlHeld || (mods & KMOD_CTRL)     ? SecondFinger::Mirrored
                 : shiftHeld || (mods & KMOD_SHIFT) ? SecondFinger::Along
                                                    : SecondFinger::None;
        engine::Input::InjectTouchDown(kMouseFinger, *point);
        if (second != SecondFinger::None) engine::Input::InjectTouchDown(kSecondFinger, SecondPosition(*point));
    }
    // During a drag the point is clamped, so the touch slides along the picture's edge instead of
    // breaking off when the mouse leaves it.
    void MouseMove(Vector2 windowPoint) {
        if (!mouseDown) return;
        const Vector2 point = *ToScreen(windowPoint, true);
        engine::Input::InjectTouchMove(kMouseFinger, point);
        if (second != SecondFinger::None) engine::Input::InjectTouchMove(kSecondFinger, SecondPosition(point));
    }
    void MouseUp(Vector2 windowPoint) {
        if (!mouseDown) return;
        const Vector2 point = *ToScreen(windowPoint, true);
        engine::Input::InjectTouchUp(kMouseFinger, point);
        if (second != SecondFinger::None) engine::Input::InjectTouchUp(kSecondFinger, SecondPosition(point));
        // Reset only after both touches have ended, since SecondPosition still reads `second`.
        mouseDown = false;
        second = SecondFinger::None;
    }
    // Ends a running drag as cancelled instead of released, for cases where no proper release can
    // be expected. Does nothing when no button is held, so callers need not check.
    void CancelMouse() {
        if (!mouseDown) return;
        engine::Input::InjectTouchCancel(kMouseFinger);
        if (second != SecondFinger::None) engine::Input::InjectTouchCancel(kSecondFinger);
        mouseDown = false;
        second = SecondFinger::None;
    }

    void Finger(const SDL_TouchFingerEvent& event) {
        int width = 0, height = 0;
        SDL_GetWindowSize(window, &width, &height);
        // SDL reports finger positions as fractions of the window, so they are scaled to window
        // pixels before the same mapping as for the mouse.
        const Vector2 windowPoint(event.x * static_cast<float>(width), event.y * static_cast<float>(height));
        const int id = static_cast<int>(event.fingerId);
        if (event.type == SDL_FINGERDOWN) {
            const auto point = ToScreen(windowPoint, false);
            // Only a finger that went down on the picture is recorded, and a repeated down for the
            // same finger is dropped.
            if (!point || !fingers.insert(event.fingerId).second) return;
            engine::Input::InjectTouchDown(id, *point);
            return;
        }
        // Moves and releases of fingers that began outside the picture have no touch to belong to.
        if (!fingers.contains(event.fingerId)) return;
        const Vector2 point = *ToScreen(windowPoint, true);
        if (event.type == SDL_FINGERMOTION) {
            engine::Input::InjectTouchMove(id, point);
        } else {
            engine::Input::InjectTouchUp(id, point);
            fingers.erase(event.fingerId);
        }
    }

    void Key(const SDL_KeyboardEvent& event) {
        const bool down = event.type == SDL_KEYDOWN;
        const SDL_Keycode sym = event.keysym.sym;
        // The modifiers are tracked before repeats are filtered out and separately from KeyOf,
        // because MouseDown needs them to choose the second finger.
        if (sym == SDLK_LCTRL || sym == SDLK_RCTRL) ctrlHeld = down;
        if (sym == SDLK_LSHIFT || sym == SDLK_RSHIFT) shiftHeld = down;
        // SDL repeats the down event while a key is held; the engine is told only of the first
        // one.
        if (event.repeat) return;
        if (const auto key = KeyOf(sym)) engine::Input::InjectKey(*key, down);
    }

    void WindowEvent(const SDL_WindowEvent& event) {
        switch (event.event) {
            case SDL_WINDOWEVENT_CLOSE: Close(); break;
            case SDL_WINDOWEVENT_FOCUS_GAINED: SetFocus(true); break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                // The button may be released over another window, so the drag is cancelled here,
                // before the app is told that it lost focus.
                CancelMouse();
                SetFocus(false);
                break;
            case SDL_WINDOWEVENT_MINIMIZED: SetPaused(true); break;
            case SDL_WINDOWEVENT_RESTORED:
            // Maximizing a minimized window also brings it back, so it ends the pause just as
            // restoring does.
            case SDL_WINDOWEVENT_MAXIMIZED: SetPaused(false); break;
            default: break;
        }
    }

    void Close() {
        if (closed) return;
        // Set before anything else so that a second call returns at once: closing the last window
        // makes SDL send both a close event and SDL_QUIT, and each of them leads here.
        closed = true;
        CancelMouse();
        // The window is only hidden; the SDL object lives on until ~Window, so calls that use it
        // in between still have a valid handle.
        SDL_HideWindow(window);
        if (engine::Runtime::HasCurrent()) engine::Application::Quit();
    }

    void Present(const render::ScreenFramebuffer& screen) {
        if (closed || screen.Width() <= 0 || screen.Height() <= 0) return;
        if (screen.Width() != screenWidth || screen.Height() != screenHeight) {
            // A turned or resized screen: the window is fitted to it again.
            CancelMouse();
            screenWidth = screen.Width();
            screenHeight = screen.Height();
            const float scale = FittedScale();
            SDL_SetWindowSize(window, Fitted(screenWidth, scale), Fitted(screenHeight, scale));
        }
        // Fetched anew for each frame and after any resize above, since SDL invalidates a window's
        // surface when the window changes size.
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        if (!surface) {
            Log::Warning("window: no surface to show the screen on: {}", SdlError());
            return;
        }
        // Fitted to the surface actually obtained and not to the size asked for, which the user or
        // the window system may have overruled.
        const Layout layout = Fit(surface->w, surface->h, screenWidth, screenHeight);
        if (layout.width <= 0) return;
        auto& picture = resampler.Scale(screen, layout.width, layout.height);
        // The SDL surface only wraps the resampler's buffer and copies nothing, so it must be
        // freed before the next Scale call may touch that buffer. Each row is width * 4 bytes, and
        // the format ignores the top byte of a pixel.
        SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(picture.data()), layout.width,
                                                                 layout.height, 32, layout.width * 4,
                                                                 SDL_PIXELFORMAT_RGB888);
        if (!source) {
            Log::Warning("window: cannot wrap the picture: {}", SdlError());
            return;
        }
        // Plain copying, as the picture is opaque. Where it leaves bars, the surface is cleared to
        // black first, so nothing of an earlier frame stays beside it.
        SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
        if (layout.width < surface->w || layout.height < surface->h)
            SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
        SDL_Rect target{layout.x, layout.y, layout.width, layout.height};
        if (SDL_BlitSurface(source, nullptr, surface, &target) != 0 || SDL_UpdateWindowSurface(window) != 0)
            Log::Warning("window: cannot show the screen: {}", SdlError());
        SDL_FreeSurface(source);
    }
};

// Probes by starting the video subsystem and stopping it again. SDL counts these starts, so
// another user of the subsystem is not disturbed. An open window already answers the question.
bool Window::DisplayAvailable() {
    if (windowOpen) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    const bool available = SDL_GetNumVideoDisplays() > 0;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return available;
}

// Every check that can fail without SDL comes first, so those throws have nothing to undo. From
// SDL_InitSubSystem on, a failure must be balanced here, because the destructor does not run for
// an object whose constructor throws.
Window::Window(WindowSettings settings) : impl_(std::make_unique<Impl>()) {
    if (windowOpen) throw WindowError("a window is already open");
    if (settings.screenWidth <= 0 || settings.screenHeight <= 0)
        throw WindowError(fmt::format("the screen size {} x {} is not positive", settings.screenWidth,
                                      settings.screenHeight));
    // An infinite scale would count as positive in FittedScale and give no usable window size.
    if (!std::isfinite(settings.scale)) throw WindowError("the window scale is not a number");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw WindowError("no display: " + SdlError());
    impl_->settings = std::move(settings);
    // Must be filled in before FittedScale, which divides by them.
    impl_->screenWidth = impl_->settings.screenWidth;
    impl_->screenHeight = impl_->settings.screenHeight;
    const float scale = impl_->FittedScale();
    impl_->window = SDL_CreateWindow(impl_->settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     impl_->Fitted(impl_->screenWidth, scale),
                                     impl_->Fitted(impl_->screenHeight, scale), SDL_WINDOW_RESIZABLE);
    if (!impl_->window) {
        // Copied before the subsystem is stopped, which could replace SDL's message.
        const std::string error = SdlError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw WindowError("cannot open a window: " + error);
    }
    windowOpen = true;
}

// The window goes before the subsystem it belongs to, and the flag is cleared last, so that a new
// Window may be opened afterwards.
Window::~Window() {
    SDL_DestroyWindow(impl_->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    windowOpen = false;
}

// Handles everything waiting in the queue and then returns whether the window is closed, which
// stays true on later calls. It does not tell whether there were events.
bool Window::PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT: impl_->Close(); break;
            case SDL_WINDOWEVENT: impl_->WindowEvent(event.window); break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                // Touch screens reach Input as fingers; the mouse events made from them are dropped.
                if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
                // Mouse positions are whole pixels; adding a half aims at the pixel's centre. In
                // an unscaled window the top row, y = 0, maps to half a pixel below the screen's
                // upper edge.
                const Vector2 point(static_cast<float>(event.button.x) + 0.5f, static_cast<float>(event.button.y) + 0.5f);
                if (event.type == SDL_MOUSEBUTTONDOWN)
                    impl_->MouseDown(point);
                else
                    impl_->MouseUp(point);
                break;
            }
            case SDL_MOUSEMOTION:
                if (event.motion.which == SDL_TOUCH_MOUSEID) break;
                impl_->MouseMove(
                    Vector2(static_cast<float>(event.motion.x) + 0.5f, static_cast<float>(event.motion.y) + 0.5f));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: impl_->Finger(event.tfinger); break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: impl_->Key(event.key); break;
            // Typed text arrives apart from the key events, already composed by the keyboard
            // layout or input method, so characters without an entry in KeyOf still get through.
            case SDL_TEXTINPUT: engine::Input::InjectText(event.text.text); break;
            default: break;
        }
    }
    return impl_->closed;
}

bool Window::IsClosed() const { return impl_->closed; }

void Window::Present(const render::ScreenFramebuffer& screen) { impl_->Present(screen); }

// Reflects the window's present size, not the scale in the settings, and is 0 while the window has
// no area.
float Window::Scale() const { return impl_->CurrentLayout().scale; }

// Points on the black bars give nullopt, as clamping is off.
std::optional<Vector2> Window::ScreenPoint(Vector2 windowPoint) const { return impl_->ToScreen(windowPoint, false); }

uint32_t Window::Id() const { return SDL_GetWindowID(impl_->window); }

}  // namespace korvan::window
