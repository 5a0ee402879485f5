/*
 * Asks the engine's screen anew on each call, keeping no copy.
 */
#include "platform/native/StatusBar.h"

#include "platform/engine/Screen.h"

namespace korvan::native {

Rect SafeArea::ScreenSafeArea() const { return engine::Screen::SafeArea(); }

}  // namespace korvan::native
