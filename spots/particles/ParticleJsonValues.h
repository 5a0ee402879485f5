#pragma once
// The particle readers' value conversions on parsed JSON; only the particle sources include this.

#include <optional>

#include <nlohmann/json.hpp>

#include "spots/particles/ParticleJsonConverters.h"

namespace korvan::particles {

using Json = nlohmann::ordered_json;

Color ReadColor(const Json& value);
// `what` names the value in the error.
template <int N>
std::optional<glm::vec<N, float>> ReadVector(const Json& value, const std::string& what);
std::optional<Quaternion> ReadRotation(const Json& value, const std::string& what);

bool ReadBool(const Json& value, const std::string& what);
float ReadFloat(const Json& value, const std::string& what);
// A number with no fraction within int's range.
int ReadInt(const Json& value, const std::string& what);
std::uint32_t ReadUnsigned(const Json& value, const std::string& what);
// ReadInt, then checked to lie in low..high.
int ReadCode(const Json& value, int low, int high, const std::string& what);

}  // namespace korvan::particles
