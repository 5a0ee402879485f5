// glTF import: binary glTF (or, when the bytes do not start like one, glTF text) parsed and its
// first scene built. A file is either refused with a GltfImportError or gives objects whose
// meshes only index their own vertices.

#include <cstdlib>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Runtime.h"
#include "platform/render/Renderer.h"
#include "spots/gltf/GltfImporter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace korvan;
    static engine::Runtime runtime;
    static GltfImporter importer(nullptr, GltfImportSettings{false, engine::WrapMode::Once, false});
    std::unique_ptr<GltfImport> import;
    try {
        // No folder: nothing outside the bytes may be read.
        if (size >= 4 && std::string_view(reinterpret_cast<const char*>(data), 4) == "glTF")
            import = importer.LoadBinary({data, size}, {});
        else
            import = importer.LoadText({reinterpret_cast<const char*>(data), size}, {});
        const int scene = GltfImporter::SceneToInstantiate(import->model);
        if (scene < 0) return 0;
        auto parent = engine::GameObject::Create("fuzz");
        // What a refused file had built so far goes with this input, not at exit.
        struct Destroy {
            engine::Ref<engine::GameObject> object;
            ~Destroy() { engine::Object::DestroyImmediate(engine::Ref<engine::Object>(object.Get())); }
        } destroy{parent};
        importer.Instantiate(*import, scene, engine::Ref<engine::Transform>(&parent->GetTransform()));
        for (const auto& renderer : parent->GetComponentsInChildren<render::Renderer>(true)) {
            const auto* mesh = renderer->DrawnMesh();
            if (!mesh) continue;
            for (int index : mesh->Triangles())
                if (index < 0 || index >= static_cast<int>(mesh->Vertices().size())) std::abort();
        }
    } catch (const GltfImportError&) {
    }
    return 0;
}
