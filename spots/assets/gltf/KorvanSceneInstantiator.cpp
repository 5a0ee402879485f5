/*
 * Turns the extension data of a glTF file into changes on the scene objects the import has already
 * made. Texture records become entries of the global lightmap list, and node records then link
 * renderers to those entries, add colliders or rewrite blend-shape weights. Nodes are matched to
 * objects by their index in the file, and nodes without an object are passed over. The lightmap
 * entries and decoded copies are handed to a LightmapLifetimeHelper on the scene root, so they can
 * outlive this object. The import is held by reference and must stay alive throughout.
 */
#include "spots/assets/gltf/KorvanSceneInstantiator.h"

#include <algorithm>
#include <map>

#include "platform/engine/Log.h"
#include "platform/physics/Colliders.h"
#include "platform/render/Lightmaps.h"
#include "platform/render/Renderer.h"
#include "spots/assets/gltf/LightmapLifetimeHelper.h"
#include "spots/assets/gltf/TextureUtilities.h"

namespace korvan {

namespace {

// The alpha channel is scaled by this to give the RGB multiplier, so an alpha of 0.5 multiplies by
// 2.5.
constexpr float kRgbmRange = 5.0f;

// Adds or removes one fixed list of names, so the destructor undoes exactly what the constructor
// registered. The lightmap name is listed twice because the registry counts occurrences and each
// removal takes away just one.
void RegisterNames(bool add) {
    const std::string_view names[] = {KorvanGltfExtensionNames::Lightmap, KorvanGltfExtensionNames::Lightmap,
                                      KorvanGltfExtensionNames::Collider, KorvanGltfExtensionNames::Skinning};
    for (auto name : names) {
        if (add) CustomExtensionsRegistry::Register(name);
        else CustomExtensionsRegistry::Unregister(name);
    }
}

}  // namespace

KorvanSceneInstantiator::KorvanSceneInstantiator(GltfImport& import) : import_(import) { RegisterNames(true); }

KorvanSceneInstantiator::~KorvanSceneInstantiator() { RegisterNames(false); }

// Call it once per import: a second call would append the lightmaps again and add a second set of
// colliders.
void KorvanSceneInstantiator::EndScene() {
    ProcessLightmaps();
    ProcessColliders();
    ProcessSkinning();
}

// Gives null for an index past the end of the list as well as for an empty slot, so callers need a
// single check.
engine::Ref<engine::GameObject> KorvanSceneInstantiator::NodeObject(std::size_t node) const {
    return node < import_.nodeObjects.size() ? import_.nodeObjects[node] : nullptr;
}

// Works on a copy of the global list and appends to it, so the indices that other models'
// renderers hold stay valid. The list is published in one step after the textures are done, and
// the nodes are linked after that.
void KorvanSceneInstantiator::ProcessLightmaps() {
    auto lightmaps = render::LightmapSettings::Lightmaps();
    std::vector<std::shared_ptr<render::Texture2D>> copies;
    std::map<int, std::size_t> indexOfId;
    std::vector<LightmapLifetimeHelper::Entry> own;

    const auto& textures = import_.model.textures;
    // Textures are visited from last to first, so when two usable ones share an id, the lower
    // index sets the final colour. With textures 2 and 5 both on id 0, texture 5 creates the entry
    // and texture 2 then replaces its colour.
    for (std::size_t t = textures.size(); t-- > 0;) {
        const auto lightmap = ReadLightmapTexture(textures[t], static_cast<int>(t));
        if (!lightmap) continue;
        // The checks below set a flag instead of leaving at once, so one pass logs every reason a
        // texture is rejected.
        bool usable = true;
        if (render::ActiveColorSpace() != render::ColorSpace::Linear) {
            Log::Warning("lightmaps are only supported in linear color space currently");
            usable = false;
        }
        if (lightmap->type != LightmapTextureType::lightmapColor) {
            Log::Warning("lightmap texture type '{}' is currently not supported", static_cast<int>(lightmap->type));
            usable = false;
        }
        if (lightmap->colorSpace != LightmapTextureColorSpace::linear_to_sRGB) {
            Log::Warning("lightmap texture color space '{}' is not supported for conversion",
                         static_cast<int>(lightmap->colorSpace));
            usable = false;
        }
        if (lightmap->encoding != LightmapTextureEncoding::rgbm) {
            Log::Warning("lightmap texture encoding '{}' is currently not supported", static_cast<int>(lightmap->encoding));
            usable = false;
        }
        if (!usable) continue;
        // Maps the file's id to a slot in the global list. If three entries exist already, the
        // first new id gets index 3, whatever its own value, and a later texture with that id
        // reuses the slot.
        auto found = indexOfId.find(lightmap->id);
        if (found == indexOfId.end()) {
            found = indexOfId.emplace(lightmap->id, lightmaps.size()).first;
            lightmaps.emplace_back();
            own.push_back({static_cast<int>(found->second), {}});
        }
        const auto source = t < import_.textures.size() ? import_.textures[t] : nullptr;
        lightmaps[found->second].color = ProcessTexture(source, copies);
    }
    // Without a usable lightmap texture, the global list and the renderers stay untouched.
    if (own.empty()) return;

    // The entries are filled here, once the colours are final and before the list is moved away.
    // The helper later compares this data with the list to tell whether a slot is still its own.
    for (auto& entry : own) entry.data = lightmaps[static_cast<std::size_t>(entry.index)];
    render::LightmapSettings::SetLightmaps(std::move(lightmaps));
    if (import_.root) {
        auto helper = import_.root->GetGameObject().AddComponent<LightmapLifetimeHelper>();
        helper->SetLightmapDataList(std::move(own));
        helper->SetCopiedTexturesList(std::move(copies));
    } else {
        Log::Warning("the glTF scene has no root; its lightmaps stay registered");
    }

    const auto& nodes = import_.model.nodes;
    for (std::size_t n = nodes.size(); n-- > 0;) {
        const auto extensions = ReadNodeExtensions(nodes[n], static_cast<int>(n));
        if (!extensions.lightmap) continue;
        auto object = NodeObject(n);
        if (!object) continue;
        auto renderer = object->GetComponent<render::Renderer>();
        if (!renderer) continue;
        if (renderer->IsPartOfStaticBatch()) {
            Log::Warning("Skipping {} because it is part of static batch", object->Name());
            continue;
        }
        const auto index = indexOfId.find(extensions.lightmap->id);
        if (index == indexOfId.end()) {
            Log::Warning("Skipping {} because the lightmap index could not be found", object->Name());
            continue;
        }
        // The renderer needs the global index, not the id written in the file.
        renderer->SetLightmapIndex(static_cast<int>(index->second));
        renderer->SetLightmapScaleOffset(extensions.lightmap->scaleOffset);
        renderer->SetReceiveShadows(false);
        renderer->SetCastShadows(false);
        object->SetLayer(kLightmappedLayer);
    }
}

// Gives the texture to use as lightmap colour. A readable source is decoded in place and stays out
// of `copies`, so the helper won't destroy a texture of the import. Otherwise a new copy is made
// and recorded there. If copying fails, the source comes back undecoded.
std::shared_ptr<render::Texture2D> KorvanSceneInstantiator::ProcessTexture(
    const std::shared_ptr<render::Texture2D>& texture, std::vector<std::shared_ptr<render::Texture2D>>& copies) {
    if (!texture) return nullptr;
    if (texture->IsReadable()) {
        DecodeRgbmPixels(*texture, true);
        return texture;
    }
    if (auto shader = render::Shader::Find(kLightmapDecodeShader)) {
        render::Material material(shader);
        material.SetMainTexture(texture);
        auto copy = TextureUtilities::TryCopyTexture(*texture, &material, render::RenderTextureReadWrite::Linear);
        if (!copy) {
            Log::Warning("failed to copy the lightmap color texture");
            return texture;
        }
        // Finishes the copy and gives up its readable pixels, as no later step reads them.
        copy->Apply(true, true);
        copies.push_back(copy);
        return copy;
    }
    // The source's pixels can't be read here, but a plain copy is readable, which the decoding
    // below depends on.
    auto copy = TextureUtilities::TryCopyTexture(*texture, nullptr, render::RenderTextureReadWrite::Linear);
    if (!copy) {
        Log::Warning("failed to copy the lightmap color texture");
        return texture;
    }
    Log::Warning("the shader '{}' was not found, so lightmap pixels are decoded on the processor instead; include "
                 "that shader in every build",
                 kLightmapDecodeShader);
    copies.push_back(copy);
    DecodeRgbmPixels(*copy, false);
    return copy;
}

// Brings each pixel to gamma space, multiplies RGB by alpha times the range and sets alpha to 1,
// as the multiplier is used up. A gamma pixel of (0.4, 0.2, 0.1, 0.5) has a multiplier of 2.5 and
// becomes (1.0, 0.5, 0.25, 1.0).
void KorvanSceneInstantiator::DecodeRgbmPixels(render::Texture2D& texture, bool toLinear) {
    if (!texture.IsReadable()) {
        Log::Warning("'{}' is not readable", texture.Name());
        return;
    }
    auto pixels = texture.GetPixels();
    for (auto& pixel : pixels) {
        const Color gamma = render::LinearToGamma(pixel);
        const float m = gamma.a * kRgbmRange;
        const Color decoded{gamma.r * m, gamma.g * m, gamma.b * m, 1.0f};
        pixel = toLinear ? render::GammaToLinear(decoded) : decoded;
    }
    texture.SetPixels(pixels);
    texture.Apply(true, true);
}

void KorvanSceneInstantiator::ProcessColliders() {
    // A `meshId` indexes the file's meshes, so it can be used on the imported list only when both
    // have the same length.
    const bool meshesKnown = import_.meshes.size() == import_.model.meshes.size();
    if (!meshesKnown) Log::Warning("Unable to resolve mesh colliders.");
    const auto& nodes = import_.model.nodes;
    for (std::size_t n = nodes.size(); n-- > 0;) {
        const auto extensions = ReadNodeExtensions(nodes[n], static_cast<int>(n));
        if (!extensions.collider) continue;
        auto object = NodeObject(n);
        if (!object) continue;
        // One node may carry several colliders, and each known type adds its own component.
        for (const auto& collider : extensions.collider->colliderNodes) {
            if (collider.colliderType == "box") {
                auto box = object->AddComponent<physics::BoxCollider>();
                box->center = collider.center;
                box->size = collider.size;
            } else if (collider.colliderType == "sphere") {
                auto sphere = object->AddComponent<physics::SphereCollider>();
                sphere->center = collider.center;
                sphere->radius = collider.radius;
            } else if (collider.colliderType == "capsule") {
                auto capsule = object->AddComponent<physics::CapsuleCollider>();
                capsule->center = collider.center;
                capsule->radius = collider.radius;
                capsule->height = collider.height;
                capsule->direction = collider.direction;
            } else if (collider.colliderType == "mesh") {
                auto mesh = object->AddComponent<physics::MeshCollider>();
                if (meshesKnown && collider.meshId >= 0 && collider.meshId < static_cast<int>(import_.meshes.size())) {
                    mesh->sharedMesh = import_.meshes[static_cast<std::size_t>(collider.meshId)];
                    mesh->convex = true;
                }
            }
        }
    }
}

// Replaces the frame weight of each blend shape and keeps its name and other frame data. The
// renderer's shared mesh is changed in place, so other users of that mesh see the new weights too.
void KorvanSceneInstantiator::ProcessSkinning() {
    const auto& nodes = import_.model.nodes;
    for (std::size_t n = nodes.size(); n-- > 0;) {
        const auto extensions = ReadNodeExtensions(nodes[n], static_cast<int>(n));
        if (!extensions.skinning) continue;
        auto object = NodeObject(n);
        if (!object) continue;
        auto renderer = object->GetComponent<render::SkinnedMeshRenderer>();
        if (!renderer) {
            Log::Warning("a skinned mesh renderer is expected on '{}'", object->Name());
            continue;
        }
        const auto mesh = renderer->SharedMesh();
        if (!mesh) {
            Log::Warning("no mesh was found for the skinned mesh renderer of '{}'", object->Name());
            continue;
        }
        std::vector<render::BlendShape> collected;
        for (const auto& shape : mesh->BlendShapes()) {
            // Shapes without frames don't count towards the weights: three shapes, one of them
            // empty, need two weights.
            if (shape.frames.empty()) continue;
            if (shape.frames.size() > 1) {
                Log::Error("Only 1 blend shape frame is currently supported");
                continue;
            }
            collected.push_back(shape);
        }
        const auto& weights = extensions.skinning->maxWeights;
        // Checked before the mesh is cleared, so a mismatch leaves its blend shapes intact.
        if (collected.size() != weights.size()) {
            Log::Error("Count mismatch between shapeFrame data and the skinningNode.maxWeights");
            continue;
        }
        // Clearing is possible because `collected` holds copies of the shapes, which are added
        // back in their old order to match the weights.
        mesh->ClearBlendShapes();
        for (std::size_t i = 0; i < collected.size(); ++i) {
            auto frame = std::move(collected[i].frames.front());
            frame.weight = weights[i];
            mesh->AddBlendShapeFrame(collected[i].name, std::move(frame));
        }
    }
}

}  // namespace korvan
