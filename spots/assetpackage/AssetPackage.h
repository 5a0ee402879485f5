#pragma once
// Asset packages: zip archives of glTF scenes and templates described by a JSON manifest (the
// format is documented in the README). Reading checks the whole package before anything of it
// is used.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/GameObject.h"

namespace korvan {

// What was wrong with a package; the text names the package and the fault.
class AssetPackageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A clip played by an audio source on one object of a scene or template.
struct AssetPackageAudio {
    std::string node;  // the object's name; empty: the scene's or template's own object
    std::string file;  // the audio file's entry in the archive
    bool loop = false;
};

struct AssetPackageScene {
    std::string path;  // the scene's glTF entry; empty paths are allowed and left out
    std::vector<AssetPackageAudio> audio;
};

struct AssetPackageAsset {
    std::string name;
    std::string kind;  // "template" is instantiated; other kinds are carried but not instantiated
    std::string file;
    std::vector<AssetPackageAudio> audio;
};

struct AssetPackageManifest {
    static constexpr int kFormat = 1;

    std::vector<AssetPackageScene> scenes;
    std::vector<AssetPackageAsset> assets;

    // Reads and checks manifest text; `hasEntry` tells whether the archive holds a file. Fails
    // with AssetPackageError naming the fault (without the package's name).
    static AssetPackageManifest Parse(std::string_view json, const std::function<bool(const std::string&)>& hasEntry);
};

// A package unpacked into its own folder of the temporary cache; the folder goes with the
// package object (or Unload). Main thread only.
class AssetPackage {
public:
    // Unpacks and checks `bytes`; `name` (the package's url) names it in messages.
    static std::shared_ptr<AssetPackage> Open(std::span<const std::uint8_t> bytes, const std::string& name);
    ~AssetPackage() { Unload(); }
    AssetPackage(const AssetPackage&) = delete;
    AssetPackage& operator=(const AssetPackage&) = delete;

    const std::string& Name() const { return name_; }
    const AssetPackageManifest& Manifest() const { return manifest_; }

    // Makes the objects of a glTF entry (its default scene, else its first) under one new object
    // named `objectName` at the scene root, active, with the entry's audio sources. What the
    // objects need of the import lives as long as they do. Fails with AssetPackageError.
    engine::Ref<engine::GameObject> Instantiate(const std::string& entry, const std::string& objectName,
                                                const std::vector<AssetPackageAudio>& audio) const;

    // Deletes the unpacked files; objects made from them stay.
    void Unload();

    // Where packages are unpacked, inside the app's temporary cache folder.
    static std::string TempDirectory();

private:
    AssetPackage(std::string name, std::string folder) : name_(std::move(name)), folder_(std::move(folder)) {}
    std::string PathOf(const std::string& entry) const;
    void AttachAudio(engine::GameObject& object, const std::vector<AssetPackageAudio>& audio) const;

    std::string name_;
    std::string folder_;
    AssetPackageManifest manifest_;
};

}  // namespace korvan
