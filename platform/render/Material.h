#pragma once
// Material: a shader and the values of its properties.

#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "platform/render/MaterialProperties.h"
#include "platform/render/Shader.h"

namespace korvan::render {

// Shared between renderers (std::shared_ptr); copying makes an independent material. Main-thread
// only. Properties not set read as the shader's defaults.
class Material final : public PropertyMap {
public:
    // A null shader fails with std::invalid_argument.
    explicit Material(std::shared_ptr<const Shader> shader);
    Material(const Material& other) = default;
    Material& operator=(const Material& other) = default;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::shared_ptr<const Shader>& GetShader() const { return shader_; }
    // Keeps the values already set; the new shader's defaults apply to the rest.
    void SetShader(std::shared_ptr<const Shader> shader);

    // Whether the shader declares the property or a value was set for it here.
    bool HasProperty(int id) const;
    bool HasProperty(std::string_view name) const { return HasProperty(PropertyToID(name)); }

    // "_Color", "_MainTex" and its scale / offset ("_MainTex_ST": scale in x, y, offset in z, w).
    Color GetMainColor() const;
    void SetMainColor(const Color& color);
    std::shared_ptr<Texture> GetMainTexture() const;
    void SetMainTexture(std::shared_ptr<Texture> texture);
    Vector2 GetMainTextureScale() const;
    void SetMainTextureScale(const Vector2& scale);
    Vector2 GetMainTextureOffset() const;
    void SetMainTextureOffset(const Vector2& offset);

    // Keywords of this material; Shader::EnableKeyword switches them for all.
    void EnableKeyword(std::string_view keyword) { keywords_.emplace(keyword); }
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;
    const std::set<std::string, std::less<>>& Keywords() const { return keywords_; }

    // The shader's queue unless set here; -1 returns to the shader's.
    int GetRenderQueue() const { return renderQueue_ >= 0 ? renderQueue_ : shader_->RenderQueue(); }
    void SetRenderQueue(int queue) { renderQueue_ = queue < 0 ? -1 : queue; }

protected:
    const PropertyValue* Default(int id) const override { return shader_->FindProperty(id); }

private:
    std::string name_;
    std::shared_ptr<const Shader> shader_;
    std::set<std::string, std::less<>> keywords_;
    int renderQueue_ = -1;
};

// Ids of the properties everything shares.
namespace ShaderProperties {
int Color();
int MainTex();
int MainTexST();
int Cutoff();
int Cull();
int HitTestColor();
int AlphaCutOffSetByHitTestColorizer();
}  // namespace ShaderProperties

}  // namespace korvan::render
