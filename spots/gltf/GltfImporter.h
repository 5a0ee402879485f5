#pragma once
// Reads glTF 2.0 files (binary glTF from memory, .gltf from a path) and builds their scenes from
// the engine layer's objects: meshes, materials, textures, clip animations and skinned renderers.
//
// glTF is right-handed; the engine is left-handed (x right, y up, z forward). The importer mirrors
// the x axis once, here, for everything it makes: positions, normals, rotations, node matrices,
// blend-shape deltas and animation keys, and reverses each triangle's winding so that front faces
// stay front faces. Texture rows are stored bottom-up and v runs upwards (v' = 1 - v).

#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>

#include "platform/engine/AnimationClip.h"
#include "spots/assets/gltf/GltfImport.h"

namespace korvan {

// What was wrong with a glTF file: the parser's or the importer's message.
class GltfImportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct GltfImportSettings {
    // Textures get a mip chain and trilinear filtering.
    bool generateMipmaps = true;
    // The wrap mode of every imported clip.
    engine::WrapMode clipWrapMode = engine::WrapMode::Once;
    // Each clip animation starts playing its first clip once the scene is active.
    bool playAutomatically = true;
};

// Stateless apart from its settings and material generator; main-thread only (it makes engine
// objects). Parsing failures throw GltfImportError; problems in one mesh, texture or channel are
// logged and leave that part out.
class GltfImporter {
public:
    explicit GltfImporter(std::shared_ptr<IGltfMaterialGenerator> materials, GltfImportSettings settings = {});

    // Each Load parses the file and makes its textures and meshes; unreadable data throws
    // GltfImportError naming the fault.
    // Parses binary glTF; `baseDir` resolves external uris (empty: only embedded data).
    std::unique_ptr<GltfImport> LoadBinary(std::span<const std::uint8_t> bytes, const std::string& baseDir) const;
    // Parses a .gltf file; its buffers and images are read relative to it.
    std::unique_ptr<GltfImport> LoadFile(const std::string& path) const;
    // Parses .gltf text held in memory; `baseDir` as for LoadBinary.
    std::unique_ptr<GltfImport> LoadText(std::string_view text, const std::string& baseDir) const;
    // The same, into an import made beforehand (one whose handlers registered their extensions).
    void LoadBinary(GltfImport& into, std::span<const std::uint8_t> bytes, const std::string& baseDir) const;
    void LoadFile(GltfImport& into, const std::string& path) const;
    void LoadText(GltfImport& into, std::string_view text, const std::string& baseDir) const;

    // The scene to instantiate: the default scene when the file names one, else scene 0, else -1.
    static int SceneToInstantiate(const tinygltf::Model& model);

    // Makes the materials of `import` and the objects of scene `sceneIndex`
    // under `parent`: one object for the scene, named after it, with the nodes below it and the
    // clips on its Animation component. Sets import.root to `parent`. A scene index outside the
    // file's scenes throws GltfImportError.
    void Instantiate(GltfImport& import, int sceneIndex, const engine::Ref<engine::Transform>& parent) const;

    // The material of model.materials[index], made on first use and kept in import.materials; the
    // default material for an index outside the file's materials or one the generator cannot make.
    std::shared_ptr<render::Material> MaterialOf(GltfImport& import, int index) const;

private:
    std::shared_ptr<IGltfMaterialGenerator> materials_;
    GltfImportSettings settings_;
};

// Materials for glTF's metallic-roughness model on the built-in unlit shaders: base colour and
// texture, or the emissive texture without one (with its texture transform), and the alpha mode (cutout, blended or opaque).
class GltfStandardMaterialGenerator final : public IGltfMaterialGenerator {
public:
    std::shared_ptr<render::Material> GenerateMaterial(const tinygltf::Material& material, const GltfImport& import,
                                                       bool pointsSupport) override;
    std::shared_ptr<render::Material> GenerateDefaultMaterial(bool pointsSupport) override;
};

}  // namespace korvan
