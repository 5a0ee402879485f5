#pragma once
// Vectors, rotations and colours as scripts hand them over: objects with x, y, z (and w; colours r,
// g, b and a), or arrays of three (four) numbers. Handed back, they are the Core module's Vector3,
// Vector4, Quaternion and Color values.

#include <optional>

#include "blocks/ScriptValue.h"
#include "platform/engine/Math.h"

namespace korvan::blocks {

// None unless every component is a finite number.
std::optional<Vector3> ReadVector3(const ScriptValue& value);
std::optional<Quaternion> ReadQuaternion(const ScriptValue& value);
std::optional<Vector4> ReadVector4(const ScriptValue& value);
// The alpha may be left out (1).
std::optional<Color> ReadColor(const ScriptValue& value);

ScriptValue ToScript(const Vector3& value);
ScriptValue ToScript(const Quaternion& value);
ScriptValue ToScript(const Vector4& value);
ScriptValue ToScript(const Color& value);

}  // namespace korvan::blocks
