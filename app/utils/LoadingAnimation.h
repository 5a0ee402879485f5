#pragma once
// Three dots whose alphas pulse one after another.

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace korvan::ui {
class Graphic;
}

namespace korvan::app {

// Bound once by the settings installer.
struct LoadingAnimationSettings {
    float Duration = 1;           // seconds per cycle
    float TimeBetweenDots = 0.5f; // seconds each dot lags the one before
    float InOutBalance = 0.5f;    // fraction of the cycle spent fading in
    float MinAlpha = 0;
    float MaxAlpha = 1;
    bool ResetOnEnable = false;   // restart the cycle when enabled
};

class LoadingAnimation final : public engine::Component {
public:
    LoadingAnimation(std::shared_ptr<const LoadingAnimationSettings> settings, ui::Graphic* dot1, ui::Graphic* dot2,
                     ui::Graphic* dot3, Color baseColor = Color::White());

    // The alpha for a phase of `phase` seconds (a negative phase stays at the minimum).
    static float AlphaAt(const LoadingAnimationSettings& settings, float phase);

protected:
    void OnEnable() override;
    void Update() override;

private:
    void Apply();
    std::shared_ptr<const LoadingAnimationSettings> settings_;
    engine::Ref<engine::Component> dots_[3];
    Color baseColor_;
    double startTime_ = 0;
};

}  // namespace korvan::app
