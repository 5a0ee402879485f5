/*
 * Turns centimetres into the event system's pixel threshold. Adding or removing an override
 * changes the dictionary's count, which recomputes the shared maximum, and each component
 * subscribed to it rewrites its pixels.
 */
#include "app/utils/ui/PhysicalDragThreshold.h"

#include <algorithm>
#include <cmath>

#include "core/utils/ScreenDpiProvider.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/ui/EventSystem.h"

namespace korvan::app {

PhysicalDragThresholdManager::PhysicalDragThresholdManager() : state_(std::make_shared<State>()) {
    // A raw pointer, because the state owns this subscription: a shared one would form a cycle and
    // keep the state alive for good.
    State* state = state_.get();
    state->counting = state->thresholds.ObserveCountChanged().Subscribe([state](const int&) {
        std::optional<float> value;
        // Overrides of 0.3 and 0.5 give 0.5; once the larger is disposed the value falls to 0.3,
        // and without entries it stays empty.
        for (const auto& [token, cm] : state->thresholds) value = std::max(value.value_or(cm), cm);
        if (value) value = std::max(0.0f, *value);
        state->threshold.SetValue(value);
    });
}

DisposablePtr PhysicalDragThresholdManager::OverrideThresholdInCm(float cm) {
    auto token = std::make_shared<int>(0);
    state_->thresholds.Add(token.get(), cm);
    // The token lives in the disposable, so its address stays unique while the entry exists.
    std::weak_ptr<State> weak = state_;
    // Holds the state weakly, so disposing after the manager is gone does nothing.
    return Disposable::Create([weak, token] {
        if (auto state = weak.lock()) state->thresholds.Remove(token.get());
    });
}

PhysicalDragThreshold::PhysicalDragThreshold(std::shared_ptr<PhysicalDragThresholdManager> manager,
                                             float dragThresholdInCm)
    : manager_(std::move(manager)), dragThresholdInCm_(dragThresholdInCm) {}

int PhysicalDragThreshold::PixelsFor(float dpi, float thresholdInCm) {
    const double pixels = std::nearbyint(static_cast<double>(dpi) / 2.54 * thresholdInCm);  // halves to even
    // 254 dpi at 0.2 cm gives 20 pixels; 96 dpi gives 8, which is raised to 10.
    return std::max(10, static_cast<int>(pixels));
}

void PhysicalDragThreshold::UpdateThreshold(float dpi, float thresholdInCm) {
    if (auto events = GetGameObject().GetComponent<ui::EventSystem>())
        events->SetPixelDragThreshold(PixelsFor(dpi, thresholdInCm));
}

void PhysicalDragThreshold::Start() {
    const float reported = engine::Screen::Dpi();
    // A screen that reports no dpi would otherwise end at the minimum whatever the distance.
    const float dpi = reported > 0 ? reported : ScreenDpiProvider::FallbackDpi;
    UpdateThreshold(dpi, dragThresholdInCm_);
    if (!manager_) return;
    // The dpi is fixed at start, but the component's own distance is read on each value, so a
    // later change to it counts from the next one.
    engine::AddTo(manager_->ThresholdInCm().Subscribe([this, dpi](const std::optional<float>& cm) {
                      UpdateThreshold(dpi, cm.value_or(dragThresholdInCm_));
                  }),
                  *this);
}

}  // namespace korvan::app
