/*
 * Opens a zipped asset package and makes scene objects from the glTF files in it. Open unpacks the
 * bytes into a temporary folder of their own and has the manifest parsed, with each file it names
 * checked against that folder. Instantiate then reads one entry from the folder, builds its
 * objects and attaches the audio it is given. The folder path is the shared state: it is set from
 * the start, Unload deletes the folder and clears the path, and Instantiate refuses to work once
 * it is empty.
 */
#include "spots/assetpackage/AssetPackage.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/engine/Application.h"
#include "platform/engine/Files.h"
#include "platform/engine/Guid.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/media/AudioDecoder.h"
#include "platform/media/AudioSource.h"
#include "spots/gltf/GLTFSceneDownloader.h"
#include "spots/gltf/GltfImporter.h"
#include "spots/gltf/ZipUnpacker.h"

namespace korvan {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Compares from the last character backwards: "Room.GLB" matches ".glb" after four steps. The
// length test keeps the walk inside the text, and the casts are needed because tolower is
// undefined for negative char values.
bool EndsWithNoCase(std::string_view text, std::string_view ending) {
    if (text.size() < ending.size()) return false;
    return std::equal(ending.rbegin(), ending.rend(), text.rbegin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}
bool IsModel(std::string_view entry) { return EndsWithNoCase(entry, ".gltf") || EndsWithNoCase(entry, ".glb"); }

// A null member counts as missing. An optional one then gives empty text, while "required" demands
// only that the text is present: "" still passes, so a caller that cannot use empty text must test
// for it.
std::string TextMember(const json& object, const char* key, const std::string& where, bool required) {
    auto found = object.find(key);
    if (found == object.end() || found->is_null()) {
        if (required) throw AssetPackageError(where + " has no \"" + key + "\"");
        return {};
    }
    if (!found->is_string()) throw AssetPackageError(where + "'s \"" + key + "\" is not text");
    return found->get<std::string>();
}

// Returns null for a missing or null member, which callers treat as an empty list. The pointer
// leads into the given object and is valid only as long as that lives.
const json* ArrayMember(const json& object, const char* key, const std::string& where) {
    auto found = object.find(key);
    if (found == object.end() || found->is_null()) return nullptr;
    if (!found->is_array()) throw AssetPackageError(where + "'s \"" + key + "\" is not an array");
    return &*found;
}

// An entry the manifest names: inside the archive, and there.
void CheckEntry(const std::string& entry, const std::string& where,
                const std::function<bool(const std::string&)>& hasEntry) {
    // This test comes first because the hasEntry passed by Open joins the name to the package
    // folder and asks the file system; a name that climbs out would otherwise be looked up
    // elsewhere.
    if (!ZipUnpacker::StaysInside(entry)) throw AssetPackageError(where + " names '" + entry + "', which leaves the package");
    if (!hasEntry(entry)) throw AssetPackageError(where + " names '" + entry + "', which the package does not hold");
}

std::vector<AssetPackageAudio> ReadAudio(const json& owner, const std::string& where,
                                         const std::function<bool(const std::string&)>& hasEntry) {
    std::vector<AssetPackageAudio> audio;
    const json* list = ArrayMember(owner, "audio", where);
    if (!list) return audio;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const std::string at = where + "'s audio " + std::to_string(i);
        const json& item = (*list)[i];
        if (!item.is_object()) throw AssetPackageError(at + " is not an object");
        AssetPackageAudio read;
        read.node = TextMember(item, "node", at, false);
        read.file = TextMember(item, "file", at, true);
        CheckEntry(read.file, at, hasEntry);
        // Unlike the text and array members, a null "loop" is an error; only a missing one keeps
        // the default.
        if (auto loop = item.find("loop"); loop != item.end()) {
            if (!loop->is_boolean()) throw AssetPackageError(at + "'s \"loop\" is not true or false");
            read.loop = loop->get<bool>();
        }
        audio.push_back(std::move(read));
    }
    return audio;
}

// The objects of one import and what they need of it.
class PackageImportHolder final : public engine::CopyableComponent<PackageImportHolder> {
public:
    PackageImportHolder() = default;
    PackageImportHolder(const PackageImportHolder&) = default;
    // Copying the component copies this pointer, so copied objects share one import, which is
    // freed with the last holder. The void pointer still runs the destructor of the type it was
    // created with.
    std::shared_ptr<void> keep;
};

// Searches inactive objects too. When several share a name, the first in the order of the
// component list wins; null means that none has it.
engine::Ref<engine::GameObject> FindNamed(engine::GameObject& root, const std::string& name) {
    for (const auto& transform : root.GetComponentsInChildren<engine::Transform>(true))
        if (transform->GetGameObject().Name() == name) return engine::Ref<engine::GameObject>(&transform->GetGameObject());
    return nullptr;
}

}  // namespace

