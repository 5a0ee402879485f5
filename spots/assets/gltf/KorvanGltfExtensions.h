#pragma once
// The system's own glTF extensions: their records, how they are read from and written to a parsed
// file, when an extension object counts as present, and the registry of extension names the
// importer accepts besides its own.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <tiny_gltf.h>

#include "platform/engine/Math.h"

namespace korvan {

namespace KorvanGltfExtensionNames {
inline constexpr std::string_view Collider = "KORVAN_collider";
inline constexpr std::string_view Lightmap = "KORVAN_lightmap";
inline constexpr std::string_view Skinning = "KORVAN_skinning";
inline constexpr std::string_view CustomShader = "KORVAN_custom_shader";
// A node's particle description; read by the particles spot.
inline constexpr std::string_view Particles = "KORVAN_particles";
}  // namespace KorvanGltfExtensionNames

// A collision shape of a node; which members count depends on `colliderType` ("box", "sphere",
// "capsule", "mesh"; other values make nothing).
struct ColliderNode {
    std::string colliderType;
    Vector3 center{0.0f};  // node-local, without axis conversion
    Vector3 size{0.0f};
    float radius = 0.0f;
    float height = 0.0f;
    int direction = 0;  // capsule axis: 0 x, 1 y, 2 z
    int meshId = 0;     // index into the file's meshes
};

struct ColliderNodes {
    std::vector<ColliderNode> colliderNodes;
};

struct LightmapNode {
    int id = -1;                   // matches LightmapTexture::id
    Vector4 scaleOffset{0.0f};     // uv scale x, y, offset x, y
};

enum class LightmapTextureType { lightmapColor = 0, lightmapDir = 1, shadowMask = 2 };
enum class LightmapTextureColorSpace { unknown = 0, linear_to_sRGB = 1 };
enum class LightmapTextureEncoding { unknown = 0, rgbm = 1 };

struct LightmapTexture {
    int id = -1;  // textures with one id form one lightmap
    LightmapTextureType type = LightmapTextureType::lightmapColor;
    LightmapTextureColorSpace colorSpace = LightmapTextureColorSpace::unknown;
    LightmapTextureEncoding encoding = LightmapTextureEncoding::unknown;
};

struct SkinningNode {
    std::vector<float> maxWeights;  // one frame weight per blend shape, in blend-shape order
};

enum class CustomShaderPropertyType { Color = 0, Vector = 1, Float = 2, Range = 3, Texture = 4, Int = 5 };
std::string_view ToString(CustomShaderPropertyType type);

// A glTF texture-info object with the parts of KHR_texture_transform that materials use.
struct CustomShaderTexture {
    int index = -1;
    int texCoord = 0;
    std::optional<std::vector<float>> offset;  // present when the transform has one
    std::optional<std::vector<float>> scale;
};

// Only the member of `type` is read and written; the numbers are kept as given (their count
// matters when the material is made).
struct CustomShaderProperty {
    std::string name;
    CustomShaderPropertyType type = CustomShaderPropertyType::Color;
    std::vector<float> color;
    std::vector<float> vector;
    float floatValue = 0.0f;
    std::optional<CustomShaderTexture> texture;
};

struct CustomShader {
    std::string name;
    std::vector<CustomShaderProperty> properties;
};

// A node's extension objects that passed their presence rules: a lightmap with an id of 0 or
// more, at least one collider, at least one weight.
struct NodeExtensions {
    std::optional<ColliderNodes> collider;
    std::optional<LightmapNode> lightmap;
    std::optional<SkinningNode> skinning;

    bool Any() const { return collider || lightmap || skinning; }
};

// The readers take defaults for members that are missing; a member of the wrong JSON type (or an
// extension that is not an object) also takes its default, with a warning that names the node,
// texture or material, the extension and the key. Objects failing their presence rule are left
// out silently.
NodeExtensions ReadNodeExtensions(const tinygltf::Node& node, int nodeIndex);
// A texture's lightmap, honoured only with an id of 0 or more.
std::optional<LightmapTexture> ReadLightmapTexture(const tinygltf::Texture& texture, int textureIndex);
// The material's custom shader when it has a non-empty name. A property of an unknown type is
// left out with a warning.
std::optional<CustomShader> ReadCustomShader(const tinygltf::Material& material, int materialIndex);

// The JSON form of each record, under the keys the readers read.
tinygltf::Value ToGltfValue(const ColliderNodes& colliders);
tinygltf::Value ToGltfValue(const LightmapNode& lightmap);
tinygltf::Value ToGltfValue(const LightmapTexture& lightmap);
tinygltf::Value ToGltfValue(const SkinningNode& skinning);
tinygltf::Value ToGltfValue(const CustomShader& shader);
// Writes `shader` into the material's extensions, replacing one there.
void WriteCustomShader(tinygltf::Material& material, const CustomShader& shader);

// The extension names that handlers accept now. Each handler registers its names for its
// lifetime; a name registered twice needs two removals. Main-thread only.
class CustomExtensionsRegistry {
public:
    static void Register(std::string_view extensionName);
    // Removes one occurrence.
    static void Unregister(std::string_view extensionName);
    static bool CheckSupportForUnknownExtension(std::string_view extensionName);
    // Empties the list, as when the application starts.
    static void Reset();
};

}  // namespace korvan
