#include "core/utils/ScreenDpiProvider.h"

#include "platform/engine/Screen.h"

namespace korvan {

float ScreenDpiProvider::GetScreenDpi() const {
    const float dpi = engine::Screen::Dpi();
    // Written so that a NaN density also falls back.
    return dpi > 0.0f ? dpi : FallbackDpi;
}

}  // namespace korvan
