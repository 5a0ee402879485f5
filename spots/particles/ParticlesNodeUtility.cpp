/*
 * Takes particle descriptions out of glTF files and applies them to the objects made from those
 * files. The extracting functions return each description as JSON text; on failure they log and
 * return an empty list. DeserializeAndProcessParticles needs the scene's objects to exist: it
 * parses the texts, sets up the systems one by one and queues their collision planes and
 * sub-emitters on the instantiator. The queue runs after the last description, when every system a
 * link may name has been made. A malformed description throws in this stage, which also leaves the
 * queue unrun.
 */
#include "spots/particles/ParticlesNodeUtility.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

#include <fmt/format.h>

#include "platform/engine/Log.h"
#include "platform/engine/ParticleSystem.h"
#include "spots/assets/gltf/KorvanGltfExtensions.h"
#include "spots/particles/ParticleJsonValues.h"
#include "spots/particles/ParticleSystemRenderer.h"

namespace korvan::ParticlesNodeUtility {

namespace {

using particles::Json;

// Both tags are four ASCII characters read as a little-endian number: "glTF" is stored as 67 6C 54
// 46 and so reads as 0x46546C67.
constexpr std::uint32_t kGlbMagic = 0x46546C67;  // "glTF"
constexpr std::uint32_t kJsonChunk = 0x4E4F534A;  // "JSON"

// Starts at the highest byte, so the result is little-endian on any machine: 02 00 00 00 gives 2.
// The caller must have checked that four bytes are left at `at`.
std::uint32_t ReadU32(std::span<const std::uint8_t> bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | bytes[at + i];
    return value;
}

// Keeps node order but skips nodes without a description, so an index in the result is not a node
// index; descriptions find their node by id. A document of another shape gives an empty list, not
// an error.
std::vector<std::string> DescriptionsOf(const Json& document) {
    std::vector<std::string> found;
    if (!document.is_object()) return found;
    const auto nodes = document.find("nodes");
    if (nodes == document.end() || !nodes->is_array()) return found;
    for (const auto& node : *nodes) {
        if (!node.is_object()) continue;
        const auto extensions = node.find("extensions");
        if (extensions == node.end() || !extensions->is_object()) continue;
        const auto description = extensions->find(KorvanGltfExtensionNames::Particles);
        if (description != extensions->end()) found.push_back(description->dump());
    }
    return found;
}

std::vector<char> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::ios_base::failure(fmt::format("'{}' cannot be opened", path));
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    if (in.bad()) throw std::ios_base::failure(fmt::format("'{}' cannot be read", path));
    return bytes;
}

bool IsGlbPath(const std::string& path) {
    // Without this check the subtraction below would wrap around for a shorter path and substr
    // would throw.
    if (path.size() < 4) return false;
    std::string ending = path.substr(path.size() - 4);
    // The cast to unsigned char is required: std::toupper is undefined for the negative values a
    // plain char can have.
    for (auto& c : ending) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return ending == ".GLB";
}

}  // namespace

std::vector<std::string> ExtractJSONFromGLBBytes(std::span<const std::uint8_t> bytes) {
    // The size test comes first, so both the magic number and the version can be read without
    // passing the end.
    if (bytes.size() < 8 || ReadU32(bytes, 0) != kGlbMagic) {
        Log::Error("Not a binary file.");
        return {};
    }
    if (ReadU32(bytes, 4) != 2) {
        Log::Error("Invalid GLB version.");
        return {};
    }
    // Chunks start after the 12-byte file header. The loop is bounded by the bytes actually
    // present, not by the total length that the header states.
    std::size_t at = 12;
    while (at < bytes.size()) {
        // Each chunk begins with eight bytes, its length and then its type, which must be there
        // before they are read.
        if (bytes.size() - at < 8) {
            Log::Error("Chunk incomplete.");
            return {};
        }
        const std::size_t length = ReadU32(bytes, at), type = ReadU32(bytes, at + 4);
        at += 8;
        // Compared with what is left, not by adding to `at`, so a huge length cannot overflow the
        // sum.
        if (length > bytes.size() - at) {
            Log::Error("Chunk incomplete.");
            return {};
        }
        if (type == kJsonChunk) {
            try {
                const auto* text = reinterpret_cast<const char*>(bytes.data() + at);
                // The first JSON chunk decides the result; chunks after it are not looked at.
                return DescriptionsOf(Json::parse(text, text + length));
            } catch (const std::exception& e) {
                Log::Error("An exception occurred: {}", e.what());
                return {};
            }
        }
        // Moves to the next chunk header: a chunk at 12 with length 20 has its data at 20 and the
        // next header at 40.
        at += length;
    }
    // Reached when no chunk is JSON; this gives an empty list without a log entry.
    return {};
}

