#pragma once
// Particle descriptions: the "KORVAN_particles" objects of a glTF file's nodes, read from the
// file before it is parsed, and built into running particle systems on the objects an import
// made for those nodes.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "spots/particles/ParticleJsonConverters.h"
#include "spots/particles/ParticlesNodeInstantiator.h"

namespace korvan::ParticlesNodeUtility {

// The descriptions of a local file in node order, each as JSON text: a binary glTF when the path
// ends with ".glb" in any case, a text glTF otherwise. A file without descriptions, a folder, or
// a file that cannot be read gives none (the failure is logged).
std::vector<std::string> GetRawJsonFromFile(const std::string& path);
std::vector<std::string> ExtractJSONFromGLBFile(const std::string& path);
std::vector<std::string> ExtractJSONFromGLTFFile(const std::string& path);
// The same from bytes already read: the first JSON chunk of a binary glTF, or glTF text.
std::vector<std::string> ExtractJSONFromGLBBytes(std::span<const std::uint8_t> bytes);
std::vector<std::string> ExtractJSONFromGLTFText(std::string_view text);

// Builds the particle systems of one import, whose objects exist: one per description that has a
// "renderer" and names a node object, set from the documented settings only, then linked to
// their collision planes and sub-emitters, and playing. A value of the wrong type fails with
// ParticlesFormatError naming it; systems built until then stay.
void DeserializeAndProcessParticles(const std::vector<std::string>& descriptions, ParticlesNodeInstantiator& instantiator);

}  // namespace korvan::ParticlesNodeUtility
