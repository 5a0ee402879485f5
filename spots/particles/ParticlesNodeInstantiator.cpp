/*
 * Makes a glTF scene's objects, finds them again by the particles id in their nodes' extension,
 * and runs queued linking work. Instantiate has to come before lookups, which read the import's
 * node objects, and Resolve after the systems that the queued functions look for have been made.
 */
#include "spots/particles/ParticlesNodeInstantiator.h"

#include <cmath>
#include <limits>

#include "spots/assets/gltf/KorvanGltfExtensions.h"

namespace korvan {

int ParticlesIdOf(const tinygltf::Node& node) {
    const auto found = node.extensions.find(std::string(KorvanGltfExtensionNames::Particles));
    if (found == node.extensions.end() || !found->second.IsObject()) return 0;
    const auto& id = found->second.Get("id");
    if (id.IsInt()) return id.GetNumberAsInt();
    if (id.IsNumber()) {
        // An id written as 5.0 counts as 5, while 5.5 or a value beyond int gives 0. The range is
        // tested before the cast, which would otherwise be undefined.
        const double value = id.GetNumberAsDouble();
        if (value == std::floor(value) && value >= std::numeric_limits<int>::min() &&
            value <= std::numeric_limits<int>::max())
            return static_cast<int>(value);
    }
    return 0;
}

ParticlesNodeInstantiator::ParticlesNodeInstantiator(const GltfImporter& importer, GltfImport& import,
                                                     engine::Ref<engine::Transform> parent)
    : importer_(importer), import_(import), parent_(std::move(parent)) {
    CustomExtensionsRegistry::Register(KorvanGltfExtensionNames::Particles);
}

ParticlesNodeInstantiator::~ParticlesNodeInstantiator() {
    CustomExtensionsRegistry::Unregister(KorvanGltfExtensionNames::Particles);
}

void ParticlesNodeInstantiator::Instantiate(int sceneIndex) { importer_.Instantiate(import_, sceneIndex, parent_); }

engine::Ref<engine::GameObject> ParticlesNodeInstantiator::LookupNodeObject(int particlesId) const {
    if (particlesId == 0) return nullptr;
    const auto& nodes = import_.model.nodes;
    // Walks backwards so that the last node wins among duplicates. A match without an object does
    // not end the search: if nodes 2 and 7 share an id and 7 has no object, node 2's object is
    // returned.
    for (std::size_t i = nodes.size(); i-- > 0;) {
        if (ParticlesIdOf(nodes[i]) != particlesId) continue;
        if (i < import_.nodeObjects.size() && import_.nodeObjects[i]) return import_.nodeObjects[i];
    }
    return nullptr;
}

bool ParticlesNodeInstantiator::HasParticlesId(int particlesId) const {
    if (particlesId == 0) return false;
    for (const auto& node : import_.model.nodes)
        if (ParticlesIdOf(node) == particlesId) return true;
    return false;
}

void ParticlesNodeInstantiator::Resolve() {
    // By index: a resolver may queue more, which reallocates the list.
    for (std::size_t i = 0; i < resolvers_.size(); ++i) {
        // Copied, since the call may grow the list and so move the function being run. Entries
        // stay queued afterwards, so a second Resolve would run them again.
        auto resolver = resolvers_[i];
        resolver(*this);
    }
}

}  // namespace korvan
