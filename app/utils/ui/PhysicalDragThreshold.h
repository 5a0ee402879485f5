#pragma once
// The event system's drag threshold from a physical distance and the screen's dpi, with
// temporary overrides registered in a shared manager (the largest wins).

#include <memory>
#include <optional>

#include "platform/engine/Component.h"
#include "platform/rx/ReactiveDictionary.h"
#include "platform/rx/ReactiveProperty.h"

namespace korvan::app {

// Overrides of the drag distance in centimetres, one per owner token. Lives as long as the app
// container that binds it; main-thread only.
class PhysicalDragThresholdManager {
public:
    PhysicalDragThresholdManager();

    // Registers `cm` under a fresh token; disposing the result removes exactly that entry (a
    // second dispose does nothing).
    [[nodiscard]] DisposablePtr OverrideThresholdInCm(float cm);
    // Empty without overrides, else the largest one, never below 0.
    rx::ReadOnlyReactiveProperty<std::optional<float>> ThresholdInCm() const { return state_->threshold; }

private:
    // Shared with the overrides' disposables, which may outlive the manager.
    struct State {
        rx::ReactiveDictionary<const void*, float> thresholds;
        rx::ReactiveProperty<std::optional<float>> threshold{std::nullopt};
        DisposablePtr counting;
    };
    std::shared_ptr<State> state_;
};

// On the event system's object: sets its pixel drag threshold once its object starts, then on
// every value of the manager's override (back to its own distance when none).
class PhysicalDragThreshold : public engine::Component {
public:
    explicit PhysicalDragThreshold(std::shared_ptr<PhysicalDragThresholdManager> manager = nullptr,
                                   float dragThresholdInCm = 0.2f);

    float DragThresholdInCm() const { return dragThresholdInCm_; }
    void SetDragThresholdInCm(float cm) { dragThresholdInCm_ = cm; }

    // Pixels = round(dpi / 2.54 x cm), halves to even, at least 10; written to the event system
    // on the same object.
    void UpdateThreshold(float dpi, float thresholdInCm);
    static int PixelsFor(float dpi, float thresholdInCm);

protected:
    void Start() override;

private:
    std::shared_ptr<PhysicalDragThresholdManager> manager_;
    float dragThresholdInCm_;
};

// The twin name: the same component and manager.
class EventSystemPhysicalDragThreshold final : public PhysicalDragThreshold {
public:
    using Manager = PhysicalDragThresholdManager;
    using PhysicalDragThreshold::PhysicalDragThreshold;
    void _UpdateThreshold(float dpi, float thresholdInCm) { UpdateThreshold(dpi, thresholdInCm); }
};

}  // namespace korvan::app
