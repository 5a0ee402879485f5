#pragma once
// Shaders: named descriptions in our own registry. A shader lists its properties with defaults and
// one or more sub-shaders; a sub-shader has tags and a program that turns the properties of one
// draw into the fixed state the rasteriser draws with.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/MaterialProperties.h"

namespace korvan::render {

class Material;
class Texture;

enum class CullMode { Off = 0, Front = 1, Back = 2 };
enum class BlendMode { Opaque, Alpha };

// Render queues: up to Geometry-ish values draw opaque, front to back; above kTransparentQueue
// draw blended, back to front.
namespace RenderQueue {
inline constexpr int Geometry = 2000;
inline constexpr int AlphaTest = 2450;
inline constexpr int Transparent = 3000;
inline constexpr int kLastOpaque = 2500;
}  // namespace RenderQueue

// Everything the rasteriser needs for one draw. Fragment colour = color x texture sample (when
// `textureTintsColor`) x vertex colour (when `useVertexColor`).
struct PassState {
    Color color = Color::White();
    const Texture* texture = nullptr;                 // none samples white
    Vector4 textureScaleOffset{1.0f, 1.0f, 0.0f, 0.0f};  // uv' = uv * xy + zw
    bool textureTintsColor = true;                    // false: the texture only feeds the alpha clip
    bool useVertexColor = false;
    std::optional<float> alphaClip;                   // discard fragments whose alpha is below it
    bool alphaFromDepth = false;                      // write view depth / far clip into alpha
    BlendMode blend = BlendMode::Opaque;
    CullMode cull = CullMode::Back;
    bool depthWrite = true;
};

// The property values one draw sees: the slot's property block over the renderer's block over
// the material (with its shader's defaults).
class DrawProperties {
public:
    DrawProperties(const Material* material, const MaterialPropertyBlock* rendererBlock,
                   const MaterialPropertyBlock* slotBlock)
        : material_(material), rendererBlock_(rendererBlock), slotBlock_(slotBlock) {}

    const PropertyValue* Find(int id) const;
    Color GetColor(int id, const Color& fallback) const;
    float GetFloat(int id, float fallback) const;
    int GetInt(int id, int fallback) const;
    Vector4 GetVector(int id, const Vector4& fallback) const;
    const Texture* GetTexture(int id) const;  // none for a destroyed texture
    const Material* GetMaterial() const { return material_; }

private:
    const Material* material_;
    const MaterialPropertyBlock* rendererBlock_;
    const MaterialPropertyBlock* slotBlock_;
};

// Returns the state to draw with, or none to draw nothing.
using PassProgram = std::function<std::optional<PassState>(const DrawProperties&)>;

struct ShaderProperty {
    std::string name;
    PropertyType type = PropertyType::Float;
    Vector4 defaultValue{0.0f};  // a number in x; a colour as r, g, b, a
};

struct SubShader {
    std::map<std::string, std::string, std::less<>> tags;  // e.g. "RenderType" = "Opaque"
    PassProgram program;
};

struct ShaderDescription {
    std::string name;                        // what Shader::Find takes
    std::vector<ShaderProperty> properties;  // what materials of it have, with defaults
    std::vector<SubShader> subShaders;       // the first one draws normally; at least one
    int renderQueue = RenderQueue::Geometry;
};

// A registered shader. Shared and immutable; main-thread only.
class Shader {
public:
    explicit Shader(ShaderDescription description);

    // Adds a shader to the registry, replacing one of the same name (materials made from the old
    // one keep it). A description without a name or sub-shader fails with std::invalid_argument.
    static std::shared_ptr<const Shader> Register(ShaderDescription description);
    // The registered shader of that name, or none. The built-in ones are always there.
    static std::shared_ptr<const Shader> Find(std::string_view name);

    // Keywords switched for every material.
    static void EnableKeyword(std::string_view keyword);
    static void DisableKeyword(std::string_view keyword);
    static bool IsKeywordEnabled(std::string_view keyword);

    const std::string& Name() const { return description_.name; }
    int RenderQueue() const { return description_.renderQueue; }
    const std::vector<ShaderProperty>& Properties() const { return description_.properties; }
    bool HasProperty(int id) const { return FindProperty(id) != nullptr; }
    // The property's default value, or none when the shader has no such property.
    const PropertyValue* FindProperty(int id) const;
    // The tag of the first sub-shader; empty when it has none.
    std::string_view Tag(std::string_view key) const;
    const SubShader& MainSubShader() const { return description_.subShaders.front(); }
    // The first sub-shader whose `key` tag has `value` (a missing tag counts as empty).
    const SubShader* FindSubShader(std::string_view key, std::string_view value) const;

private:
    ShaderDescription description_;
    std::vector<std::pair<int, PropertyValue>> defaults_;
};

// Names of the built-in shaders and the properties they share.
namespace BuiltinShaders {
inline constexpr std::string_view UnlitColor = "Unlit/Color";            // _Color
inline constexpr std::string_view UnlitTexture = "Unlit/Texture";        // _Color x _MainTex
inline constexpr std::string_view UnlitCutout = "Unlit/Transparent Cutout";  // also _Cutoff
inline constexpr std::string_view UnlitTransparent = "Unlit/Transparent";    // blended
inline constexpr std::string_view UIDefault = "UI/Default";              // blended, vertex colour, no culling
// The replacement shader of render-based hit testing (use with the tag "RenderType"): each
// surface in its "_HitTestColor", alpha = view depth / far clip; where the int
// "_AlphaCutOffSetByHitTestColorizer" is 1, fragments whose main-texture alpha is below "_Cutoff"
// are dropped.
inline constexpr std::string_view HitTestColor = "Hidden/Korvan/HitTestColor";
}  // namespace BuiltinShaders

}  // namespace korvan::render
