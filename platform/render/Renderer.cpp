/*
 * Keeps the enabled renderers in one list and holds what a draw needs from each: a material per
 * slot, property blocks and a world box. OnEnable adds a renderer to the list, OnDisable or
 * destruction takes it off, and Live() shows the list to callers. materials_ and ownMaterial_ have
 * the same length; slotBlocks_ may be shorter but is never longer.
 */
#include "platform/render/Renderer.h"

#include <stdexcept>

#include <fmt/format.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/detail/IndexedList.h"

namespace korvan::render {
namespace {

detail::IndexedList<Renderer>& LiveList() {
    // Never destroyed: objects that end after static destruction has begun (a runtime held in a
    // static) still take themselves off the list.
    static auto* live = new detail::IndexedList<Renderer>();
    return *live;
}

}  // namespace

// Materials are shared with the source, even those it had copied for itself, so each slot starts
// as not owned and GetMaterials() copies again. liveIndex_ stays at -1, because the new object is
// not on the list yet.
Renderer::Renderer(const Renderer& other)
    : Component(other), materials_(other.materials_), ownMaterial_(other.materials_.size(), false),
      block_(other.block_), slotBlocks_(other.slotBlocks_), lightmapIndex_(other.lightmapIndex_),
      lightmapScaleOffset_(other.lightmapScaleOffset_), castShadows_(other.castShadows_),
      receiveShadows_(other.receiveShadows_), partOfStaticBatch_(other.partOfStaticBatch_) {}

Renderer::~Renderer() { Unlist(); }

void Renderer::OnEnable() { LiveList().Add(this, liveIndex_); }

void Renderer::OnDisable() { Unlist(); }

// Runs from OnDisable and again from the destructor, so Remove is also called for a renderer that
// has left the list or never entered it.
void Renderer::Unlist() { LiveList().Remove(liveIndex_); }

std::span<Renderer* const> Renderer::Live() { return LiveList().Items(); }

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    ownMaterial_.assign(materials_.size(), false);
    // Blocks stay with their slot number: going from 3 materials to 2 drops the block of slot 2
    // and keeps those of 0 and 1.
    if (slotBlocks_.size() > materials_.size()) slotBlocks_.resize(materials_.size());
}

std::shared_ptr<Material> Renderer::SharedMaterial() const { return materials_.empty() ? nullptr : materials_[0]; }

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (materials_.empty()) {
        SetSharedMaterials({std::move(material)});
        return;
    }
    materials_[0] = std::move(material);
    ownMaterial_[0] = false;
}

std::shared_ptr<Material> Renderer::GetMaterial() {
    if (materials_.empty()) return nullptr;
    return GetMaterials()[0];
}

const std::vector<std::shared_ptr<Material>>& Renderer::GetMaterials() {
    for (size_t i = 0; i < materials_.size(); ++i)
        if (!ownMaterial_[i] && materials_[i]) {
            // Owned slots are skipped, so a second call returns the same objects.
            // SharedMaterials() returns these copies from here on.
            auto copy = std::make_shared<Material>(*materials_[i]);
            copy->SetName(materials_[i]->Name() + " (Instance)");
            materials_[i] = std::move(copy);
            ownMaterial_[i] = true;
        }
    return materials_;
}

void Renderer::GetPropertyBlock(MaterialPropertyBlock& into, int slot) const {
    if (slot < 0 || slot >= static_cast<int>(materials_.size()))
        throw std::out_of_range(fmt::format("the renderer has no material slot {}", slot));
    if (slot < static_cast<int>(slotBlocks_.size()))
        into = slotBlocks_[slot];
    else
        into.Clear();
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block, int slot) {
    if (slot < 0 || slot >= static_cast<int>(materials_.size()))
        throw std::out_of_range(fmt::format("the renderer has no material slot {}", slot));
    // Setting slot 2 first makes three entries, with 0 and 1 empty, so readers must test IsEmpty()
    // and not just the size.
    if (slot >= static_cast<int>(slotBlocks_.size())) slotBlocks_.resize(static_cast<size_t>(slot) + 1);
    slotBlocks_[slot] = block;
}

bool Renderer::HasPropertyBlock() const {
    if (!block_.IsEmpty()) return true;
    for (const auto& block : slotBlocks_)
        if (!block.IsEmpty()) return true;
    return false;
}

const MaterialPropertyBlock* Renderer::SlotBlock(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(slotBlocks_.size()) || slotBlocks_[slot].IsEmpty()) return nullptr;
    return &slotBlocks_[slot];
}

int Renderer::Layer() const { return GetGameObject().Layer(); }

Bounds Renderer::ToWorld(const Bounds& local) const {
    const glm::mat4 m = GetTransform().LocalToWorldMatrix();
    // The world box of a transformed box: centre moved, extents through |rotation x scale|.
    const Vector3 center = Vector3(m * Vector4(local.center, 1.0f));
    const glm::mat3 linear(m);
    Vector3 extents(0.0f);
    // Column `axis` is where that local axis points in the world. Turned 90 degrees about z,
    // extents (1, 2, 3) give (0, 1, 0) + (2, 0, 0) + (0, 0, 3) = (2, 1, 3); without abs the second
    // term would be -2.
    for (int axis = 0; axis < 3; ++axis) extents += glm::abs(linear[axis]) * local.extents[axis];
    Bounds world;
    world.center = center;
    world.extents = extents;
    return world;
}

Bounds MeshRenderer::WorldBounds() const {
    const Mesh* mesh = DrawnMesh();
    Bounds local;
    if (mesh) local = mesh->GetBounds();
    return ToWorld(local);
}

const Mesh* MeshRenderer::DrawnMesh() const {
    if (mesh_) return mesh_.get();
    auto filter = GetComponent<MeshFilter>();
    return filter && filter->SharedMesh() ? filter->SharedMesh().get() : nullptr;
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
    // weights_ grows on write and is not cut when the mesh changes, so it can be shorter or longer
    // than the shape count; both are checked.
    if (!mesh_ || index < 0 || index >= mesh_->BlendShapeCount() || index >= static_cast<int>(weights_.size())) return 0.0f;
    return weights_[static_cast<size_t>(index)];
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
    if (!mesh_ || index < 0 || index >= mesh_->BlendShapeCount()) return;
    if (static_cast<int>(weights_.size()) < mesh_->BlendShapeCount()) weights_.resize(static_cast<size_t>(mesh_->BlendShapeCount()), 0.0f);
    weights_[static_cast<size_t>(index)] = weight;
}

}  // namespace korvan::render
