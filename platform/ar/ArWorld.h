#pragma once
// The scripted world the simulated session tracks. Times are seconds of session time: unscaled
// engine time since the session began initialising (a session component was enabled while the
// state was Ready). Poses are in session space, the space of the session origin's trackables.

#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/ar/ArSession.h"
#include "platform/engine/Math.h"

namespace korvan::ar {

inline constexpr double kForever = std::numeric_limits<double>::infinity();

enum class PlaneAlignment { HorizontalUp = 0, HorizontalDown = 1, Vertical = 2, NotAxisAligned = 3 };
enum class TrackingState { None = 0, Limited = 1, Tracking = 2 };

struct Pose {
    Vector3 position{0.0f};
    Quaternion rotation = QuaternionIdentity;
};

// A plane that is found at `detectedAt` and lost at `lostAt`. Its local x and z axes span the
// plane (y is its normal); `size` is its full width along x and depth along z, and its polygon is
// that rectangle unless `polygon` (local x, z points, counter-clockwise) is given.
struct ScriptedPlane {
    std::string id;
    PlaneAlignment alignment = PlaneAlignment::HorizontalUp;
    Pose pose;
    Vector2 size{1.0f, 1.0f};
    std::vector<Vector2> polygon;
    double detectedAt = 0.0;
    double lostAt = kForever;
};

// A printed image lying at `pose` (its local y is the image's normal), in view of the camera from
// `visibleFrom` until `visibleUntil`. Only images of the tracked-image manager's library are found.
struct ScriptedImage {
    std::string name;
    Pose pose;
    float width = 0.2f;  // metres
    double visibleFrom = 0.0;
    double visibleUntil = kForever;
};

// A span of session time in which tracking is poor for `reason`.
struct ScriptedReason {
    double from = 0.0;
    double until = kForever;
    NotTrackingReason reason = NotTrackingReason::None;
};

// The light from `from` on, until the next sample.
struct ScriptedLight {
    double from = 0.0;
    float brightness = 1.0f;            // average, 0..1
    float colorTemperature = 6500.0f;   // kelvin
    Color colorCorrection{1, 1, 1, 1};  // multiplier per channel
};

struct ArWorld {
    std::vector<ScriptedPlane> planes;
    std::vector<ScriptedImage> images;
    // The camera's pose at a session time; none: the camera stays at the session origin.
    std::function<Pose(double)> cameraPose;
    std::vector<ScriptedReason> reasons;
    // Sorted by `from`; empty: frames carry no light estimate.
    std::vector<ScriptedLight> light;

    // A 4 x 4 m floor 1.4 m below the starting camera, found 0.5 s after tracking began (with the
    // default tracking delay: 1 s of session time); no images, no light estimate.
    static ArWorld DesktopDefault();

    std::optional<NotTrackingReason> ReasonAt(double sessionTime) const;
    std::optional<ScriptedLight> LightAt(double sessionTime) const;
};

}  // namespace korvan::ar