// Stops at the first problem with an AssetPackageError that says where it lies, so a returned
// manifest has passed all the checks below. Members it does not look up are ignored.
AssetPackageManifest AssetPackageManifest::Parse(std::string_view text,
                                                 const std::function<bool(const std::string&)>& hasEntry) {
    json document;
    try {
        document = json::parse(text);
    } catch (const json::exception& error) {
        throw AssetPackageError(std::string("the manifest is not valid JSON: ") + error.what());
    }
    if (!document.is_object()) throw AssetPackageError("the manifest is not a JSON object");
    auto format = document.find("format");
    // The integer test runs before the value is read. A number written with a decimal point is a
    // float to the parser and is refused even if it is equal.
    if (format == document.end() || !format->is_number_integer() || format->get<long long>() != kFormat)
        throw AssetPackageError("the manifest's \"format\" is not " + std::to_string(kFormat));

    AssetPackageManifest manifest;
    if (const json* scenes = ArrayMember(document, "scenes", "the manifest")) {
        for (std::size_t i = 0; i < scenes->size(); ++i) {
            const std::string where = "scene " + std::to_string(i);
            const json& item = (*scenes)[i];
            if (!item.is_object()) throw AssetPackageError(where + " is not an object");
            AssetPackageScene scene;
            scene.path = TextMember(item, "path", where, true);
            // A scene must have a "path", but it may be empty: the file checks are then skipped
            // and the scene is kept, with its audio.
            if (!scene.path.empty()) {
                CheckEntry(scene.path, where, hasEntry);
                if (!IsModel(scene.path)) throw AssetPackageError(where + " names '" + scene.path + "', which is not glTF");
            }
            scene.audio = ReadAudio(item, where, hasEntry);
            manifest.scenes.push_back(std::move(scene));
        }
    }
    if (const json* assets = ArrayMember(document, "assets", "the manifest")) {
        std::set<std::string> names;
        for (std::size_t i = 0; i < assets->size(); ++i) {
            std::string where = "asset " + std::to_string(i);
            const json& item = (*assets)[i];
            if (!item.is_object()) throw AssetPackageError(where + " is not an object");
            AssetPackageAsset asset;
            asset.name = TextMember(item, "name", where, true);
            if (asset.name.empty()) throw AssetPackageError(where + " has an empty \"name\"");
            // Insert reports false for a name already present. The comparison is exact, so "Door"
            // and "door" are two different assets.
            if (!names.insert(asset.name).second) throw AssetPackageError("two assets are named '" + asset.name + "'");
            where = "asset '" + asset.name + "'";
            asset.kind = TextMember(item, "kind", where, true);
            asset.file = TextMember(item, "file", where, true);
            CheckEntry(asset.file, where, hasEntry);
            // Only templates are tied to a file type; other kinds, even unknown ones, pass with
            // whatever existing file they name.
            if (asset.kind == "template" && !IsModel(asset.file))
                throw AssetPackageError(where + " is a template whose file '" + asset.file + "' is not glTF");
            asset.audio = ReadAudio(item, where, hasEntry);
            manifest.assets.push_back(std::move(asset));
        }
    }
    return manifest;
}

std::string AssetPackage::TempDirectory() {
    return (fs::path(engine::Application::TemporaryCachePath()) / "AssetPackages").string();
}

// Each call works in a new folder under TempDirectory, named by a fresh id without hyphens, so two
// openings of the same package do not collide. It holds package.zip and, beside it, "content" with
// the unpacked entries. The package object knows its path before anything is written, so that a
// failure at a later step can be cleaned up through Unload.
std::shared_ptr<AssetPackage> AssetPackage::Open(std::span<const std::uint8_t> bytes, const std::string& name) {
    std::string id = Guid::NewGuid().ToString();
    id.erase(std::remove(id.begin(), id.end(), '-'), id.end());
    const fs::path folder = fs::path(TempDirectory()) / id;
    std::shared_ptr<AssetPackage> package(new AssetPackage(name, (folder / "content").string()));
    const fs::path archive = folder / "package.zip";
    try {
        engine::Files::CreateDirectory(folder.string());
        engine::Files::WriteAllBytesAtomically(archive.string(), bytes);
        ZipUnpacker::Unpack(archive.string(), package->folder_);
        // Once unpacked, the archive would only take up disk space until Unload.
        engine::Files::DeleteQuietly(archive.string());
        const std::string manifest = (fs::path(package->folder_) / "manifest.json").string();
        if (!engine::Files::Exists(manifest)) throw AssetPackageError("it has no manifest.json");
        package->manifest_ = AssetPackageManifest::Parse(engine::Files::ReadAllText(manifest), [&](const std::string& entry) {
            // A directory of that name does not count as an entry.
            return fs::is_regular_file(package->PathOf(entry));
        });
    } catch (const std::exception& error) {
        package->Unload();
        // Failures of the file system, the unpacking and the manifest all leave as one error type,
        // with the cause's text after the package name.
        throw AssetPackageError("the asset package " + name + " could not be read: " + error.what());
    }
    return package;
}

