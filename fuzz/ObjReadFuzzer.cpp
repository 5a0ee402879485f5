// OBJ and MTL reading: the bytes read as an MTL file, then as an OBJ file offered the materials
// that gave, and the model built. Each read is either refused with an ObjReadError or gives
// meshes whose triangles only index their own vertices.

#include <cstdlib>
#include <map>
#include <sstream>

#include "fuzz/FuzzSupport.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Runtime.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"
#include "spots/obj/OBJLoading.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace korvan;
    static engine::Runtime runtime;
    static auto fallback = std::make_shared<render::Material>(render::Shader::Find(render::BuiltinShaders::UnlitColor));
    const std::string_view text = fuzz::Text(data, size);
    std::vector<std::string> names;
    std::map<std::string, std::shared_ptr<render::Material>> materials;
    try {
        for (const auto& material : ReadMtl(text)) {
            names.push_back(material.name);
            materials[material.name] = fallback;
        }
    } catch (const ObjReadError&) {
    }
    try {
        std::istringstream stream{std::string(text)};
        auto read = ReadObj(stream, names);
        for (const auto& mesh : read.meshes)
            for (const auto& triangles : mesh.subMeshes)
                for (int index : triangles)
                    if (index < 0 || index >= static_cast<int>(mesh.vertices.size())) std::abort();
        auto model = OBJLoaderWithMTLSupport::Build(std::move(read), "fuzz", names, materials, fallback);
        engine::Object::DestroyImmediate(engine::Ref<engine::Object>(model.Get()));
    } catch (const ObjReadError&) {
    }
    return 0;
}
