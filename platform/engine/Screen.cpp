/*
 * Reads and writes the display values held by the current Core and keeps no state of its own.
 */
#include "platform/engine/Screen.h"

#include <stdexcept>
#include <string>

#include "platform/engine/detail/Core.h"

namespace korvan::engine {

int Screen::Width() { return detail::Core::Current().screenWidth; }
int Screen::Height() { return detail::Core::Current().screenHeight; }

// Both sizes are checked before anything is stored, so a rejected call leaves the old resolution
// in place. Zero is rejected too.
void Screen::SetResolution(int width, int height) {
    if (width <= 0 || height <= 0)
        throw std::invalid_argument("a screen of " + std::to_string(width) + " x " + std::to_string(height) +
                                    " pixels is not possible");
    auto& core = detail::Core::Current();
    core.screenWidth = width;
    core.screenHeight = height;
}

float Screen::Dpi() { return detail::Core::Current().screenDpi; }
void Screen::SetDpi(float dpi) { detail::Core::Current().screenDpi = dpi; }
int Screen::RefreshRate() { return detail::Core::Current().refreshRate; }

// The fallback is worked out on each call and so follows SetResolution: 1920 x 1080 gives {0, 0,
// 1920, 1080}. An area once set stays as it is when the resolution changes.
Rect Screen::SafeArea() {
    auto& core = detail::Core::Current();
    if (core.safeArea) return *core.safeArea;
    return {0, 0, static_cast<float>(core.screenWidth), static_cast<float>(core.screenHeight)};
}
void Screen::SetSafeArea(const Rect& area) { detail::Core::Current().safeArea = area; }

int Screen::SleepTimeout() { return detail::Core::Current().sleepTimeout; }
void Screen::SetSleepTimeout(int seconds) { detail::Core::Current().sleepTimeout = seconds; }

}  // namespace korvan::engine
