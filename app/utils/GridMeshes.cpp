/*
 * Generate asks the virtual Vertices for line end points and Assign turns them into a new mesh on
 * the filter, with a matching index list kept here. Awake does this only for a filter without a
 * mesh.
 */
#include "app/utils/GridMeshes.h"

#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace korvan::app {

GridMeshGenerator::GridMeshGenerator(render::MeshFilter* filter, int gridCount, float gridSize)
    : filter_(filter), count_(gridCount), size_(gridSize) {}

std::vector<Vector3> GridMeshGenerator::Lines(int n, float s, float e, bool insetBorders) {
    std::vector<Vector3> v;
    // Each of the 2n + 1 steps adds two lines, so n = 2 gives 10 lines and 20 vertices.
    v.reserve(static_cast<size_t>(4 * (2 * n + 1)));
    for (int i = -n; i <= n; ++i) {
        // Only the two outermost lines move: with n = 2, s = 1 and e = 0.1 they lie at -1.9 and
        // 1.9, the inner ones stay at -1, 0 and 1, and all end at 1.9 either way.
        const float d = !insetBorders ? 0.0f : i == n ? -e : i == -n ? e : 0.0f;
        const float along = s * i + d, end = s * n - (insetBorders ? e : 0.0f);
        v.insert(v.end(), {{along, 0, end}, {along, 0, -end}, {end, 0, along}, {-end, 0, along}});
    }
    return v;
}

std::vector<Vector3> GridMeshGenerator::Vertices() const { return Lines(count_, size_, 0, false); }
std::vector<Vector3> FloorGridLinesMeshGenerator::Vertices() const { return Lines(count_, size_, edgeOffset_, true); }

void GridMeshGenerator::Assign(std::vector<Vector3> vertices) {
    auto* filter = dynamic_cast<render::MeshFilter*>(filter_.Get());
    if (filter) filter->SetSharedMesh(nullptr);
    indices_.resize(vertices.size());
    for (size_t i = 0; i < indices_.size(); ++i) indices_[i] = static_cast<int>(i);
    mesh_ = std::make_shared<render::Mesh>();
    mesh_->SetName("Grid lines");
    mesh_->SetVertices(std::move(vertices));
    mesh_->RecalculateBounds();
    if (filter) filter->SetSharedMesh(mesh_);
}

void GridMeshGenerator::Generate() { Assign(Vertices()); }

void GridMeshGenerator::Awake() {
    auto* filter = dynamic_cast<render::MeshFilter*>(filter_.Get());
    if (filter && !filter->SharedMesh()) Generate();
}

void GridMeshGenerator::OnDestroy() {
    auto* filter = dynamic_cast<render::MeshFilter*>(filter_.Get());
    // A mesh that someone else has since put on the filter stays there.
    if (filter && filter->SharedMesh() == mesh_) filter->SetSharedMesh(nullptr);
    mesh_.reset();
}

}  // namespace korvan::app