void AssetPackage::AttachAudio(engine::GameObject& object, const std::vector<AssetPackageAudio>& audio) const {
    for (const auto& entry : audio) {
        // An empty node name means the object itself. A name that is not found throws, and
        // Instantiate then destroys the whole object.
        auto target = entry.node.empty() ? engine::Ref<engine::GameObject>(&object) : FindNamed(object, entry.node);
        if (!target) throw AssetPackageError("its audio names the object '" + entry.node + "', which it does not have");
        const auto bytes = engine::Files::ReadAllBytes(PathOf(entry.file));
        // The clip is named after the file without folder and extension: "sounds/door.ogg" gives
        // "door". Each entry decodes its own clip and adds its own source, even when two share a
        // file or a target.
        auto clip = media::DecodeAudio(bytes, media::AudioTypeFromFileName(entry.file), fs::path(entry.file).stem().string());
        auto source = target->AddComponent<media::AudioSource>();
        source->SetClip(std::move(clip));
        source->SetLoop(entry.loop);
        source->SetPlayOnAwake(true);
    }
}

std::string AssetPackage::PathOf(const std::string& entry) const { return (fs::path(folder_) / entry).string(); }

void AssetPackage::Unload() {
    if (folder_.empty()) return;
    std::error_code ignored;
    // The stored path ends in "content", so its parent is removed, which also takes an archive
    // left by a failed Open. Errors are ignored, and the cleared path makes a second call do
    // nothing.
    fs::remove_all(fs::path(folder_).parent_path(), ignored);
    folder_.clear();
}

engine::Ref<engine::GameObject> AssetPackage::Instantiate(const std::string& entry, const std::string& objectName,
                                                          const std::vector<AssetPackageAudio>& audio) const {
    if (folder_.empty()) throw AssetPackageError("the asset package " + name_ + " is unloaded");
    // Bundled so that one pointer keeps the whole import alive. Members are destroyed in reverse
    // order, so the function goes before the importer and import it was made from.
    struct Loaded {
        GltfImporter importer{nullptr, GltfImportSettings{true, engine::WrapMode::Once, true}};
        GltfImport import;
        GltfSceneInstantiateFunction instantiate;
    };
    auto loaded = std::make_shared<Loaded>();
    auto object = engine::GameObject::Create(objectName);
    try {
        // Made before the file is read, so that the system's extensions are known while it is.
        loaded->instantiate = InstantiatorProviderDelegate::KorvanScene()->Create(
            loaded->importer, loaded->import, engine::Ref<engine::Transform>(&object->GetTransform()));
        const std::string path = PathOf(entry);
        if (EndsWithNoCase(entry, ".glb")) {
            const auto bytes = engine::Files::ReadAllBytes(path);
            // The folder is passed along because a .glb may still refer to files beside it.
            loaded->importer.LoadBinary(loaded->import, bytes, fs::path(path).parent_path().string());
        } else {
            loaded->importer.LoadFile(loaded->import, path);
        }
        const int scene = GltfImporter::SceneToInstantiate(loaded->import.model);
        // With a negative index no scene is built, yet the object is still returned and gets its
        // audio.
        if (scene >= 0) loaded->instantiate(scene);
        // Ties the import to the object's lifetime; without the holder it would be freed on
        // return.
        object->AddComponent<PackageImportHolder>()->keep = loaded;
        AttachAudio(*object, audio);
    } catch (const std::exception& error) {
        // Removes the half-built object, so the caller gets either a finished one or an error.
        engine::Object::Destroy(engine::Ref<engine::Object>(object.Get()));
        throw AssetPackageError("'" + entry + "' of the asset package " + name_ + " could not be made: " + error.what());
    }
    return object;
}

}  // namespace korvan
