#pragma once
// The scene instantiator of a particles import: the importer's objects, the particle ids of the
// file's nodes, and the queue of work that links particle systems once all of them exist.

#include <functional>
#include <string>
#include <vector>

#include "spots/gltf/GltfImporter.h"

namespace korvan {

// One per import; the import and the importer outlive it. Registers "KORVAN_particles" as an
// accepted extension for its lifetime, so that files requiring it load. Main-thread only.
class ParticlesNodeInstantiator {
public:
    using Resolver = std::function<void(ParticlesNodeInstantiator&)>;

    ParticlesNodeInstantiator(const GltfImporter& importer, GltfImport& import, engine::Ref<engine::Transform> parent);
    ~ParticlesNodeInstantiator();
    ParticlesNodeInstantiator(const ParticlesNodeInstantiator&) = delete;
    ParticlesNodeInstantiator& operator=(const ParticlesNodeInstantiator&) = delete;

    // Makes the objects of scene `sceneIndex` under the parent.
    void Instantiate(int sceneIndex);

    // The object made for the last node in the file whose description has this particles id;
    // none for id 0, an unknown id, or a node that has no object.
    engine::Ref<engine::GameObject> LookupNodeObject(int particlesId) const;
    // Whether some node of the file has a description with this id (object or not).
    bool HasParticlesId(int particlesId) const;

    void AddResolver(Resolver resolver) { resolvers_.push_back(std::move(resolver)); }
    // Runs the queue in order; resolvers queued meanwhile run too, after those before them.
    void Resolve();

    GltfImport& Import() const { return import_; }
    const GltfImporter& Importer() const { return importer_; }

    // The descriptions read from the file before it was parsed.
    const std::vector<std::string>& Descriptions() const { return descriptions_; }
    void SetDescriptions(std::vector<std::string> descriptions) { descriptions_ = std::move(descriptions); }

private:
    const GltfImporter& importer_;
    GltfImport& import_;
    engine::Ref<engine::Transform> parent_;
    std::vector<Resolver> resolvers_;
    std::vector<std::string> descriptions_;
};

// The particles id of a node: its description's integer "id", or 0 without one.
int ParticlesIdOf(const tinygltf::Node& node);

}  // namespace korvan
