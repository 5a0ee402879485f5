#pragma once
// The density the engine's screen reports, or 96 when it reports none (0 or less).
// Main thread, like the screen it reads.

#include "core/utils/IScreenDpiProvider.h"

namespace korvan {

class ScreenDpiProvider : public IScreenDpiProvider {
public:
    static constexpr float FallbackDpi = 96.0f;

    float GetScreenDpi() const override;
};

}  // namespace korvan
