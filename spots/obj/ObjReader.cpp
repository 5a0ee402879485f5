/*
 * Turns OBJ text into meshes with one sub-mesh per material, and MTL text into a list of
 * materials, with tinyobjloader doing the parsing. ReadObj parses the whole text first, with
 * NamedMaterials answering for the material libraries so that none is opened, and then runs
 * BuildMesh on each shape, sharing one CornerIndex among them. Material numbers are translated on
 * the way: BuildMesh works with the parser's ids, and ReadObj turns them into positions in the
 * caller's name list, with -1 for no material. ReadMtl stands apart from that path.
 */
#include "spots/obj/ObjReader.h"

#include <tiny_obj_loader.h>

#include <fstream>
#include <map>
#include <sstream>

namespace korvan {
namespace {

// Offers the given names to every material library the file asks for, once each.
class NamedMaterials final : public tinyobj::MaterialReader {
public:
    explicit NamedMaterials(const std::vector<std::string>& names) : names_(names) {}

    bool operator()(const std::string&, std::vector<tinyobj::material_t>* materials, std::map<std::string, int>* map,
                    std::string*, std::string*) override {
        for (const auto& name : names_) {
            // A second library line, or a name given twice, adds nothing, so ids already handed
            // out keep their meaning.
            if (map->count(name)) continue;
            tinyobj::material_t material{};  // zeroed: the reader copies every field
            material.name = name;
            (*map)[name] = static_cast<int>(materials->size());
            materials->push_back(std::move(material));
        }
        // Tells the parser that the library was found, even when there are no names to offer.
        return true;
    }

private:
    // A reference, not a copy: the list must outlive the parse.
    const std::vector<std::string>& names_;
};

// Shares one output vertex among the corners whose (position, texture, normal) indices agree.
// Corners are looked up by position first, then along a short chain of the other two indices,
// so the cost per corner stays flat however large the file.
class CornerIndex {
public:
    // One chain head per position in the file, -1 meaning no corner yet.
    explicit CornerIndex(std::size_t positions) : head_(positions, -1) {}