std::vector<std::string> ExtractJSONFromGLTFText(std::string_view text) {
    try {
        auto found = DescriptionsOf(Json::parse(text));
        // Unlike the binary form, text without any particle description is logged as an error,
        // though the result is the same empty list.
        if (found.empty()) Log::Error("Path not found in the JSON file.");
        return found;
    } catch (const std::exception& e) {
        Log::Error("An error occurred: {}", e.what());
        return {};
    }
}

std::vector<std::string> ExtractJSONFromGLBFile(const std::string& path) {
    std::vector<char> bytes;
    try {
        bytes = ReadFile(path);
    } catch (const std::ios_base::failure& e) {
        Log::Error("An IO exception occurred: {}", e.what());
        return {};
    }
    return ExtractJSONFromGLBBytes({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

std::vector<std::string> ExtractJSONFromGLTFFile(const std::string& path) {
    std::vector<char> bytes;
    try {
        bytes = ReadFile(path);
    } catch (const std::exception& e) {
        Log::Error("An error occurred: {}", e.what());
        return {};
    }
    return ExtractJSONFromGLTFText({bytes.data(), bytes.size()});
}

std::vector<std::string> GetRawJsonFromFile(const std::string& path) {
    // With an error code, a path that cannot be examined counts as no directory instead of
    // throwing; the readers below then log that it cannot be opened.
    std::error_code error;
    // An unpacked package: its files are not looked into.
    if (std::filesystem::is_directory(path, error)) return {};
    // Any ending other than .glb, in upper or lower case, is read as glTF text.
    return IsGlbPath(path) ? ExtractJSONFromGLBFile(path) : ExtractJSONFromGLTFFile(path);
}

namespace {

// Builds one description's particle system and queues its links; holds the systems made so far
// by particles id (a later description with the same id replaces the entry).
class ParticleSystemConverter {
public:
    explicit ParticleSystemConverter(ParticlesNodeInstantiator& instantiator) : instantiator_(instantiator) {}

    void Build(const Json& description, std::size_t number);

private:
    void ApplyRenderer(ParticleSystemRenderer& renderer, const Json& settings, const std::string& where);
    void ApplyMain(engine::ParticleSystem& system, const Json& settings, const std::string& where);
    void QueueCollisionPlanes(engine::Ref<engine::ParticleSystem> system, const Json& wrapper, const std::string& where);
    void QueueSubEmitters(engine::Ref<engine::ParticleSystem> system, const Json& wrapper, const std::string& where);
    std::shared_ptr<render::Material> MaterialAt(const Json& value, const std::string& what);
    std::vector<int> IdList(const Json& wrapper, const char* key, const std::string& where);

    ParticlesNodeInstantiator& instantiator_;
    std::map<int, engine::Ref<engine::ParticleSystem>> systems_;
};

// Null means the key is absent; a key holding JSON null gives a pointer to that null value, which
// callers must test separately. The pointer is valid only while `object` lives unchanged.
const Json* Member(const Json& object, const char* key) {
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

// Returns its argument, so it can wrap a value in a loop header or be called just for the check.
const Json& ObjectOf(const Json& value, const std::string& what) {
    if (!value.is_object()) throw ParticlesFormatError(fmt::format("{} must be an object, not {}", what, value.dump()));
    return value;
}

std::shared_ptr<render::Material> ParticleSystemConverter::MaterialAt(const Json& value, const std::string& what) {
    // Null and an index outside the file's materials both mean no material; a value that is not a
    // whole number throws.
    if (value.is_null()) return nullptr;
    const int index = particles::ReadInt(value, what);
    auto& import = instantiator_.Import();
    if (index < 0 || index >= static_cast<int>(import.model.materials.size())) return nullptr;
    return instantiator_.Importer().MaterialOf(import, index);
}

void ParticleSystemConverter::ApplyRenderer(ParticleSystemRenderer& renderer, const Json& settings,
                                            const std::string& where) {
    // Settings are applied in the order of the description, so of "material" and "materials" the
    // later one stands. Unknown keys are ignored.
    for (const auto& [key, value] : ObjectOf(settings, where).items()) {
        const std::string what = where + "." + key;
        if (key == "enabled") renderer.SetEnabled(particles::ReadBool(value, what));
        else if (key == "receiveShadows") renderer.SetReceiveShadows(particles::ReadBool(value, what));
        else if (key == "shadowCastingMode") renderer.SetShadowCastingMode(particles::ReadCode(value, 0, 3, what));
        else if (key == "lightProbeUsage") renderer.SetLightProbeUsage(particles::ReadInt(value, what));
        else if (key == "sortingLayerID") renderer.SetSortingLayerID(particles::ReadInt(value, what));
        else if (key == "sortingOrder") renderer.SetSortingOrder(particles::ReadInt(value, what));
        else if (key == "lightmapIndex") renderer.SetLightmapIndex(particles::ReadInt(value, what));
        else if (key == "lightmapScaleOffset") {
            // A null vector leaves the current scale and offset unchanged.
            if (auto scaleOffset = particles::ReadVector<4>(value, what)) renderer.SetLightmapScaleOffset(*scaleOffset);
        } else if (key == "material" || key == "sharedMaterial") {
            auto material = MaterialAt(value, what);
            // No material gives an empty list, not a list holding one null, so a null "material"
            // clears what was set before.
            renderer.SetSharedMaterials(material ? std::vector<std::shared_ptr<render::Material>>{material}
                                                 : std::vector<std::shared_ptr<render::Material>>{});
        } else if (key == "materials" || key == "sharedMaterials") {
            // A null list keeps the present materials, unlike a null single material.
            if (value.is_null()) continue;
            if (!value.is_array()) throw ParticlesFormatError(fmt::format("{} must be a list of material indices", what));
            std::vector<std::shared_ptr<render::Material>> materials;
            // Entries without a usable material stay in the list as null, so those after them keep
            // their slots: [0, null, 2] gives three slots.
            for (std::size_t i = 0; i < value.size(); ++i)
                materials.push_back(MaterialAt(value[i], fmt::format("{}[{}]", what, i)));
            renderer.SetSharedMaterials(std::move(materials));
        } else if (key == "name") {
            if (!value.is_string()) throw ParticlesFormatError(fmt::format("{} must be a text", what));
            renderer.GetGameObject().SetName(value.get<std::string>());
        }
    }
}

void ParticleSystemConverter::ApplyMain(engine::ParticleSystem& system, const Json& settings, const std::string& where) {
    // Values out of range are treated by kind: a simulationSpace or scalingMode code outside 0 to
    // 2 throws, while a negative maxParticles becomes 0.
    auto& main = system.Main();
    for (const auto& [key, value] : ObjectOf(settings, where).items()) {
        const std::string what = where + "." + key;
        if (key == "simulationSpace")
            main.simulationSpace = static_cast<engine::ParticleSystemSimulationSpace>(particles::ReadCode(value, 0, 2, what));
        else if (key == "simulationSpeed") main.simulationSpeed = particles::ReadFloat(value, what);
        else if (key == "scalingMode")
            main.scalingMode = static_cast<engine::ParticleSystemScalingMode>(particles::ReadCode(value, 0, 2, what));
        else if (key == "maxParticles") main.maxParticles = std::max(particles::ReadInt(value, what), 0);
        else if (key == "customSimulationSpace") {
            // A node reference: {"id": particles id}. An id no node has keeps the setting.
            if (!value.is_object()) {
                // Anything but an object, null included, clears the reference.
                main.customSimulationSpace = nullptr;
                continue;
            }
            const Json* id = Member(value, "id");
            if (!id) throw ParticlesFormatError(fmt::format("{} has no id", what));
            const int particlesId = particles::ReadInt(*id, what + ".id");
            if (!instantiator_.HasParticlesId(particlesId)) continue;
            auto object = instantiator_.LookupNodeObject(particlesId);
            // The id is known here, but its node may have no object; in that case the setting is
            // cleared, not kept.
            main.customSimulationSpace = object ? engine::Ref<engine::Transform>(&object->GetTransform()) : nullptr;
        }
    }
}

std::vector<int> ParticleSystemConverter::IdList(const Json& wrapper, const char* key, const std::string& where) {
    std::vector<int> values;
    const Json* list = Member(wrapper, key);
    // A missing or null list counts as empty, so a sub-emitter block without any of its three
    // lists passes the length check and adds nothing.
    if (!list || list->is_null()) return values;
    if (!list->is_array()) throw ParticlesFormatError(fmt::format("{}.{} must be a list of whole numbers", where, key));
    for (std::size_t i = 0; i < list->size(); ++i)
        values.push_back(particles::ReadInt((*list)[i], fmt::format("{}.{}[{}]", where, key, i)));
    return values;
}

void ParticleSystemConverter::QueueCollisionPlanes(engine::Ref<engine::ParticleSystem> system, const Json& wrapper,
                                                   const std::string& where) {
    const auto ids = IdList(ObjectOf(wrapper, where), "instanceIds", where);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        // Everything is captured by value, because the description and the id list are gone by the
        // time the queue runs. The object is looked up then, and an id without one adds no plane.
        instantiator_.AddResolver([system, id = ids[i], i, count = ids.size()](ParticlesNodeInstantiator& nodes) {
            Log::Debug("indx:{} length:{}", i, count);
            auto plane = nodes.LookupNodeObject(id);
            if (plane && system) system->Collision().AddPlane(engine::Ref<engine::Transform>(&plane->GetTransform()));
        });
    }
}

void ParticleSystemConverter::QueueSubEmitters(engine::Ref<engine::ParticleSystem> system, const Json& wrapper,
                                               const std::string& where) {
    ObjectOf(wrapper, where);
    const auto ids = IdList(wrapper, "instanceIds", where);
    const auto types = IdList(wrapper, "subEmitterTypes", where);
    const auto properties = IdList(wrapper, "subEmitterProperties", where);
    // The lists are read in parallel, entry i of each describing one sub-emitter, so unequal
    // lengths are refused before anything is indexed: two ids with one type throw.
    if (types.size() != ids.size() || properties.size() != ids.size())
        throw ParticlesFormatError(fmt::format("{} has {} instance ids, {} types and {} properties; each sub-emitter needs one of each",
                                               where, ids.size(), types.size(), properties.size()));
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (types[i] < 0 || types[i] > 4)
            throw ParticlesFormatError(fmt::format("{}.subEmitterTypes[{}] ({}) is not 0 to 4", where, i, types[i]));
        if (properties[i] < 0 || properties[i] > engine::InheritEverything)
            throw ParticlesFormatError(fmt::format("{}.subEmitterProperties[{}] ({}) is not 0 to 31", where, i, properties[i]));
        // Has to wait for the queue: the child's particle system may come from a description built
        // after this one, and GetComponent would not find it yet.
        instantiator_.AddResolver([system, id = ids[i], type = types[i], flags = properties[i], i,
                                   count = ids.size()](ParticlesNodeInstantiator& nodes) {
            Log::Debug("indx:{} length:{}", i, count);
            auto object = nodes.LookupNodeObject(id);
            if (!object || !system) return;
            auto child = object->GetComponent<engine::ParticleSystem>();
            // The named object exists but has no particle system, for example because its
            // description lacks a renderer; the link is dropped quietly.
            if (!child) return;
            auto& parent = system->GetTransform();
            // A system that holds this one cannot become its child.
            if (&child->GetTransform() == &parent || parent.IsChildOf(child->GetTransform())) {
                Log::Warning("particles id {} cannot be a sub-emitter of a system below it", id);
                return;
            }
            child->GetTransform().SetParent(engine::Ref<engine::Transform>(&parent), true);
            system->SubEmitters().AddSubEmitter(child, static_cast<engine::ParticleSystemSubEmitterType>(type), flags);
        });
    }
}

// Looks for the renderer settings first, then finds the object, applies the renderer and module
// settings, then the system's own, and finally starts it. `number` is the position in the list and
// serves only to name the description in messages.
void ParticleSystemConverter::Build(const Json& description, std::size_t number) {
    const Json* renderer = nullptr;
    for (const auto& [key, value] : description.items()) {
        std::string lower = key;
        // Only this key is matched without regard to case, and the first match is taken; the other
        // keys must be spelled exactly.
        for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (lower == "renderer") {
            renderer = &value;
            break;
        }
    }
    // A description without renderer settings makes no system. This comes before the id check, so
    // such a description may also lack an id.
    if (!renderer) return;
    std::string where = fmt::format("particle description {}", number);
    const Json* idValue = Member(description, "id");
    if (!idValue) throw ParticlesFormatError(where + " has no id");
    const int id = particles::ReadInt(*idValue, where + ".id");
    where = fmt::format("particle description {} (id {})", number, id);

    auto object = instantiator_.LookupNodeObject(id);
    if (!object) {
        Log::Warning("{} names no node object; it makes no particle system", where);
        return;
    }
    // Existing components are reused, so a second description with the same id changes the same
    // system instead of adding another.
    auto system = object->GetOrAddComponent<engine::ParticleSystem>();
    auto drawer = object->GetOrAddComponent<ParticleSystemRenderer>();
    systems_[id] = system;
    // Stopped and emptied before its settings change; Play at the end starts it again.
    system->Stop(true, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
    system->Clear(true);
    ApplyRenderer(*drawer, *renderer, where + ".renderer");

    for (const auto& [key, value] : description.items()) {
        const std::string what = where + "." + key;
        // Emission and textureSheetAnimation are only checked to be objects here, and keys not
        // named in this chain are passed over.
        if (key == "main") ApplyMain(*system, value, what);
        else if (key == "collision") QueueCollisionPlanes(system, value, what);
        else if (key == "subEmitters") QueueSubEmitters(system, value, what);
        else if (key == "emission" || key == "textureSheetAnimation") ObjectOf(value, what);
    }
    // The settings of the system itself.
    for (const auto& [key, value] : description.items()) {
        // A separate pass, so seed and time are set after the modules above, wherever their keys
        // stand in the description.
        const std::string what = where + "." + key;
        if (key == "useAutoRandomSeed") system->SetUseAutoRandomSeed(particles::ReadBool(value, what));
        else if (key == "randomSeed") system->SetRandomSeed(particles::ReadUnsigned(value, what));
        else if (key == "time") system->SetTime(particles::ReadFloat(value, what));
    }
    auto& main = system->Main();
    // Must follow the main settings, which may choose the space. Local is replaced by Custom with
    // this object's own transform, so a customSimulationSpace given together with Local is
    // overwritten.
    if (main.simulationSpace == engine::ParticleSystemSimulationSpace::Local) {
        main.simulationSpace = engine::ParticleSystemSimulationSpace::Custom;
        main.customSimulationSpace = engine::Ref<engine::Transform>(&object->GetTransform());
    }
    // The links are still queued at this point, so planes and sub-emitters are added to a system
    // that has already been started.
    system->Play(true);
}

}  // namespace

void DeserializeAndProcessParticles(const std::vector<std::string>& descriptions, ParticlesNodeInstantiator& instantiator) {
    ParticleSystemConverter converter(instantiator);
    for (std::size_t i = 0; i < descriptions.size(); ++i) {
        Json description;
        try {
            description = Json::parse(descriptions[i]);
        } catch (const std::exception& e) {
            // The number counts from 0, so the second description is reported as 1.
            throw ParticlesFormatError(fmt::format("particle description {} is not JSON: {}", i, e.what()));
        }
        // Other JSON values, such as null, are skipped but still counted, so the numbers in
        // messages match positions in the list.
        if (!description.is_object()) continue;
        converter.Build(description, i);
    }
    // Runs once all systems exist, and also for an empty list, so work that others queued on the
    // instantiator is still done.
    instantiator.Resolve();
}

}  // namespace korvan::ParticlesNodeUtility
