#pragma once
// `korvan app`: the app shell started as a phone starts it, with only what a screen, a finger and
// the system add.
//
//   korvan app [--screen WxH] [--dpi N] [--tablet] [--backend URL] [--data DIR] [--link URL]
//              [--screenshot FILE [--after SECONDS]] [--tap X,Y[,SECONDS]]... [--back SECONDS]...
//
// Without --screenshot the app runs in a window on the real clock until the window is closed.
// With --screenshot it runs headless, stepped at 60 frames a second without waiting for the real
// clock, and writes the screen as PNG once SECONDS of app time have passed (4 by default, past
// start-up's 3 s loading rule). --tap is a finger down and up at X, Y (PNG pixels, origin top
// left) at the given app time, --back the back key at an app time.

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace korvan::tool {

// Exit code when a window is asked for and there is no display.
constexpr int kNoDisplay = 69;

struct AppTap {
    int x = 0, y = 0;  // PNG pixels, origin top left
    double seconds = 3.0;
};

struct AppOptions {
    int screenWidth = 1080, screenHeight = 2340;
    float dpi = 420.0f;
    // The backend's base address ("https://host/api/v2"); empty: calls fail as offline.
    std::string backend;
    // Data and cache folders ("DIR", "DIR/cache"); empty: the user's usual folders.
    std::string data;
    // The address the system opens the app with, handed to the app's link activation at start.
    std::optional<std::string> link;
    std::optional<std::string> screenshot;
    double afterSeconds = 4.0;
    std::vector<AppTap> taps;
    std::vector<double> backs;
};

// Reads the arguments after "app". Fails with std::invalid_argument saying what was wrong.
AppOptions ParseAppArguments(const std::vector<std::string>& arguments);

// Runs the app: 0 when it ran (and the screenshot was written), 1 when the screenshot could not
// be written, kNoDisplay when a window is needed and none can be opened.
int App(const AppOptions& options, std::ostream& out, std::ostream& err);

}  // namespace korvan::tool
