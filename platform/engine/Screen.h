#pragma once
// Screen: the display the program draws on.

#include "platform/engine/Math.h"

namespace korvan::engine {

// Facade over the running engine's screen; main-thread only. Values start from the runtime's
// settings; the setters stand for what a device would report.
class Screen {
public:
    static constexpr int NeverSleep = -1;

    static int Width();
    static int Height();
    static void SetResolution(int width, int height);
    // Dots per inch; 0 or less when unknown.
    static float Dpi();
    static void SetDpi(float dpi);
    static int RefreshRate();
    // The part of the screen not covered by notches and bars, in pixels; the whole screen unless set.
    static Rect SafeArea();
    static void SetSafeArea(const Rect& area);
    // Seconds without input before the screen dims, or NeverSleep.
    static int SleepTimeout();
    static void SetSleepTimeout(int seconds);
};

}  // namespace korvan::engine
