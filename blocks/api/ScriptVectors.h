#pragma once
// Vectors and rotations as scripts hand them over: objects with x, y, z (and w), or arrays of
// three (four) numbers.

#include <optional>

#include "blocks/ScriptValue.h"
#include "platform/engine/Math.h"

namespace korvan::blocks {

// None unless every component is a finite number.
std::optional<Vector3> ReadVector3(const ScriptValue& value);
std::optional<Quaternion> ReadQuaternion(const ScriptValue& value);

ScriptValue ToScript(const Vector3& value);
ScriptValue ToScript(const Quaternion& value);

}  // namespace korvan::blocks
