/*
 * Stores mesh data and keeps its parts consistent: setters check their input first and only then
 * move it into place, so a failed call changes nothing. Triangles are checked against the current
 * vertices, and new vertices against the current triangles. A mesh is therefore built vertices
 * first, then normals, uvs, colours, triangles and blend shapes. To shrink one below its highest
 * used index, replace the triangles or call Clear first.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

namespace korvan::render {

template <typename T>
void Mesh::CheckLength(const std::vector<T>& values, const char* what) const {
    // An empty list passes for any vertex count, which is how a caller removes an optional array.
    if (!values.empty() && values.size() != vertices_.size())
        throw std::invalid_argument(
            fmt::format("the mesh '{}' has {} vertices but {} {} were given", name_, vertices_.size(), values.size(), what));
}

void Mesh::SetVertices(std::vector<Vector3> vertices) {
    // The default bounds are only a placeholder until the next line. If the triangle check throws,
    // neither the vertices nor the old bounds have changed.
    SetVertices(std::move(vertices), Bounds());
    RecalculateBounds();
}

void Mesh::SetVertices(std::vector<Vector3> vertices, const Bounds& bounds) {
    // With a triangle using vertex 3, a new list of 3 vertices fails (3 >= 3) and one of 4 passes.
    for (const auto& triangles : subMeshes_)
        for (int index : triangles)
            if (index >= static_cast<int>(vertices.size()))
                throw std::invalid_argument(fmt::format(
                    "the mesh '{}' keeps its {} vertices: its triangles use vertex {}", name_, vertices_.size(), index));
    vertices_ = std::move(vertices);
    // Arrays of the old length no longer describe these vertices.
    if (normals_.size() != vertices_.size()) normals_.clear();
    // Arrays whose length still matches are kept as they are, even though the vertices have moved.
    if (uv_.size() != vertices_.size()) uv_.clear();
    if (colors_.size() != vertices_.size()) colors_.clear();
    bounds_ = vertices_.empty() ? Bounds() : bounds;
}

void Mesh::SetNormals(std::vector<Vector3> normals) {
    CheckLength(normals, "normals");
    normals_ = std::move(normals);
}

void Mesh::SetUV(std::vector<Vector2> uv) {
    CheckLength(uv, "uvs");
    uv_ = std::move(uv);
}

void Mesh::SetColors(std::vector<Color> colors) {
    CheckLength(colors, "colours");
    colors_ = std::move(colors);
}

void Mesh::SetSubMeshCount(int count) {
    if (count < 0) throw std::invalid_argument(fmt::format("{} sub-meshes", count));
    // Growing keeps the existing lists and adds empty ones; 0 is allowed and leaves no sub-mesh at
    // all.
    subMeshes_.resize(static_cast<size_t>(count));
}

std::span<const int> Mesh::GetTriangles(int subMesh) const {
    if (subMesh < 0 || subMesh >= SubMeshCount())
        throw std::out_of_range(fmt::format("the mesh '{}' has no sub-mesh {}", name_, subMesh));
    // The span views the stored list, so it must not be held across a change to the sub-meshes.
    return subMeshes_[subMesh];
}

std::vector<int> Mesh::Triangles() const {
    std::vector<int> all;
    for (const auto& triangles : subMeshes_) all.insert(all.end(), triangles.begin(), triangles.end());
    return all;
}

void Mesh::CheckTriangles(const std::vector<int>& triangles, int subMesh) const {
    // An index equal to the count is accepted: it names the next sub-mesh, which the SetTriangles
    // overloads append. With 2 sub-meshes, 2 appends and 3 fails.
    if (subMesh < 0 || subMesh > SubMeshCount())
        throw std::out_of_range(fmt::format("the mesh '{}' has no sub-mesh {}", name_, subMesh));
    if (triangles.size() % 3 != 0)
        throw std::invalid_argument(
            fmt::format("the mesh '{}' was given {} triangle indices, not a multiple of 3", name_, triangles.size()));
}

void Mesh::SetTriangles(std::vector<int> triangles, int subMesh) {
    CheckTriangles(triangles, subMesh);
    // One unsigned maximum (a negative index counts as huge), kept in four lanes so that the loop
    // is not one long dependency chain; the message is made only when it fails.
    unsigned lanes[4] = {0, 0, 0, 0};
    const std::size_t size = triangles.size();
    std::size_t i = 0;
    // For {0, 1, 2, 2, 1, 3} this loop takes the first four and the next one folds the 1 and 3
    // into lane 0. The highest is then 3, which needs at least 4 vertices.
    for (; i + 4 <= size; i += 4)
        for (int k = 0; k < 4; ++k) lanes[k] = std::max(lanes[k], static_cast<unsigned>(triangles[i + k]));
    for (; i < size; ++i) lanes[0] = std::max(lanes[0], static_cast<unsigned>(triangles[i]));
    const unsigned highest = std::max(std::max(lanes[0], lanes[1]), std::max(lanes[2], lanes[3]));
    // The size test matters for an empty list on a mesh without vertices, where highest is 0 and 0
    // >= 0 would fail.
    if (size > 0 && highest >= vertices_.size()) {
        // The unsigned maximum would print -1 as 4294967295, so the list is searched again for the
        // first bad index in its signed form.
        int index = 0;
        for (int t : triangles)
            if (t < 0 || t >= static_cast<int>(vertices_.size())) {
                index = t;
                break;
            }
        throw std::invalid_argument(
            fmt::format("the mesh '{}' has {} vertices, a triangle uses vertex {}", name_, vertices_.size(), index));
    }
    // Appended only after all checks, so a failed call leaves no empty sub-mesh behind.
    if (subMesh == SubMeshCount()) subMeshes_.emplace_back();
    subMeshes_[subMesh] = std::move(triangles);
}

void Mesh::SetTriangles(std::vector<int> triangles, int subMesh, int highest) {
    CheckTriangles(triangles, subMesh);
    // For an empty list the value of highest is ignored, so -1 is fine there.
    if (!triangles.empty() && (highest < 0 || static_cast<std::size_t>(highest) >= vertices_.size()))
        throw std::invalid_argument(
            fmt::format("the mesh '{}' has {} vertices, a triangle uses vertex {}", name_, vertices_.size(), highest));
    if (subMesh == SubMeshCount()) subMeshes_.emplace_back();
    subMeshes_[subMesh] = std::move(triangles);
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds();
        return;
    }
    // Starts from the first vertex, not from zero, which would pull the origin into the box.
    // Vertices (1, 0, 0) and (3, 2, 0) give x from 1 to 3.
    Vector3 min = vertices_.front(), max = vertices_.front();
    for (const auto& v : vertices_) {
        min = glm::min(min, v);
        max = glm::max(max, v);
    }
    bounds_.SetMinMax(min, max);
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    colors_.clear();
    // Leaves one empty sub-mesh, as in a new mesh, so GetTriangles() still works with its default
    // index. The name is kept.
    subMeshes_.assign(1, {});
    bounds_ = Bounds();
    blendShapes_.clear();
}

void Mesh::AddBlendShapeFrame(const std::string& name, BlendShapeFrame frame) {
    CheckLength(frame.deltaVertices, "blend shape vertex deltas");
    CheckLength(frame.deltaNormals, "blend shape normal deltas");
    CheckLength(frame.deltaTangents, "blend shape tangent deltas");
    auto shape = std::find_if(blendShapes_.begin(), blendShapes_.end(),
                              [&](const BlendShape& candidate) { return candidate.name == name; });
    if (shape != blendShapes_.end()) {
        // Written as a negated comparison so that NaN fails as well as equal or lower weights.
        // After a frame at 50, 100 is accepted, and a second 100 fails.
        if (!shape->frames.empty() && !(frame.weight > shape->frames.back().weight))
            throw std::invalid_argument("blend shape '" + name + "': frame weights must rise");
        shape->frames.push_back(std::move(frame));
        return;
    }
    // Appending at the end keeps the indices of existing shapes unchanged.
    blendShapes_.push_back({name, {}});
    blendShapes_.back().frames.push_back(std::move(frame));
}

}  // namespace korvan::render
