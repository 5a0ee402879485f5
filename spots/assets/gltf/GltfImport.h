#pragma once
// One glTF import: the parsed file and what the importer made of it, by glTF index.

#include <memory>
#include <vector>

#include <tiny_gltf.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"

namespace korvan {

// Lives for one import, main thread only. Entries the importer could not make are none.
struct GltfImport {
    tinygltf::Model model;
    std::vector<std::shared_ptr<render::Texture2D>> textures;  // by model.textures index
    std::vector<std::shared_ptr<render::Mesh>> meshes;         // by model.meshes index
    std::vector<std::shared_ptr<render::Material>> materials;  // by model.materials index, made when first used
    std::vector<engine::Ref<engine::GameObject>> nodeObjects;  // by model.nodes index
    engine::Ref<engine::Transform> root;                       // the scene root
};

// Makes the materials of an import.
class IGltfMaterialGenerator {
public:
    virtual ~IGltfMaterialGenerator() = default;
    // The material for `material` (an entry of import.model.materials); `pointsSupport` asks for
    // one that can draw point primitives.
    virtual std::shared_ptr<render::Material> GenerateMaterial(const tinygltf::Material& material,
                                                               const GltfImport& import, bool pointsSupport) = 0;
    // The material of primitives that name none.
    virtual std::shared_ptr<render::Material> GenerateDefaultMaterial(bool pointsSupport) = 0;
};

}  // namespace korvan
