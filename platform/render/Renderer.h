#pragma once
// Renderers: the components that cameras draw. MeshRenderer draws a mesh (its own, or its
// object's MeshFilter's); BoundsRenderer stands for content without a mesh and draws nothing.

#include <memory>
#include <span>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialProperties.h"
#include "platform/render/Mesh.h"

namespace korvan::render {

// Main-thread only. While enabled on an active object a renderer is in the live list that cameras
// walk; entering and leaving it costs the same whatever the number of renderers. The layer is its
// object's. Materials are shared (slots index them); GetMaterial() makes the renderer its own
// copy of a slot's material on first use. Property blocks override material values without
// copying them: a slot's block over the renderer's block over the material.
class Renderer : public engine::Component {
public:
    ~Renderer() override;

    const std::vector<std::shared_ptr<Material>>& SharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    // Slot 0, or none.
    std::shared_ptr<Material> SharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // Slot 0 as this renderer's own copy (made on first call), or none without materials.
    std::shared_ptr<Material> GetMaterial();
    // Every slot as this renderer's own copy.
    const std::vector<std::shared_ptr<Material>>& GetMaterials();

    // The renderer's block (an empty one clears it), and the blocks of single slots.
    void GetPropertyBlock(MaterialPropertyBlock& into) const { into = block_; }
    void SetPropertyBlock(const MaterialPropertyBlock& block) { block_ = block; }
    // A slot outside the materials fails with std::out_of_range.
    void GetPropertyBlock(MaterialPropertyBlock& into, int slot) const;
    void SetPropertyBlock(const MaterialPropertyBlock& block, int slot);
    bool HasPropertyBlock() const;
    // For drawing: none when empty.
    const MaterialPropertyBlock* RendererBlock() const { return block_.IsEmpty() ? nullptr : &block_; }
    const MaterialPropertyBlock* SlotBlock(int slot) const;

    int Layer() const;

    // Baked lighting: the index into LightmapSettings::Lightmaps() (-1: none) and the rectangle of
    // that lightmap this renderer reads (scale x, y, offset x, y).
    int LightmapIndex() const { return lightmapIndex_; }
    void SetLightmapIndex(int index) { lightmapIndex_ = index; }
    const Vector4& LightmapScaleOffset() const { return lightmapScaleOffset_; }
    void SetLightmapScaleOffset(const Vector4& scaleOffset) { lightmapScaleOffset_ = scaleOffset; }
    bool CastShadows() const { return castShadows_; }
    void SetCastShadows(bool cast) { castShadows_ = cast; }
    bool ReceiveShadows() const { return receiveShadows_; }
    void SetReceiveShadows(bool receive) { receiveShadows_ = receive; }
    // Set by whoever merges static meshes into one batch; such renderers cannot change lightmaps.
    bool IsPartOfStaticBatch() const { return partOfStaticBatch_; }
    void SetPartOfStaticBatch(bool part) { partOfStaticBatch_ = part; }

    // The box around what it draws, in world space.
    virtual Bounds WorldBounds() const = 0;
    // What it draws; none for renderers without a mesh.
    virtual const Mesh* DrawnMesh() const { return nullptr; }

    // The renderers enabled on active objects now, in no particular order.
    static std::span<Renderer* const> Live();

protected:
    Renderer() = default;
    Renderer(const Renderer& other);

    void OnEnable() override;
    void OnDisable() override;

    // The box `local` in this object's frame, as a world box.
    Bounds ToWorld(const Bounds& local) const;

private:
    void Unlist();

    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<bool> ownMaterial_;  // slot holds this renderer's copy
    MaterialPropertyBlock block_;
    std::vector<MaterialPropertyBlock> slotBlocks_;
    int lightmapIndex_ = -1;
    Vector4 lightmapScaleOffset_{1.0f, 1.0f, 0.0f, 0.0f};
    bool castShadows_ = true;
    bool receiveShadows_ = true;
    bool partOfStaticBatch_ = false;
    int liveIndex_ = -1;
};

// Holds the mesh that a MeshRenderer on the same object draws.
class MeshFilter final : public engine::CopyableComponent<MeshFilter> {
public:
    const std::shared_ptr<Mesh>& SharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }

private:
    std::shared_ptr<Mesh> mesh_;
};

// Draws its own mesh when it has one, else its object's MeshFilter's; sub-mesh i uses material
// slot i (the last slot when there are fewer).
class MeshRenderer final : public engine::CopyableComponent<MeshRenderer, Renderer> {
public:
    MeshRenderer() = default;
    MeshRenderer(const MeshRenderer&) = default;

    const std::shared_ptr<Mesh>& OwnMesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }

    Bounds WorldBounds() const override;
    const Mesh* DrawnMesh() const override;

private:
    std::shared_ptr<Mesh> mesh_;
};

// Draws a mesh that carries blend shapes (and, in a full engine, bones); here it draws the shared
// mesh as it is.
class SkinnedMeshRenderer final : public engine::CopyableComponent<SkinnedMeshRenderer, Renderer> {
public:
    SkinnedMeshRenderer() = default;
    SkinnedMeshRenderer(const SkinnedMeshRenderer&) = default;

    const std::shared_ptr<Mesh>& SharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }

    Bounds WorldBounds() const override { return ToWorld(mesh_ ? mesh_->GetBounds() : Bounds()); }
    const Mesh* DrawnMesh() const override { return mesh_.get(); }

    // The weight of the shared mesh's blend shape `index`, 0 until set. An index outside the
    // mesh's shapes reads 0 and is ignored on write, so that a mesh swapped for one with fewer
    // shapes leaves its drivers harmless.
    float GetBlendShapeWeight(int index) const;
    void SetBlendShapeWeight(int index, float weight);

private:
    std::shared_ptr<Mesh> mesh_;
    std::vector<float> weights_;
};

// A renderer of content without a mesh: it has bounds (and materials, for counting and for
// callers) but draws nothing.
class BoundsRenderer final : public engine::CopyableComponent<BoundsRenderer, Renderer> {
public:
    BoundsRenderer() = default;
    BoundsRenderer(const BoundsRenderer&) = default;

    // In the object's own frame.
    const Bounds& LocalBounds() const { return localBounds_; }
    void SetLocalBounds(const Bounds& bounds) { localBounds_ = bounds; }
    Bounds WorldBounds() const override { return ToWorld(localBounds_); }

private:
    Bounds localBounds_;
};

}  // namespace korvan::render
