#pragma once
// The size rule the model spot records share. Internal to core/data.

#include "core/extensions/BoundsExtensions.h"
#include "platform/engine/Math.h"

namespace korvan::model_size {

// Edge of the cube that stands in for a model without size or height, in metres.
inline constexpr float DefaultEdge = 0.35f;

// `stored` unless it is zero; else a cube of the height (centimetres), or of the default edge,
// which is stored.
inline Vector3 SizeOrCube(Vector3& stored, float heightInCm) {
    if (stored != Vector3(0.0f)) return stored;
    const float edge = heightInCm > 0 ? heightInCm * 0.01f : DefaultEdge;
    stored = Vector3(edge);
    return stored;
}

// The base box of a spot grown by a model standing on its position.
inline Bounds ModelBox(Bounds bounds, const Vector3& position, const Vector3& eulerDegrees, const Vector3& size) {
    BoundsExtensions::Encapsulate(bounds, position, eulerDegrees, size.x, size.y, size.z,
                                  BoundsExtensions::Pivot::Bottom);
    return bounds;
}

}  // namespace korvan::model_size
