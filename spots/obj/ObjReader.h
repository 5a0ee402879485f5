#pragma once
// Reading OBJ and MTL text into plain data, apart from the engine's objects, so that the OBJ
// geometry can be read on a worker thread and turned into meshes on the main thread.
//
// Coordinates stay as the file gives them (right-handed, counter-clockwise front faces); the
// spot mirrors its content container's x axis, which turns them into the engine's frame.

#include <functional>
#include <istream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace korvan {

// What was wrong with an OBJ or MTL file: the reader's own message.
class ObjReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One object or group of the file: per-corner vertices shared where the file's position,
// texture and normal indices agree, one triangle list per material used.
struct ObjMeshData {
    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;  // empty when the faces name no normals
    std::vector<Vector2> uv;       // empty when the faces name no texture coordinates
    std::vector<Color> colors;     // empty unless the file gives vertex colours
    std::vector<std::vector<int>> subMeshes;
    // For each sub-mesh, the index of its material in the names the read was given; -1 where the
    // file names none or one that is not there.
    std::vector<int> subMeshMaterials;
};

struct ObjModelData {
    std::vector<ObjMeshData> meshes;  // in file order; objects without faces are left out
    std::string warnings;             // what the reader skipped, for the log
};

// A material as an MTL file states it.
struct ObjMtlMaterial {
    std::string name;
    Color diffuse = Color::White();  // Kd, with d (dissolve) as alpha
    std::string diffuseTexture;      // map_Kd, as written; empty for none
    std::string alphaTexture;        // map_d, as written
    std::string normalTexture;       // bump or norm, as written
};

// Reads OBJ text. `materialNames` are the materials the faces may use (by "usemtl"), offered to
// every "mtllib" line whatever file it names. `progress`, when set, is called with values 0..1
// on the calling thread. Safe to run on any thread. A line the reader cannot use fails the read
// with ObjReadError naming it.
ObjModelData ReadObj(std::istream& text, const std::vector<std::string>& materialNames,
                     const std::function<void(float)>& progress = {});
// The same from a local file; a file that cannot be opened fails with ObjReadError.
ObjModelData ReadObjFile(const std::string& path, const std::vector<std::string>& materialNames,
                         const std::function<void(float)>& progress = {});

// Reads one MTL file's materials in file order; text without a "newmtl" gives none. Material
// statements the reader does not know are skipped.
std::vector<ObjMtlMaterial> ReadMtl(std::string_view text);

}  // namespace korvan
