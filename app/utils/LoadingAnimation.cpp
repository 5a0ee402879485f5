/*
 * Computes each dot's alpha from the time since startTime_ on every Update and writes it over the
 * base colour. AlphaAt holds the curve and has no state, so it can be evaluated for any phase.
 */
#include "app/utils/LoadingAnimation.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Runtime.h"
#include "platform/ui/Graphic.h"

namespace korvan::app {

LoadingAnimation::LoadingAnimation(std::shared_ptr<const LoadingAnimationSettings> settings, ui::Graphic* dot1,
                                   ui::Graphic* dot2, ui::Graphic* dot3, Color baseColor)
    : settings_(settings ? std::move(settings) : std::make_shared<LoadingAnimationSettings>()),
      dots_{dot1, dot2, dot3},
      baseColor_(baseColor) {}

float LoadingAnimation::AlphaAt(const LoadingAnimationSettings& s, float phase) {
    if (s.Duration <= 0) return s.MinAlpha;
    const float t = std::fmod(phase, s.Duration) / s.Duration;  // keeps the sign of the phase
    float u;
    // With a balance of 0.5 and a duration of 1, phases 0.25 and 0.75 both give u = 0.5, one
    // rising and one falling. The inner conditions avoid a division by zero at balances 0 and 1.
    if (t <= s.InOutBalance) u = s.InOutBalance > 0 ? t / s.InOutBalance : 1.0f;
    else u = s.InOutBalance < 1 ? (1 - t) / (1 - s.InOutBalance) : 0.0f;
    u = std::clamp(u, 0.0f, 1.0f);
    return s.MinAlpha + (s.MaxAlpha - s.MinAlpha) * u;
}

void LoadingAnimation::OnEnable() {
    // Without the reset startTime_ stays 0 and the cycle follows the runtime's clock.
    if (!settings_->ResetOnEnable) return;
    startTime_ = engine::Runtime::Current().Time();
    Apply();
}

void LoadingAnimation::Update() { Apply(); }

void LoadingAnimation::Apply() {
    const auto& s = *settings_;
    const double now = engine::Runtime::Current().Time();
    // Wrapped in double before narrowing, so long sessions don't lose float precision.
    const float elapsed = s.Duration > 0 ? static_cast<float>(std::fmod(now - startTime_, s.Duration)) : 0.0f;
    for (int i = 0; i < 3; ++i) {
        auto* dot = dynamic_cast<ui::Graphic*>(dots_[i].Get());
        if (!dot) continue;
        Color c = baseColor_;
        c.a = AlphaAt(s, elapsed - static_cast<float>(i) * s.TimeBetweenDots);
        dot->SetColor(c);
    }
}

}  // namespace korvan::app
