#pragma once
// The value types of 3D work for scripts (Vector2, Vector3, Vector4, Quaternion, Color), the
// Application object and the constant objects LoopType and EaseType (Core), and the colour parser
// `Util.hexToColor` (Utility).
//
// The value types are script classes: their instances carry their components as own fields, so
// they reach host functions as {x, y, z} (Quaternion {x, y, z, w}, Color {r, g, b, a}), and a host
// function hands one back with HostCall::ReturnNew. Rotations are computed by the engine's math.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "blocks/api/BlocksAPIBaseModule.h"
#include "blocks/api/documentation/Documentation.h"

namespace korvan::blocks {

class CoreModule final : public BlocksAPIBaseModule {
public:
    static docs::BDModule GetDocumentation();
    using BlocksAPIBaseModule::BlocksAPIBaseModule;
    std::vector<Mapping> Register() override;
};

class UtilityModule final : public BlocksAPIBaseModule {
public:
    static docs::BDModule GetDocumentation();
    using BlocksAPIBaseModule::BlocksAPIBaseModule;
    std::vector<Mapping> Register() override;
};

// The script values of LoopType: none -2, initial -1, normal 0, pingPong 1, incremental 2.
bool IsDefinedLoopType(int32_t value);
// 1 linear, then the in, out and in-out forms of Sine, Quad, Cubic, Quart, Quint, Expo, Circ,
// Elastic, Back and Bounce: 2 ... 31.
bool IsDefinedEaseType(int32_t value);
// The names and values of the ease types, in order.
const std::vector<std::pair<std::string, int32_t>>& EaseTypes();

// A script text that defines the global constant object `name`: read-only members under their
// names and the names with the first letter in the other case, IsDefined(value) for values from
// `min` to `max`, and with `withNames` ToString(value) giving the member name (null for others).
std::string ConstantObjectScript(std::string_view name, const std::vector<std::pair<std::string, int32_t>>& constants,
                                 int32_t min, int32_t max, bool withNames = false);

}  // namespace korvan::blocks
