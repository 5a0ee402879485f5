#pragma once
// Reading the arguments of host functions as the script objects of spots take them.

#include <cmath>
#include <string>

#include "blocks/Interpreter.h"
#include "blocks/ScriptValue.h"
#include "blocks/api/ScriptVectors.h"

namespace korvan::blocks {

// As a script's condition reads it: false, 0, null and the empty text are false.
inline bool IsTruthy(const ScriptValue& value) {
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_number()) return value.get<double>() != 0.0;
    return !value.is_null() && !(value.is_string() && value.get_ref<const std::string&>().empty());
}

inline bool BoolArgument(const HostCall& call, int index) { return IsTruthy(call.Value(index)); }

// A finite number; anything else is the script error "`what` takes a number.".
inline double NumberArgument(const HostCall& call, int index, const char* what) {
    const double value = call.Number(index);
    if (!std::isfinite(value)) throw ScriptThrow(std::string(what) + " takes a number.");
    return value;
}

// As NumberArgument, in single precision.
inline float FloatArgument(const HostCall& call, int index, const char* what) {
    return static_cast<float>(NumberArgument(call, index, what));
}

// A vector (see ReadVector3); anything else is the script error "`what` takes a vector (x, y, z).".
inline Vector3 VectorArgument(const HostCall& call, int index, const char* what) {
    const auto value = ReadVector3(call.Value(index));
    if (!value) throw ScriptThrow(std::string(what) + " takes a vector (x, y, z).");
    return *value;
}

}  // namespace korvan::blocks
