/*
 * Holds the shader registry with its built-in entries, and resolves the property values of one
 * draw. A ShaderDescription becomes an immutable Shader, whose sub-shader programs take a
 * DrawProperties and return the PassState to draw with. DrawProperties asks the slot's block, then
 * the renderer's block, then the material, and the program's own fallback comes last. The registry
 * fills itself on first use; global keywords are a separate set that the built-in programs do not
 * read.
 */
#include "platform/render/Shader.h"

#include <cmath>
#include <set>
#include <stdexcept>

#include "platform/render/Material.h"
#include "platform/render/Texture.h"

namespace korvan::render {
namespace {

using Registry = std::map<std::string, std::shared_ptr<const Shader>, std::less<>>;

std::optional<PassState> UnlitPass(const DrawProperties& p, bool cutout, bool blended, bool vertexColor,
                                   CullMode cull) {
    PassState state;
    state.color = p.GetColor(ShaderProperties::Color(), Color::White());
    state.texture = p.GetTexture(ShaderProperties::MainTex());
    state.textureScaleOffset = p.GetVector(ShaderProperties::MainTexST(), {1, 1, 0, 0});
    state.useVertexColor = vertexColor;
    // Without `cutout` the clip stays unset, so a "_Cutoff" set on a material or block has no
    // effect on the other unlit shaders.
    if (cutout) state.alphaClip = p.GetFloat(ShaderProperties::Cutoff(), 0.5f);
    state.blend = blended ? BlendMode::Alpha : BlendMode::Opaque;
    // Blended surfaces leave the depth buffer alone, so they do not hide what is drawn after them.
    state.depthWrite = !blended;
    // A material or block can override the shader's culling with 0, 1 or 2, the values of
    // CullMode.
    state.cull = static_cast<CullMode>(p.GetInt(ShaderProperties::Cull(), static_cast<int>(cull)));
    return state;
}

std::optional<PassState> HitTestPass(const DrawProperties& p) {
    PassState state;
    const Color id = p.GetColor(ShaderProperties::HitTestColor(), Color::Black());
    state.color = {id.r, id.g, id.b, 1.0f};
    // The colour identifies the surface, so it must reach the buffer unchanged: the texture does
    // not tint it, and the defaults of opaque blending and no vertex colour are kept for the same
    // reason.
    state.textureTintsColor = false;
    // Unless the switch is 1 there is neither texture nor clip, and the whole surface counts,
    // holes in its texture included.
    if (p.GetInt(ShaderProperties::AlphaCutOffSetByHitTestColorizer(), 0) == 1) {
        state.texture = p.GetTexture(ShaderProperties::MainTex());
        state.textureScaleOffset = p.GetVector(ShaderProperties::MainTexST(), {1, 1, 0, 0});
        // The colorizer passes -1 when clipping is off: every alpha passes.
        state.alphaClip = p.GetFloat(ShaderProperties::Cutoff(), -1.0f);
    }
    // Replaces the alpha of 1 set above with the depth.
    state.alphaFromDepth = true;
    state.cull = static_cast<CullMode>(p.GetInt(ShaderProperties::Cull(), static_cast<int>(CullMode::Back)));
    return state;
}

ShaderProperty ColorProperty(std::string name, const Color& c) {
    return {std::move(name), PropertyType::Color, {c.r, c.g, c.b, c.a}};
}
ShaderProperty NumberProperty(std::string name, PropertyType type, float value) {
    return {std::move(name), type, {value, 0, 0, 0}};
}

ShaderDescription Unlit(std::string_view name, std::string_view renderType, int queue, bool textured, bool cutout,
                        bool blended, bool vertexColor, CullMode cull) {
    ShaderDescription d;
    d.name = name;
    d.renderQueue = queue;
    d.properties.push_back(ColorProperty("_Color", Color::White()));
    if (textured) {
        d.properties.push_back({"_MainTex", PropertyType::Texture, {}});
        d.properties.push_back({"_MainTex_ST", PropertyType::Vector, {1, 1, 0, 0}});
    }
    if (cutout) d.properties.push_back(NumberProperty("_Cutoff", PropertyType::Float, 0.5f));
    // Stored as a float in x like other numbers; GetInt rounds it back.
    d.properties.push_back(NumberProperty("_Cull", PropertyType::Int, static_cast<float>(cull)));
    // The program outlives this call, so it captures the flags by value, and the tag gets its own
    // string.
    d.subShaders.push_back({{{"RenderType", std::string(renderType)}},
                            [=](const DrawProperties& p) { return UnlitPass(p, cutout, blended, vertexColor, cull); }});
    return d;
}

ShaderDescription HitTest() {
    ShaderDescription d;
    d.name = BuiltinShaders::HitTestColor;
    d.properties = {ColorProperty("_HitTestColor", Color::Black()),
                    NumberProperty("_Cutoff", PropertyType::Float, -1.0f),
                    NumberProperty("_AlphaCutOffSetByHitTestColorizer", PropertyType::Int, 0.0f),
                    {"_MainTex", PropertyType::Texture, {}},
                    {"_MainTex_ST", PropertyType::Vector, {1, 1, 0, 0}}};
    // The same program sits under three tag values, so a lookup by "RenderType" finds it for each
    // kind of surface the unlit shaders above declare.
    for (const char* type : {"Opaque", "TransparentCutout", "Transparent"})
        d.subShaders.push_back({{{"RenderType", type}}, HitTestPass});
    return d;
}

Registry& Shaders() {
    static Registry registry = [] {
        Registry r;
        // Inserts into the local map and not through Register(), which would call Shaders() again
        // while its static is still being initialised.
        auto add = [&](ShaderDescription d) {
            // Copied before the move: the arguments of emplace are evaluated in no set order, so
            // d.name could already be emptied there.
            auto name = d.name;
            r.emplace(std::move(name), std::make_shared<const Shader>(std::move(d)));
        };
        using namespace BuiltinShaders;
        add(Unlit(UnlitColor, "Opaque", RenderQueue::Geometry, false, false, false, false, CullMode::Back));
        add(Unlit(UnlitTexture, "Opaque", RenderQueue::Geometry, true, false, false, false, CullMode::Back));
        add(Unlit(UnlitCutout, "TransparentCutout", RenderQueue::AlphaTest, true, true, false, false, CullMode::Back));
        add(Unlit(UnlitTransparent, "Transparent", RenderQueue::Transparent, true, false, true, false, CullMode::Back));
        add(Unlit(UIDefault, "Transparent", RenderQueue::Transparent, true, false, true, true, CullMode::Off));
        add(HitTest());
        return r;
    }();
    return registry;
}

std::set<std::string, std::less<>>& GlobalKeywords() {
    static std::set<std::string, std::less<>> keywords;
    return keywords;
}

}  // namespace

// The first layer that sets the id wins: with "_Cutoff" 0.3 in the slot's block and 0.5 in the
// material, the draw sees 0.3. The pointer leads into that block or material, so use it before
// either changes.
const PropertyValue* DrawProperties::Find(int id) const {
    if (slotBlock_)
        if (const auto* v = slotBlock_->FindSet(id)) return v;
    if (rendererBlock_)
        if (const auto* v = rendererBlock_->FindSet(id)) return v;
    return material_ ? material_->Find(id) : nullptr;
}

Color DrawProperties::GetColor(int id, const Color& fallback) const {
    const auto* v = Find(id);
    return v ? Color(v->value.x, v->value.y, v->value.z, v->value.w) : fallback;
}

float DrawProperties::GetFloat(int id, float fallback) const {
    const auto* v = Find(id);
    return v ? v->value.x : fallback;
}

int DrawProperties::GetInt(int id, int fallback) const {
    const auto* v = Find(id);
    // Rounds to the nearest, so a stored 1.9999 reads as 2, where a plain cast would give 1.
    return v ? static_cast<int>(std::lround(v->value.x)) : fallback;
}

Vector4 DrawProperties::GetVector(int id, const Vector4& fallback) const {
    const auto* v = Find(id);
    return v ? v->value : fallback;
}

const Texture* DrawProperties::GetTexture(int id) const {
    const auto* v = Find(id);
    // A destroyed texture in a block ends the search: the result is none, not the material's
    // texture.
    if (!v || !v->texture || v->texture->IsDestroyed()) return nullptr;
    return v->texture.get();
}

// Rejects bad descriptions here, so MainSubShader() can take the front without a check and no draw
// calls an empty program. Names are turned into ids once, for lookups by id.
Shader::Shader(ShaderDescription description) : description_(std::move(description)) {
    if (description_.name.empty()) throw std::invalid_argument("a shader needs a name");
    if (description_.subShaders.empty())
        throw std::invalid_argument("the shader '" + description_.name + "' has no sub-shader");
    for (const auto& sub : description_.subShaders)
        if (!sub.program)
            throw std::invalid_argument("a sub-shader of '" + description_.name + "' has no program");
    for (const auto& property : description_.properties)
        defaults_.emplace_back(PropertyToID(property.name), PropertyValue{property.type, property.defaultValue, {}});
}

std::shared_ptr<const Shader> Shader::Register(ShaderDescription description) {
    // Built before the registry is touched, so a rejected description leaves the old entry in
    // place.
    auto shader = std::make_shared<const Shader>(std::move(description));
    Shaders().insert_or_assign(shader->Name(), shader);
    return shader;
}

std::shared_ptr<const Shader> Shader::Find(std::string_view name) {
    auto& registry = Shaders();
    auto found = registry.find(name);
    return found == registry.end() ? nullptr : found->second;
}

// Keywords are not counted: after enabling one twice, a single disable turns it off.
void Shader::EnableKeyword(std::string_view keyword) { GlobalKeywords().emplace(keyword); }

void Shader::DisableKeyword(std::string_view keyword) {
    auto& keywords = GlobalKeywords();
    if (auto found = keywords.find(keyword); found != keywords.end()) keywords.erase(found);
}

bool Shader::IsKeywordEnabled(std::string_view keyword) { return GlobalKeywords().contains(keyword); }

const PropertyValue* Shader::FindProperty(int id) const {
    for (const auto& [key, value] : defaults_)
        if (key == id) return &value;
    return nullptr;
}

// The view points into this shader's own strings, so it must not outlive the shader.
std::string_view Shader::Tag(std::string_view key) const {
    const auto& tags = MainSubShader().tags;
    auto found = tags.find(key);
    return found == tags.end() ? std::string_view() : std::string_view(found->second);
}

// Tags are compared whole and in order: on the hit-test shader, "RenderType" = "Transparent"
// passes over "Opaque" and "TransparentCutout" and returns the third sub-shader.
const SubShader* Shader::FindSubShader(std::string_view key, std::string_view value) const {
    for (const auto& sub : description_.subShaders) {
        auto found = sub.tags.find(key);
        const std::string_view tag = found == sub.tags.end() ? std::string_view() : std::string_view(found->second);
        if (tag == value) return &sub;
    }
    return nullptr;
}

}  // namespace korvan::render
