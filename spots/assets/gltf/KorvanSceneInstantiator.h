#pragma once
// Applies the node extensions of a glTF file to the scene an import made: baked lightmaps,
// colliders and re-weighted blend shapes.

#include <memory>

#include "platform/render/Texture.h"
#include "spots/assets/gltf/GltfImport.h"
#include "spots/assets/gltf/KorvanGltfExtensions.h"

namespace korvan {

// One per import; registers the extension names it handles ("KORVAN_lightmap" twice, for nodes
// and textures, "KORVAN_collider", "KORVAN_skinning") for its lifetime. The import outlives it.
// Every problem ends in a log line and leaves the node or texture as the import made it; the
// import itself never fails here. Main-thread only.
class KorvanSceneInstantiator {
public:
    // The shader that decodes RGBM lightmaps while copying them; when it is not registered the
    // pixels are decoded on the processor.
    static constexpr std::string_view kLightmapDecodeShader = "Hidden/Korvan/LightmapDecodeRGBM";
    // The scene layer of lightmapped objects.
    static constexpr int kLightmappedLayer = 31;

    explicit KorvanSceneInstantiator(GltfImport& import);
    ~KorvanSceneInstantiator();
    KorvanSceneInstantiator(const KorvanSceneInstantiator&) = delete;
    KorvanSceneInstantiator& operator=(const KorvanSceneInstantiator&) = delete;

    // The node's extension objects that pass their presence rules.
    static NodeExtensions NodeExtensions_OnValidate(const tinygltf::Node& node, int nodeIndex) {
        return ReadNodeExtensions(node, nodeIndex);
    }

    // Once the import's objects exist: lightmaps, then colliders, then skinning.
    void EndScene();

    // RGBM (range 5) decoding of a readable texture's pixels in place, converting the result to
    // linear when asked; the texture is then no longer readable. Logs and leaves a texture that
    // is not readable.
    static void DecodeRgbmPixels(render::Texture2D& texture, bool toLinear);

private:
    void ProcessLightmaps();
    void ProcessColliders();
    void ProcessSkinning();
    std::shared_ptr<render::Texture2D> ProcessTexture(const std::shared_ptr<render::Texture2D>& texture,
                                                      std::vector<std::shared_ptr<render::Texture2D>>& copies);
    engine::Ref<engine::GameObject> NodeObject(std::size_t node) const;

    GltfImport& import_;
};

}  // namespace korvan