    // The output vertex of the corner, or -1 with `slot` ready for Add.
    int Find(const tinyobj::index_t& corner) {
        // The position index is not checked here, so the caller must have rejected one out of
        // range.
        for (int entry = head_[corner.vertex_index]; entry >= 0; entry = entries_[entry].next)
            if (entries_[entry].texcoord == corner.texcoord_index && entries_[entry].normal == corner.normal_index)
                return entries_[entry].output;
        return -1;
    }
    // Puts the corner at the front of its position's chain without looking for an equal one, so
    // Find must come first. If position 4 gets entry 0 and then entry 1, head_[4] is 1 and entry 1
    // leads on to entry 0.
    void Add(const tinyobj::index_t& corner, int output) {
        int& head = head_[corner.vertex_index];
        // The head is negative only for a position's first corner, so touched_ lists each position
        // once.
        if (head < 0) touched_.push_back(corner.vertex_index);
        entries_.push_back({corner.texcoord_index, corner.normal_index, output, head});
        head = static_cast<int>(entries_.size()) - 1;
    }
    // Forgets the corners of one mesh, touching only what it used.
    void Reset() {
        for (int position : touched_) head_[position] = -1;
        touched_.clear();
        entries_.clear();
    }

private:
    struct Entry {
        int texcoord;
        int normal;
        int output;
        int next;
    };
    // Indexed by position; each value is an index into entries_, where `next` continues the chain.
    std::vector<int> head_;
    std::vector<int> touched_;
    std::vector<Entry> entries_;
};

// Builds one shape's mesh, numbering its vertices from 0 in order of first use. `corners` must
// come in empty and is emptied again before a normal return.
ObjMeshData BuildMesh(const tinyobj::shape_t& shape, const tinyobj::attrib_t& attrib, int materialCount,
                      CornerIndex& corners) {
    ObjMeshData mesh;
    mesh.name = shape.name;
    const auto& indices = shape.mesh.indices;
    const std::size_t faces = shape.mesh.num_face_vertices.size();
    const std::size_t positionCount = attrib.vertices.size() / 3;
    const std::size_t uvCount = attrib.texcoords.size() / 2;
    const std::size_t normalCount = attrib.normals.size() / 3;
    // Colours are taken only when there is one for every position.
    const bool hasColors = attrib.colors.size() == attrib.vertices.size() && !attrib.colors.empty();
    bool hasUv = false;
    bool hasNormals = false;
    // One corner with a texture coordinate or normal turns that array on for the whole mesh, since
    // it then needs an entry for every vertex.
    for (const auto& corner : indices) {
        hasUv = hasUv || corner.texcoord_index >= 0;
        hasNormals = hasNormals || corner.normal_index >= 0;
    }
    mesh.vertices.reserve(indices.size() / 2);
    if (hasUv) mesh.uv.reserve(indices.size() / 2);
    if (hasNormals) mesh.normals.reserve(indices.size() / 2);

    // Sub-mesh per material, in order of first use.
    std::map<int, std::size_t> subMeshOf;
    // Index of the face's first corner. It advances by each face's own corner count, including
    // faces that draw nothing.
    std::size_t offset = 0;
    for (std::size_t face = 0; face < faces; ++face) {
        const unsigned count = shape.mesh.num_face_vertices[face];
        const int material = face < shape.mesh.material_ids.size() ? shape.mesh.material_ids[face] : -1;
        // Ids outside the material list fall together with "no material" under -1.
        const int key = material >= 0 && material < materialCount ? material : -1;
        // Faces with materials 2, 0, 2 give two sub-meshes, for 2 and then 0; the third face joins
        // the first sub-mesh.
        auto found = subMeshOf.find(key);
        if (found == subMeshOf.end()) {
            found = subMeshOf.emplace(key, mesh.subMeshes.size()).first;
            mesh.subMeshes.emplace_back();
            mesh.subMeshMaterials.push_back(key);
        }
        // Taken after a possible emplace_back, which may move the sub-meshes and would leave an
        // earlier reference dangling.
        auto& triangles = mesh.subMeshes[found->second];
        int output[3];
        for (unsigned k = 0; k < count && k < 3; ++k) {
            const tinyobj::index_t& corner = indices[offset + k];
            // Must precede Find, which indexes by this value. The message adds 1 because OBJ files
            // count vertices from 1: index 8 is reported as 9.
            if (corner.vertex_index < 0 || static_cast<std::size_t>(corner.vertex_index) >= positionCount)
                throw ObjReadError("a face of '" + shape.name + "' names vertex " + std::to_string(corner.vertex_index + 1) +
                                   ", which the file does not have");
            int vertex = corners.Find(corner);
            if (vertex < 0) {
                // The size before the push is the new vertex's number. The colours, texture
                // coordinates and normals in use are pushed in this same block, which keeps the
                // arrays parallel.
                vertex = static_cast<int>(mesh.vertices.size());
                corners.Add(corner, vertex);
                const float* p = &attrib.vertices[3 * corner.vertex_index];
                mesh.vertices.emplace_back(p[0], p[1], p[2]);
                if (hasColors) {
                    const float* c = &attrib.colors[3 * corner.vertex_index];
                    mesh.colors.emplace_back(c[0], c[1], c[2], 1.0f);
                }
                if (hasUv) {
                    // A missing or out-of-range texture coordinate becomes zero, as does such a
                    // normal further down; only a bad position fails the read.
                    const bool valid = corner.texcoord_index >= 0 && static_cast<std::size_t>(corner.texcoord_index) < uvCount;
                    mesh.uv.push_back(valid ? Vector2(attrib.texcoords[2 * corner.texcoord_index],
                                                      attrib.texcoords[2 * corner.texcoord_index + 1])
                                            : Vector2(0.0f));
                }
                if (hasNormals) {
                    const bool valid = corner.normal_index >= 0 && static_cast<std::size_t>(corner.normal_index) < normalCount;
                    mesh.normals.push_back(valid ? Vector3(attrib.normals[3 * corner.normal_index],
                                                           attrib.normals[3 * corner.normal_index + 1],
                                                           attrib.normals[3 * corner.normal_index + 2])
                                                 : Vector3(0.0f));
                }
            }
            output[k] = vertex;
        }
        // The reader triangulates; a face it left with fewer corners (a point or a line) draws
        // nothing.
        if (count == 3) triangles.insert(triangles.end(), {output[0], output[1], output[2]});
        offset += count;
    }
    // Output numbers belong to this mesh alone, so corners left behind would give the next shape
    // vertices it does not have.
    corners.Reset();
    // Sub-meshes of points or lines only are dropped with their material.
    for (std::size_t i = mesh.subMeshes.size(); i-- > 0;) {
        // Walking from the back lets an erase shift only entries already visited. Both lists lose
        // the same index, so they stay matched.
        if (!mesh.subMeshes[i].empty()) continue;
        mesh.subMeshes.erase(mesh.subMeshes.begin() + static_cast<std::ptrdiff_t>(i));
        mesh.subMeshMaterials.erase(mesh.subMeshMaterials.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return mesh;
}

std::string FirstLine(const std::string& text) {
    // Without a line break, find gives npos and substr returns the whole text.
    std::string line = text.substr(0, text.find('\n'));
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    return line;
}

}  // namespace

ObjModelData ReadObj(std::istream& text, const std::vector<std::string>& materialNames,
                     const std::function<void(float)>& progress) {
    if (progress) progress(0.0f);
    tinyobj::attrib_t attrib;
    std::vector<tinyobj::shape_t> shapes;
    std::vector<tinyobj::material_t> materials;
    std::string warnings;
    std::string errors;
    NamedMaterials reader(materialNames);
    // The last two arguments ask for triangulated faces and for no default colours, so a file
    // without vertex colours leaves the colour array empty.
    const bool ok = tinyobj::LoadObj(&attrib, &shapes, &materials, &warnings, &errors, &text, &reader, true, false);
    if (!ok || !errors.empty())
        throw ObjReadError(errors.empty() ? std::string("the OBJ text could not be read") : FirstLine(errors));
    if (progress) progress(0.5f);

    // Material ids index `materials`, which holds the given names in their order.
    std::vector<int> toGiven(materials.size(), -1);
    // The two lists differ when a name is given twice: {wood, wood, metal} reaches the parser as
    // wood 0 and metal 1, so toGiven is {0, 2}.
    for (std::size_t i = 0; i < materials.size(); ++i)
        for (std::size_t n = 0; n < materialNames.size(); ++n)
            if (materials[i].name == materialNames[n]) {
                toGiven[i] = static_cast<int>(n);
                break;
            }

    ObjModelData model;
    model.warnings = std::move(warnings);
    // Sized once for the whole file, because all shapes index the same positions.
    CornerIndex corners(attrib.vertices.size() / 3);
    for (std::size_t s = 0; s < shapes.size(); ++s) {
        auto mesh = BuildMesh(shapes[s], attrib, static_cast<int>(materials.size()), corners);
        for (int& material : mesh.subMeshMaterials)
            if (material >= 0) material = toGiven[material];
        // A shape without triangles gives no mesh but still counts towards progress.
        if (!mesh.subMeshes.empty()) model.meshes.push_back(std::move(mesh));
        // Parsing is the first half and the shapes share the second: after the first of four,
        // progress is 0.625.
        if (progress) progress(0.5f + 0.5f * static_cast<float>(s + 1) / static_cast<float>(shapes.size()));
    }
    if (progress) progress(1.0f);
    return model;
}

ObjModelData ReadObjFile(const std::string& path, const std::vector<std::string>& materialNames,
                         const std::function<void(float)>& progress) {
    std::ifstream file(path, std::ios::binary);
    // Checked here because a stream that failed to open would otherwise read like an empty text.
    if (!file) throw ObjReadError("the OBJ file " + path + " could not be opened");
    return ReadObj(file, materialNames, progress);
}

std::vector<ObjMtlMaterial> ReadMtl(std::string_view text) {
    std::istringstream stream{std::string(text)};
    std::map<std::string, int> names;
    std::vector<tinyobj::material_t> materials;
    std::string warnings;
    std::string errors;
    tinyobj::LoadMtl(&names, &materials, &stream, &warnings, &errors);
    // Only errors stop the read; warnings are dropped here, whereas ReadObj hands them on in the
    // model.
    if (!errors.empty()) throw ObjReadError(FirstLine(errors));
    std::vector<ObjMtlMaterial> result;
    result.reserve(materials.size());
    for (const auto& material : materials) {
        // The reader also hands back what came before the first "newmtl", without a name.
        if (material.name.empty()) continue;
        ObjMtlMaterial read;
        read.name = material.name;
        // The material's dissolve value becomes the colour's alpha.
        read.diffuse = Color(material.diffuse[0], material.diffuse[1], material.diffuse[2], material.dissolve);
        read.diffuseTexture = material.diffuse_texname;
        read.alphaTexture = material.alpha_texname;
        // A normal map named as such wins; the bump map fills in only when there is none.
        read.normalTexture = material.normal_texname.empty() ? material.bump_texname : material.normal_texname;
        result.push_back(std::move(read));
    }
    return result;
}

}  // namespace korvan
