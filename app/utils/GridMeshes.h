#pragma once
// Generators of grid line meshes on the ground plane (y = 0), centred on their object.

#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace korvan::render {
class Mesh;
class MeshFilter;
}  // namespace korvan::render

namespace korvan::app {

// Line meshes: each pair of vertices is one line; LineIndices() lists them in order (the render
// layer's meshes hold triangles only, so the generator keeps its line list beside the mesh).
class GridMeshGenerator : public engine::Component {
public:
    GridMeshGenerator(render::MeshFilter* filter = nullptr, int gridCount = 2, float gridSize = 1);
    // Destroys the filter's mesh and puts a new one there.
    void Generate();
    const std::shared_ptr<render::Mesh>& GeneratedMesh() const { return mesh_; }
    const std::vector<int>& LineIndices() const { return indices_; }

    // The vertices of n lines along z and along x for half-count n, spacing s and inset e.
    static std::vector<Vector3> Lines(int n, float s, float e, bool insetBorders);

protected:
    void Awake() override;
    void OnDestroy() override;
    void Assign(std::vector<Vector3> vertices);

    engine::Ref<engine::Component> filter_;
    int count_;
    float size_;

private:
    virtual std::vector<Vector3> Vertices() const;
    std::shared_ptr<render::Mesh> mesh_;
    std::vector<int> indices_;
};

// The same grid with the border lines moved inward and every line shortened by the edge offset.
class FloorGridLinesMeshGenerator final : public GridMeshGenerator {
public:
    FloorGridLinesMeshGenerator(render::MeshFilter* filter = nullptr, int quads = 2, float quadSize = 1,
                                float edgeOffset = 0)
        : GridMeshGenerator(filter, quads, quadSize), edgeOffset_(edgeOffset) {}

private:
    std::vector<Vector3> Vertices() const override;
    float edgeOffset_;
};

}  // namespace korvan::app
