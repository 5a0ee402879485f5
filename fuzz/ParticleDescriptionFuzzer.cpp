// Particle descriptions: the bytes read as binary glTF (or, when they do not start like one, as
// glTF text) for their descriptions, which are then built on a small scene. A description is
// either refused with a ParticlesFormatError or gives particle systems whose links stay inside it.

#include <cstdlib>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Runtime.h"
#include "spots/particles/ParticlesNodeUtility.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace korvan;
    static engine::Runtime runtime;
    static const bool quiet = [] {
        Log::SetMinimumLevel(LogLevel::Exception);
        return true;
    }();
    (void)quiet;
    static GltfImporter importer(nullptr, GltfImportSettings{false, engine::WrapMode::Once, false});
    const bool binary = size >= 4 && std::string_view(reinterpret_cast<const char*>(data), 4) == "glTF";
    const auto descriptions = binary ? ParticlesNodeUtility::ExtractJSONFromGLBBytes({data, size})
                                     : ParticlesNodeUtility::ExtractJSONFromGLTFText({reinterpret_cast<const char*>(data), size});
    if (descriptions.empty()) return 0;
    // Nodes 0..3 with the particles ids 1..4, whatever the input's own nodes are.
    GltfImport import;
    import.model.scenes.resize(1);
    for (int i = 0; i < 4; ++i) {
        tinygltf::Node node;
        tinygltf::Value::Object description;
        description["id"] = tinygltf::Value(i + 1);
        node.extensions["KORVAN_particles"] = tinygltf::Value(description);
        import.model.nodes.push_back(node);
        import.model.scenes[0].nodes.push_back(i);
    }
    import.model.materials.resize(1);
    auto parent = engine::GameObject::Create("fuzz");
    struct Destroy {
        engine::Ref<engine::GameObject> object;
        ~Destroy() { engine::Object::DestroyImmediate(engine::Ref<engine::Object>(object.Get())); }
    } destroy{parent};
    ParticlesNodeInstantiator instantiator(importer, import, engine::Ref<engine::Transform>(&parent->GetTransform()));
    instantiator.Instantiate(0);
    try {
        ParticlesNodeUtility::DeserializeAndProcessParticles(descriptions, instantiator);
    } catch (const ParticlesFormatError&) {
    }
    for (const auto& system : parent->GetComponentsInChildren<engine::ParticleSystem>(true)) {
        if (system->Main().maxParticles < 0) std::abort();
        for (const auto& entry : system->SubEmitters().subEmitters)
            if (!entry.system || &entry.system->GetTransform() == &system->GetTransform()) std::abort();
    }
    return 0;
}
