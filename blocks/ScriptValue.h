#pragma once
// The host form of script values: what crosses between an interpreter and the host, and between
// the interpreters of two code spots. Undefined and null both read as null; functions do not
// cross (they read as null); objects keep their field order.

#include <nlohmann/json.hpp>

namespace korvan::blocks {

using ScriptValue = nlohmann::ordered_json;

}  // namespace korvan::blocks
