#pragma once
// Growing bounds by a rotated box given by its position, size and pivot. Pure, any thread.

#include "platform/engine/Math.h"

namespace korvan {

struct BoundsExtensions {
    // Where `position` sits on the box's height: its centre, its bottom or its top.
    enum class Pivot { Center = 0, Bottom = 1, Top = 2 };

    // Grows `bounds` to include the ends of the box's rotated axes: position ± right x width / 2
    // when width > 0; along up, position ± up x height / 2 (Center), position + up x height
    // (Bottom) or position - up x height (Top) when height > 0; position ± forward x depth / 2 when
    // depth > 0. The position itself is not added, so a zero-size box changes nothing.
    // `eulerDegrees` is turned into a rotation the engine's way. A pivot outside the enum fails
    // with std::logic_error whose message is the pivot's name and number as "{0} ({1})", before
    // `bounds` is touched.
    static void Encapsulate(Bounds& bounds, Vector3 position, Quaternion rotation, float width, float height,
                            Pivot pivot = Pivot::Center);
    static void Encapsulate(Bounds& bounds, Vector3 position, Quaternion rotation, float width, float height,
                            float depth, Pivot pivot = Pivot::Center);
    static void Encapsulate(Bounds& bounds, Vector3 position, Vector3 eulerDegrees, float width, float height,
                            Pivot pivot = Pivot::Center);
    static void Encapsulate(Bounds& bounds, Vector3 position, Vector3 eulerDegrees, float width, float height,
                            float depth, Pivot pivot = Pivot::Center);
};

}  // namespace korvan
