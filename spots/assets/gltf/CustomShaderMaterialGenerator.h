#pragma once
// Materials drawn with a shader named by the material's KORVAN_custom_shader extension.

#include <functional>
#include <memory>
#include <string>

#include "platform/render/Shader.h"
#include "spots/assets/gltf/GltfImport.h"

namespace korvan {

// Returns the shader of that name, or none.
using FindShaderDelegate = std::function<std::shared_ptr<const render::Shader>(const std::string& name)>;

// Registers "KORVAN_custom_shader" with CustomExtensionsRegistry for its lifetime. Materials
// without the extension, and those whose shader neither `findShader` nor the shader registry
// knows, come from the standard generator. Main-thread only.
class CustomShaderMaterialGenerator final : public IGltfMaterialGenerator {
public:
    // The log code of the warning for a shader that was not found.
    static constexpr std::string_view kMissingShaderCode = "MissingShader";

    CustomShaderMaterialGenerator(FindShaderDelegate findShader, std::shared_ptr<IGltfMaterialGenerator> standard);
    ~CustomShaderMaterialGenerator() override;
    CustomShaderMaterialGenerator(const CustomShaderMaterialGenerator&) = delete;
    CustomShaderMaterialGenerator& operator=(const CustomShaderMaterialGenerator&) = delete;

    // Properties are set in order. One that cannot be set (an Int, which has no value member, or
    // a texture index the import does not have) is left out with a warning; the rest still apply.
    std::shared_ptr<render::Material> GenerateMaterial(const tinygltf::Material& material, const GltfImport& import,
                                                       bool pointsSupport) override;
    std::shared_ptr<render::Material> GenerateDefaultMaterial(bool pointsSupport) override;

private:
    FindShaderDelegate findShader_;
    std::shared_ptr<IGltfMaterialGenerator> standard_;
};

}  // namespace korvan
