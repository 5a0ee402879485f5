/*
 * Builds a render material from the shader and property list that ReadCustomShader finds on a glTF
 * material, and hands the work to the standard generator whenever no usable shader comes of it.
 * The shader is looked up first through the delegate, then in the shader registry; the listed
 * properties are then copied onto a new material, with textures resolved by index in the import.
 * The extension name stays registered from construction to destruction.
 */
#include "spots/assets/gltf/CustomShaderMaterialGenerator.h"

#include <stdexcept>

#include "platform/engine/Log.h"
#include "platform/render/Lightmaps.h"
#include "spots/assets/gltf/KorvanGltfExtensions.h"

namespace korvan {

namespace {

// Compares addresses, not contents, so a copy of an entry gives -1. The index only labels the
// material in warnings.
int IndexOf(const tinygltf::Material& material, const GltfImport& import) {
    const auto& materials = import.model.materials;
    for (std::size_t i = 0; i < materials.size(); ++i)
        if (&materials[i] == &material) return static_cast<int>(i);
    return -1;
}

// Fewer than three numbers, including none, give black; a missing alpha is 1, so {0.5, 0.25, 1}
// becomes (0.5, 0.25, 1, 1).
Color ReadColor(const std::vector<float>& numbers) {
    if (numbers.size() < 3) return Color::Black();
    return {numbers[0], numbers[1], numbers[2], numbers.size() >= 4 ? numbers[3] : 1.0f};
}

// `property.texture` must be set, as it is read unchecked. A missing index arrives here as -1 and
// fails the range test.
void SetTexture(render::Material& material, const CustomShaderProperty& property, const GltfImport& import,
                const std::string& shaderName) {
    const auto& info = *property.texture;
    if (info.index < 0 || info.index >= static_cast<int>(import.textures.size())) {
        Log::Warning("custom shader '{}': texture property '{}' names texture {}, which the file does not have",
                     shaderName, property.name, info.index);
        return;
    }
    material.SetTexture(property.name, import.textures[info.index]);
    const bool hasScale = info.scale && info.scale->size() >= 2;
    const bool hasOffset = info.offset && info.offset->size() >= 2;
    if (!hasScale && !hasOffset) return;
    // "<name>_ST" holds the scale in x, y and the offset in z, w; glTF's v runs downwards.
    const int id = render::PropertyToID(property.name + "_ST");
    // Starts from the value the material already has, so a file that gives only one of scale and
    // offset leaves the other as it was.
    Vector4 scaleOffset = material.HasProperty(id) ? material.GetVector(id) : Vector4(1.0f, 1.0f, 0.0f, 0.0f);
    if (hasScale) scaleOffset = {(*info.scale)[0], (*info.scale)[1], scaleOffset.z, scaleOffset.w};
    if (hasOffset) {
        const float scaleY = info.scale && info.scale->size() >= 2 ? (*info.scale)[1] : 1.0f;
        scaleOffset.z = (*info.offset)[0];
        // Flipping v on both sides of the transform turns offset o and scale s into 1 - (o + s):
        // offset 0.25 with scale 0.5 gives 0.25.
        scaleOffset.w = 1.0f - ((*info.offset)[1] + scaleY);
    }
    material.SetVector(id, scaleOffset);
}

}  // namespace

CustomShaderMaterialGenerator::CustomShaderMaterialGenerator(FindShaderDelegate findShader,
                                                             std::shared_ptr<IGltfMaterialGenerator> standard)
    : findShader_(std::move(findShader)), standard_(std::move(standard)) {
    // Must come before the registration: a constructor that throws gets no destructor call, so the
    // name would stay registered.
    if (!standard_) throw std::invalid_argument("CustomShaderMaterialGenerator needs a standard material generator");
    CustomExtensionsRegistry::Register(KorvanGltfExtensionNames::CustomShader);
}

CustomShaderMaterialGenerator::~CustomShaderMaterialGenerator() {
    CustomExtensionsRegistry::Unregister(KorvanGltfExtensionNames::CustomShader);
}

std::shared_ptr<render::Material> CustomShaderMaterialGenerator::GenerateMaterial(const tinygltf::Material& material,
                                                                                  const GltfImport& import,
                                                                                  bool pointsSupport) {
    // Empty also when the extension is not an object or names no shader.
    const auto custom = ReadCustomShader(material, IndexOf(material, import));
    if (!custom) return standard_->GenerateMaterial(material, import, pointsSupport);

    std::shared_ptr<const render::Shader> shader = findShader_ ? findShader_(custom->name) : nullptr;
    if (!shader) {
        // Logged before the registry is tried, so the warning appears even when the registry then
        // has the shader.
        Log::Warning("{}: shader '{}' was not found", kMissingShaderCode, custom->name);
        shader = render::Shader::Find(custom->name);
    }
    if (!shader) return standard_->GenerateMaterial(material, import, pointsSupport);

    auto result = std::make_shared<render::Material>(shader);
    result->SetName(material.name);
    for (const auto& property : custom->properties) {
        switch (property.type) {
            case CustomShaderPropertyType::Color:
                // The file's colour numbers are taken as linear and converted to gamma for the
                // material.
                result->SetColor(property.name, render::LinearToGamma(ReadColor(property.color)));
                break;
            case CustomShaderPropertyType::Vector: {
                const auto& v = property.vector;
                // All or nothing: fewer than four numbers set a zero vector, and numbers after the
                // fourth are ignored.
                result->SetVector(property.name, v.size() >= 4 ? Vector4(v[0], v[1], v[2], v[3]) : Vector4(0.0f));
                break;
            }
            case CustomShaderPropertyType::Float:
            case CustomShaderPropertyType::Range:
                result->SetFloat(property.name, property.floatValue);
                break;
            case CustomShaderPropertyType::Texture:
                if (property.texture) SetTexture(*result, property, import, custom->name);
                break;
            case CustomShaderPropertyType::Int:
                Log::Warning("custom shader '{}': property '{}': '{}' is not implemented and is left out",
                             custom->name, property.name, ToString(property.type));
                break;
        }
    }
    return result;
}

// There is no glTF material here that could name a shader, so the standard generator decides
// alone.
std::shared_ptr<render::Material> CustomShaderMaterialGenerator::GenerateDefaultMaterial(bool pointsSupport) {
    return standard_->GenerateDefaultMaterial(pointsSupport);
}

}  // namespace korvan
