/*
 * Grows a bounding box by the ends of a rotated box's axes. The overloads without depth pass 0 for
 * it and those with Euler angles convert them first, so the work ends up in the one overload that
 * takes a quaternion and a depth.
 */
#include "core/extensions/BoundsExtensions.h"

#include <stdexcept>

#include <fmt/format.h>

namespace korvan {
namespace {

// A new Pivot value needs a case here and in the switch of Encapsulate: without the first it
// throws, without the second the height is silently ignored.
void CheckPivot(BoundsExtensions::Pivot pivot) {
    switch (pivot) {
        case BoundsExtensions::Pivot::Center:
        case BoundsExtensions::Pivot::Bottom:
        case BoundsExtensions::Pivot::Top:
            return;
    }
    // A value outside the enum has no name of its own: its number stands for it.
    const int number = static_cast<int>(pivot);
    throw std::logic_error(fmt::format("{0} ({1})", number, number));
}

}  // namespace

void BoundsExtensions::Encapsulate(Bounds& bounds, Vector3 position, Quaternion rotation, float width, float height,
                                   Pivot pivot) {
    Encapsulate(bounds, position, rotation, width, height, 0.0f, pivot);
}

void BoundsExtensions::Encapsulate(Bounds& bounds, Vector3 position, Quaternion rotation, float width, float height,
                                   float depth, Pivot pivot) {
    // Checked up front and not in the height branch, so a bad pivot throws even when height is 0.
    CheckPivot(pivot);
    const Vector3 right = rotation * Vector3Right;
    const Vector3 up = rotation * Vector3Up;
    const Vector3 forward = rotation * Vector3Forward;
    // The two ends lie evenly around the position, so adding them also brings the position inside
    // the bounds.
    if (width > 0) {
        bounds.Encapsulate(position + right * (width / 2));
        bounds.Encapsulate(position - right * (width / 2));
    }
    if (height > 0) {
        switch (pivot) {
            case Pivot::Center:
                bounds.Encapsulate(position + up * (height / 2));
                bounds.Encapsulate(position - up * (height / 2));
                break;
            // One end is enough for Bottom and Top. Unrotated at y = 1 with height 3, Bottom adds
            // y = 4 and Top adds y = -2.
            case Pivot::Bottom:
                bounds.Encapsulate(position + up * height);
                break;
            case Pivot::Top:
                bounds.Encapsulate(position - up * height);
                break;
        }
    }
    if (depth > 0) {
        bounds.Encapsulate(position + forward * (depth / 2));
        bounds.Encapsulate(position - forward * (depth / 2));
    }
}

void BoundsExtensions::Encapsulate(Bounds& bounds, Vector3 position, Vector3 eulerDegrees, float width, float height,
                                   Pivot pivot) {
    Encapsulate(bounds, position, EulerToQuaternion(eulerDegrees), width, height, 0.0f, pivot);
}

void BoundsExtensions::Encapsulate(Bounds& bounds, Vector3 position, Vector3 eulerDegrees, float width, float height,
                                   float depth, Pivot pivot) {
    Encapsulate(bounds, position, EulerToQuaternion(eulerDegrees), width, height, depth, pivot);
}

}  // namespace korvan
