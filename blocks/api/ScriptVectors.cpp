/*
 * Converts between script values and the engine's vectors, rotations and colours. On the way in,
 * each Read function names its components and lets Components gather and check them, so one bad
 * component yields nothing rather than a partly filled result. On the way out, each ToScript
 * overload hands named floats to Value, which shortens every number before the script object is
 * built.
 */
#include "blocks/api/ScriptVectors.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "blocks/Interpreter.h"

namespace korvan::blocks {
namespace {

// An object may carry more names than asked for, so {x, y, z, w} also reads as a Vector3, while an
// array must have exactly N entries.
template <size_t N>
std::optional<std::array<float, N>> Components(const ScriptValue& value, const char* const (&names)[N]) {
    std::array<float, N> result{};
    for (size_t i = 0; i < N; ++i) {
        const ScriptValue* item = nullptr;
        if (value.is_object()) {
            auto it = value.find(names[i]);
            if (it != value.end()) item = &*it;
        } else if (value.is_array() && value.size() == N) {
            item = &value[i];
        }
        if (!item || !item->is_number()) return std::nullopt;
        result[i] = item->get<float>();
        // Checked after the narrowing to float: 1e39 is finite as a double but infinite here.
        if (!std::isfinite(result[i])) return std::nullopt;
    }
    return result;
}

// The float as the double its shortest text stands for, so that 0.1f reads as 0.1 in scripts.
double Shortest(float value) {
    if (!std::isfinite(value)) return 0.0;
    char text[32];
    // Widening 0.1f directly would give 0.10000000149011612. One byte of the buffer stays free for
    // the terminator that strtod needs.
    const auto result = std::to_chars(text, text + sizeof(text) - 1, value);
    *result.ptr = '\0';
    return std::strtod(text, nullptr);
}

}  // namespace

std::optional<Vector3> ReadVector3(const ScriptValue& value) {
    static const char* const names[] = {"x", "y", "z"};
    auto c = Components(value, names);
    if (!c) return std::nullopt;
    return Vector3((*c)[0], (*c)[1], (*c)[2]);
}

std::optional<Quaternion> ReadQuaternion(const ScriptValue& value) {
    static const char* const names[] = {"x", "y", "z", "w"};
    auto c = Components(value, names);
    if (!c) return std::nullopt;
    // The constructor takes w first, though scripts list it last.
    Quaternion q((*c)[3], (*c)[0], (*c)[1], (*c)[2]);
    const float length = glm::length(q);
    // Four zeros cannot be scaled to length 1. Other lengths can: (0, 0, 0, 2) becomes (0, 0, 0,
    // 1).
    if (!(length > 0.0f)) return std::nullopt;
    return q / length;
}

std::optional<Vector4> ReadVector4(const ScriptValue& value) {
    static const char* const names[] = {"x", "y", "z", "w"};
    auto c = Components(value, names);
    if (!c) return std::nullopt;
    return Vector4((*c)[0], (*c)[1], (*c)[2], (*c)[3]);
}

std::optional<Color> ReadColor(const ScriptValue& value) {
    static const char* const names[] = {"r", "g", "b", "a"};
    if (auto c = Components(value, names)) return Color((*c)[0], (*c)[1], (*c)[2], (*c)[3]);
    static const char* const opaque[] = {"r", "g", "b"};
    // Only an object without an "a" becomes opaque. An "a" that is not a number is refused, and so
    // is an array of three.
    if (value.is_object() && !value.contains("a"))
        if (auto c = Components(value, opaque)) return Color((*c)[0], (*c)[1], (*c)[2], 1.0f);
    return std::nullopt;
}

namespace {
// `new type(components...)`, or the plain object of the components where the type is missing.
ScriptValue Value(std::string_view type, std::initializer_list<std::pair<const char*, float>> components) {
    ScriptValue arguments = ScriptValue::array();
    ScriptValue plain = ScriptValue::object();
    for (const auto& [name, component] : components) {
        arguments.push_back(Shortest(component));
        plain[name] = Shortest(component);
    }
    return NewTypeValue(type, std::move(arguments), std::move(plain));
}
}  // namespace

ScriptValue ToScript(const Vector3& v) { return Value("Vector3", {{"x", v.x}, {"y", v.y}, {"z", v.z}}); }

ScriptValue ToScript(const Quaternion& q) {
    return Value("Quaternion", {{"x", q.x}, {"y", q.y}, {"z", q.z}, {"w", q.w}});
}

ScriptValue ToScript(const Vector4& v) { return Value("Vector4", {{"x", v.x}, {"y", v.y}, {"z", v.z}, {"w", v.w}}); }

ScriptValue ToScript(const Color& c) { return Value("Color", {{"r", c.r}, {"g", c.g}, {"b", c.b}, {"a", c.a}}); }

}  // namespace korvan::blocks
