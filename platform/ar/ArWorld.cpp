/*
 * Builds the default desktop world and answers which tracking problem or light sample applies at a
 * given session time.
 */
#include "platform/ar/ArWorld.h"

namespace korvan::ar {

ArWorld ArWorld::DesktopDefault() {
    ArWorld world;
    ScriptedPlane floor;
    floor.id = "floor";
    floor.alignment = PlaneAlignment::HorizontalUp;
    floor.pose.position = {0.0f, -1.4f, 0.0f};
    floor.size = {4.0f, 4.0f};
    floor.detectedAt = ArSimulatorSettings{}.trackingDelaySeconds + 0.5;
    world.planes.push_back(floor);
    return world;
}

std::optional<NotTrackingReason> ArWorld::ReasonAt(double sessionTime) const {
    // Where spans overlap, the first in the list wins.
    for (const auto& span : reasons)
        if (sessionTime >= span.from && sessionTime < span.until) return span.reason;
    return std::nullopt;
}

std::optional<ScriptedLight> ArWorld::LightAt(double sessionTime) const {
    std::optional<ScriptedLight> current;
    // Keeps the last sample that has begun, which is why the list must be sorted; before the first
    // one the result is empty.
    for (const auto& sample : light)
        if (sample.from <= sessionTime) current = sample;
    return current;
}

}  // namespace korvan::ar
