/*
 * Runs the app shell either in a window or headless up to a screenshot. ParseAppArguments turns
 * text into AppOptions, first option by option and then with checks that span several options. App
 * builds the runtime, the shell and, when needed, the window, and then enters one of two loops.
 * The headless loop advances app time by a fixed step and lets Script inject input before the
 * frame; the window loop passes on the real time elapsed and presents the framebuffer. Wrong
 * arguments surface as std::invalid_argument, a missing display or an unwritable screenshot as an
 * exit code.
 */
#include "tools/korvan/AppCommand.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <thread>

#include <fmt/format.h>

#include "app/startup/AppShell.h"
#include "platform/engine/Application.h"
#include "platform/engine/Input.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Screen.h"
#include "platform/native/Native.h"
#include "platform/ui/Canvas.h"
#include "platform/window/Window.h"

namespace korvan::tool {

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr double kMaxSeconds = 86400.0;

// The whole text has to be the number, so "4s" and an empty text fail. std::from_chars also reads
// "inf" and "nan", which is why the result is checked for being finite.
bool ParseNumber(const std::string& text, double& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

// Reads a whole number at `at` and moves past it.
bool ReadInt(const std::string& text, std::size_t& at, int& value) {
    // On failure `at` stays where it was. For "1080x2340" and `at` 0 this reads 1080 and leaves
    // `at` at 4, on the "x". A minus sign is accepted, so callers check the range themselves.
    const char* first = text.data() + at;
    const auto [end, error] = std::from_chars(first, text.data() + text.size(), value);
    if (error != std::errc() || end == first) return false;
    at = static_cast<std::size_t>(end - text.data());
    return true;
}

// Moves past `separator` when it stands at `at`.
bool Skip(const std::string& text, std::size_t& at, char separator) {
    if (at >= text.size() || text[at] != separator) return false;
    ++at;
    return true;
}

[[noreturn]] void Wrong(const std::string& what) { throw std::invalid_argument(what); }

double Seconds(const std::string& option, const std::string& text) {
    double seconds = -1.0;
    // Zero is allowed. The message repeats the option's name because --after, --tap and --back
    // share this check.
    if (!ParseNumber(text, seconds) || seconds < 0.0 || seconds > kMaxSeconds)
        Wrong(fmt::format("{} takes app seconds from 0 to {:g} (got '{}')", option, kMaxSeconds, text));
    return seconds;
}

// A scheme of letters, digits, "+", "-" and "." that starts with a letter, then ":" and more.
bool LooksLikeUrl(const std::string& text) {
    const auto colon = text.find(':');
    // A colon that comes first or last is refused, so ":path" and "https:" both fail.
    if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) return false;
    if (!std::isalpha(static_cast<unsigned char>(text[0]))) return false;
    for (std::size_t i = 0; i < colon; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
    }
    // The bytes up to and including the space are refused anywhere in the text, which rules out
    // blanks, tabs and line breaks. The cast keeps bytes of 0x80 and above from counting as
    // negative.
    return std::none_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

// Feeds the scripted taps and back presses into Input before the frame that starts at `now`.
class Script {
public:
    // The options are kept by reference and must outlive the script. The two flag lists run
    // parallel to the taps and backs, so the entries may be given in any order of time.
    explicit Script(const AppOptions& options) : options_(options), tapDone_(options.taps.size()), backDone_(options.backs.size()) {}

    void BeforeFrame(double now) {
        // Releases come before new presses, so a press lasts for one frame and a finger that is
        // used again is lifted first. A tap at 0.02 s goes down before frame 2, which starts at
        // about 0.033 s, and up before frame 3.
        for (int finger : releaseFingers_) engine::Input::InjectTouchUp(finger, lastTap_[finger]);
        releaseFingers_.clear();
        if (releaseBack_) engine::Input::InjectKey(engine::KeyCode::Escape, false);
        releaseBack_ = false;

        for (std::size_t i = 0; i < options_.taps.size(); ++i) {
            if (tapDone_[i] || options_.taps[i].seconds > now) continue;
            tapDone_[i] = true;
            // On a screen 2340 pixels high, row 0 becomes 2339.5 and row 2339 becomes 0.5.
            const auto& tap = options_.taps[i];
            // PNG rows count from the top, screen rows from the bottom; the finger is on the pixel's centre.
            const Vector2 point(static_cast<float>(tap.x) + 0.5f,
                                static_cast<float>(options_.screenHeight - tap.y) - 0.5f);
            // Finger numbers wrap at ten to stay inside lastTap_: the eleventh tap uses finger 0
            // again.
            const int finger = static_cast<int>(i % 10);
            engine::Input::InjectTouchDown(finger, point);
            lastTap_[finger] = point;
            releaseFingers_.push_back(finger);
        }
        for (std::size_t i = 0; i < options_.backs.size(); ++i) {
            if (backDone_[i] || options_.backs[i] > now) continue;
            backDone_[i] = true;
            engine::Input::InjectKey(engine::KeyCode::Escape, true);
            releaseBack_ = true;
        }
    }

private:
    const AppOptions& options_;
    std::vector<bool> tapDone_, backDone_;
    std::vector<int> releaseFingers_;
    Vector2 lastTap_[10]{};
    bool releaseBack_ = false;
};

engine::RuntimeSettings RuntimeFor(const AppOptions& options) {
    engine::RuntimeSettings settings;
    settings.isHandheld = true;
    settings.screenWidth = options.screenWidth;
    settings.screenHeight = options.screenHeight;
    settings.screenDpi = options.dpi;
    // Without a data folder both paths keep the defaults of RuntimeSettings.
    if (!options.data.empty()) {
        settings.persistentDataPath = options.data;
        settings.temporaryCachePath = options.data + "/cache";
    }
    return settings;
}

}  // namespace

AppOptions ParseAppArguments(const std::vector<std::string>& arguments) {
    AppOptions options;
    // These flags remember what was given explicitly, so that the checks after the loop do not
    // depend on the order of the options.
    bool screenGiven = false, dpiGiven = false, tablet = false, afterGiven = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Advances `i` past the value, so the loop does not read it as an option. Whatever comes
        // next is taken, even when it starts with "--".
        const auto value = [&]() -> const std::string& {
            if (i + 1 >= arguments.size()) Wrong(argument + " needs a value");
            return arguments[++i];
        };
        if (argument == "--screen") {
            const std::string& text = value();
            std::size_t at = 0;
            int width = 0, height = 0;
            // The reads run left to right and stop at the first failure; `at` must then stand at
            // the end, so "1080x2340px" is refused.
            if (!ReadInt(text, at, width) || !Skip(text, at, 'x') || !ReadInt(text, at, height) || at != text.size() ||
                width < 1 || height < 1 || width > 8192 || height > 8192)
                Wrong("--screen takes WxH, each from 1 to 8192 pixels (got '" + text + "')");
            options.screenWidth = width;
            options.screenHeight = height;
            screenGiven = true;
        } else if (argument == "--dpi") {
            const std::string& text = value();
            double dpi = 0.0;
            if (!ParseNumber(text, dpi) || dpi < 1.0 || dpi > 2000.0)
                Wrong("--dpi takes dots per inch from 1 to 2000 (got '" + text + "')");
            options.dpi = static_cast<float>(dpi);
            dpiGiven = true;
        } else if (argument == "--tablet") {
            tablet = true;
        } else if (argument == "--backend") {
            options.backend = value();
            if (!LooksLikeUrl(options.backend)) Wrong("--backend takes the backend's base address (got '" + options.backend + "')");
        } else if (argument == "--data") {
            options.data = value();
            if (options.data.empty()) Wrong("--data takes a folder");
        } else if (argument == "--link") {
            options.link = value();
            if (!LooksLikeUrl(*options.link)) Wrong("--link takes an address such as https://host/path (got '" + *options.link + "')");
        } else if (argument == "--screenshot") {
            options.screenshot = value();
            if (options.screenshot->empty()) Wrong("--screenshot takes a file");
        } else if (argument == "--after") {
            options.afterSeconds = Seconds(argument, value());
            afterGiven = true;
        } else if (argument == "--tap") {
            const std::string& text = value();
            std::size_t at = 0;
            AppTap tap;
            if (!ReadInt(text, at, tap.x) || !Skip(text, at, ',') || !ReadInt(text, at, tap.y) ||
                (at != text.size() && !Skip(text, at, ',')))
                Wrong("--tap takes X,Y or X,Y,SECONDS: PNG pixels from the top left, then app seconds (got '" + text + "')");
            // "10,20" keeps the default time. "10,20,5" leaves `at` on the "5". "10,20," also
            // leaves `at` at the end, so the last character is tested as well and the empty time
            // is refused by Seconds.
            if (at != text.size() || text.back() == ',') tap.seconds = Seconds(argument, text.substr(at));
            options.taps.push_back(tap);
        } else if (argument == "--back") {
            options.backs.push_back(Seconds(argument, value()));
        } else {
            Wrong("unknown option " + argument);
        }
    }
    if (tablet) {
        // --tablet fills in just what was not given, wherever it stands: with "--tablet --dpi 300"
        // the tablet's size applies and the density stays 300.
        if (!screenGiven) options.screenWidth = 2048, options.screenHeight = 1536;
        if (!dpiGiven) options.dpi = 264.0f;
    }
    if (afterGiven && !options.screenshot) Wrong("--after goes with --screenshot");
    if (!options.screenshot && (!options.taps.empty() || !options.backs.empty()))
        Wrong("--tap and --back go with --screenshot; in the window, use the mouse and Escape");
    // Taps are checked here because --screen, --tablet and --after may follow them on the command
    // line. Coordinates count from 0, so x 1080 is already outside a screen 1080 wide.
    for (const auto& tap : options.taps) {
        if (tap.x < 0 || tap.y < 0 || tap.x >= options.screenWidth || tap.y >= options.screenHeight)
            Wrong(fmt::format("--tap {},{} lies outside the {}x{} screen", tap.x, tap.y, options.screenWidth,
                              options.screenHeight));
        // A tap at the very second of the screenshot is refused too: with the default of 4 s the
        // last frame starts at about 3.983 s.
        if (tap.seconds >= options.afterSeconds)
            Wrong(fmt::format("--tap at {:g} s comes after the screenshot at {:g} s", tap.seconds, options.afterSeconds));
    }
    for (double back : options.backs)
        if (back >= options.afterSeconds)
            Wrong(fmt::format("--back at {:g} s comes after the screenshot at {:g} s", back, options.afterSeconds));
    return options;
}

