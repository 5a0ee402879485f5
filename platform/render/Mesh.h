#pragma once
// Mesh: vertices with optional normals, uvs and colours, and triangle lists per sub-mesh.

#include <span>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace korvan::render {

// One frame of a blend shape: at `weight` the vertices have moved by the deltas (each list empty
// or as long as the vertices).
struct BlendShapeFrame {
    float weight = 0.0f;
    std::vector<Vector3> deltaVertices;
    std::vector<Vector3> deltaNormals;
    std::vector<Vector3> deltaTangents;
};

struct BlendShape {
    std::string name;
    std::vector<BlendShapeFrame> frames;  // by rising weight
};

// Shared (std::shared_ptr); main-thread only. Triangles list vertex indices three at a time; a
// front face shows its vertices clockwise. Per-vertex arrays are empty or as long as the vertices;
// a setter given another length, or triangles with an index outside the vertices or a count not a
// multiple of three, fails with std::invalid_argument and leaves the mesh unchanged.
class Mesh {
public:
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    const std::vector<Vector3>& Vertices() const { return vertices_; }
    // Also recalculates the bounds. Fails while triangles index beyond the new vertices.
    void SetVertices(std::vector<Vector3> vertices);
    // The same for a caller that found the box around `vertices` while making them (one pass fewer
    // over a large mesh); `bounds` must be that box.
    void SetVertices(std::vector<Vector3> vertices, const Bounds& bounds);
    const std::vector<Vector3>& Normals() const { return normals_; }
    void SetNormals(std::vector<Vector3> normals);
    const std::vector<Vector2>& UV() const { return uv_; }
    void SetUV(std::vector<Vector2> uv);
    const std::vector<Color>& Colors() const { return colors_; }
    void SetColors(std::vector<Color> colors);

    int SubMeshCount() const { return static_cast<int>(subMeshes_.size()); }
    // Adds empty sub-meshes or drops the last ones.
    void SetSubMeshCount(int count);
    // A sub-mesh outside 0..SubMeshCount()-1 fails with std::out_of_range.
    std::span<const int> GetTriangles(int subMesh = 0) const;
    // Every sub-mesh's triangles, in order.
    std::vector<int> Triangles() const;
    // Makes room for `subMesh` when it is the next one.
    void SetTriangles(std::vector<int> triangles, int subMesh = 0);
    // The same for a caller that found the largest index while making `triangles` (none of them
    // negative): only that one is checked against the vertices.
    void SetTriangles(std::vector<int> triangles, int subMesh, int highest);

    // The local box around the vertices.
    const Bounds& GetBounds() const { return bounds_; }
    void SetBounds(const Bounds& bounds) { bounds_ = bounds; }
    void RecalculateBounds();
    // Also removes the blend shapes.
    void Clear();

    // Blend shapes in index order.
    const std::vector<BlendShape>& BlendShapes() const { return blendShapes_; }
    int BlendShapeCount() const { return static_cast<int>(blendShapes_.size()); }
    // Adds a frame to the shape `name`, a new shape at the end when none has that name. Fails with
    // std::invalid_argument, leaving the mesh unchanged, when a delta list is neither empty nor as
    // long as the vertices, or the weight is not above the shape's last frame's.
    void AddBlendShapeFrame(const std::string& name, BlendShapeFrame frame);
    void ClearBlendShapes() { blendShapes_.clear(); }

private:
    void CheckTriangles(const std::vector<int>& triangles, int subMesh) const;
    template <typename T>
    void CheckLength(const std::vector<T>& values, const char* what) const;

    std::string name_;
    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uv_;
    std::vector<Color> colors_;
    std::vector<std::vector<int>> subMeshes_{1};
    Bounds bounds_;
    std::vector<BlendShape> blendShapes_;
};

}  // namespace korvan::render
