/*
 * Implements the parts of a material that need its shader or the shared property ids. The main
 * colour, texture, scale and offset are ordinary entries of the inherited property map, reached
 * through ids that are looked up once and then kept. Reads fall through to the shader's defaults,
 * which is why the shader may never be null.
 */
#include "platform/render/Material.h"

#include <stdexcept>

namespace korvan::render {

namespace ShaderProperties {
// The static registers the name on the first call and later calls skip the lookup. Ids follow the
// order of registration, so they hold only within one run.
int Color() {
    static const int id = PropertyToID("_Color");
    return id;
}
int MainTex() {
    static const int id = PropertyToID("_MainTex");
    return id;
}
int MainTexST() {
    static const int id = PropertyToID("_MainTex_ST");
    return id;
}
int Cutoff() {
    static const int id = PropertyToID("_Cutoff");
    return id;
}
int Cull() {
    static const int id = PropertyToID("_Cull");
    return id;
}
int HitTestColor() {
    static const int id = PropertyToID("_HitTestColor");
    return id;
}
int AlphaCutOffSetByHitTestColorizer() {
    static const int id = PropertyToID("_AlphaCutOffSetByHitTestColorizer");
    return id;
}
}  // namespace ShaderProperties

Material::Material(std::shared_ptr<const Shader> shader) : shader_(std::move(shader)) {
    // Tests the member because the parameter has already been moved from.
    if (!shader_) throw std::invalid_argument("a material needs a shader");
}

void Material::SetShader(std::shared_ptr<const Shader> shader) {
    // Checked before the move, so a failed call leaves the material with its old shader.
    if (!shader) throw std::invalid_argument("a material needs a shader");
    shader_ = std::move(shader);
}

bool Material::HasProperty(int id) const { return shader_->HasProperty(id) || FindSet(id); }

Color Material::GetMainColor() const { return GetColor(ShaderProperties::Color()); }
void Material::SetMainColor(const Color& color) { SetColor(ShaderProperties::Color(), color); }
std::shared_ptr<Texture> Material::GetMainTexture() const { return GetTexture(ShaderProperties::MainTex()); }
void Material::SetMainTexture(std::shared_ptr<Texture> texture) {
    SetTexture(ShaderProperties::MainTex(), std::move(texture));
}

Vector2 Material::GetMainTextureScale() const {
    // Find also sees the shader's default; a scale of 1 applies only when neither has a value.
    const auto* st = Find(ShaderProperties::MainTexST());
    return st ? Vector2(st->value.x, st->value.y) : Vector2(1.0f);
}

void Material::SetMainTextureScale(const Vector2& scale) {
    // Scale and offset share one vector, so the offset is read first and written back. With offset
    // (0.5, 0), a scale of (2, 2) stores (2, 2, 0.5, 0). This also fixes an offset that came from
    // the shader's default as the material's own value.
    const Vector2 offset = GetMainTextureOffset();
    SetVector(ShaderProperties::MainTexST(), {scale.x, scale.y, offset.x, offset.y});
}

Vector2 Material::GetMainTextureOffset() const {
    const auto* st = Find(ShaderProperties::MainTexST());
    return st ? Vector2(st->value.z, st->value.w) : Vector2(0.0f);
}

void Material::SetMainTextureOffset(const Vector2& offset) {
    const Vector2 scale = GetMainTextureScale();
    SetVector(ShaderProperties::MainTexST(), {scale.x, scale.y, offset.x, offset.y});
}

void Material::DisableKeyword(std::string_view keyword) {
    // Finding first lets the set compare the string_view without building a string; a keyword that
    // is not enabled is ignored.
    if (auto found = keywords_.find(keyword); found != keywords_.end()) keywords_.erase(found);
}

bool Material::IsKeywordEnabled(std::string_view keyword) const { return keywords_.contains(keyword); }

}  // namespace korvan::render