int App(const AppOptions& options, std::ostream& out, std::ostream& err) {
    const bool headless = options.screenshot.has_value();
    // Asked before anything is built, so a missing display costs no engine start. Opening the
    // window can still fail further down, with the same exit code.
    if (!headless && !window::Window::DisplayAvailable()) {
        err << "korvan: no display; use --screenshot FILE\n";
        return kNoDisplay;
    }

    // Locals are destroyed in reverse order: the window goes first, then the shell, then the
    // runtime both were built on.
    engine::Runtime runtime(RuntimeFor(options));
    auto settings = std::make_shared<app::AppSettings>();
    settings->BackendUrl = options.backend;
    app::AppShell shell(settings);

    std::unique_ptr<window::Window> shown;
    if (!headless) {
        try {
            window::WindowSettings windowSettings;
            windowSettings.screenWidth = options.screenWidth;
            windowSettings.screenHeight = options.screenHeight;
            shown = std::make_unique<window::Window>(windowSettings);
        } catch (const window::WindowError& error) {
            err << "korvan: no display (" << error.what() << "); use --screenshot FILE\n";
            return kNoDisplay;
        }
    }
    shell.Start();
    // The system opens the app with the link: it waits for the app's first link listener.
    if (options.link) native::Native::Links().Activate(*options.link);

    if (headless) {
        Script script(options);
        double now = 0.0;
        // Frames start at app time 0, 1/60, 2/60...; the screen is taken after the first frame
        // that ends at or past the asked time.
        for (int64_t frame = 0;; ++frame) {
            // Multiplying the frame number, instead of adding up steps, keeps rounding errors from
            // piling up over a long run.
            now = static_cast<double>(frame) * kFrameSeconds;
            // Input is injected before the step, so that the frame starting at `now` can already
            // see it.
            script.BeforeFrame(now);
            runtime.Step(kFrameSeconds);
            // The small tolerance keeps a rounding error from costing an extra frame. For 4 s the
            // loop runs frames 0 to 239; for 0 s it still runs one, so there is a picture to save.
            if (now + kFrameSeconds >= options.afterSeconds - 1e-9) break;
        }
        if (!ui::UiSystem::Current().Framebuffer().SavePNG(*options.screenshot)) {
            err << "korvan: cannot write " << *options.screenshot << "\n";
            return 1;
        }
        out << "wrote " << *options.screenshot << " (" << options.screenWidth << "x" << options.screenHeight << ", "
            << fmt::format("{:g}", options.afterSeconds) << " s)\n";
        return 0;
    }

    // The window on the real clock, paced by the app's frame rate, until it is closed.
    auto last = std::chrono::steady_clock::now();
    // Events are pumped before the step, and a closed window or a quit request ends the loop
    // before another frame is run.
    while (!shown->PumpEvents() && !engine::Application::IsQuitRequested()) {
        const auto now = std::chrono::steady_clock::now();
        runtime.Step(std::chrono::duration<double>(now - last).count());
        last = now;
        shown->Present(ui::UiSystem::Current().Framebuffer());
        // A rate of zero or less counts as 1, which keeps the division below defined.
        const int rate = std::max(engine::Application::TargetFrameRate(), 1);
        // The next start is measured from this frame's start, so the work is part of the period:
        // at 60 frames a second, 5 ms of work leaves about 11.7 ms of sleep. After an overlong
        // frame the time has passed already and the sleep returns at once.
        const auto next = now + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                    std::chrono::duration<double>(1.0 / rate));
        std::this_thread::sleep_until(next);
    }
    return 0;
}

}  // namespace korvan::tool
