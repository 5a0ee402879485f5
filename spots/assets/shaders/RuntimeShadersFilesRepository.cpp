/*
 * Keeps a list of shader records in memory and mirrors it to one JSON file. Initialize() must come
 * first: it sets the path that Save() needs, loads the list and drops records whose bundle file is
 * gone. The lookups by name, url and path share TryGet(), which looks at the disk again at each
 * call, so a record counts only while its file exists. Add() and Remove() change the list in
 * memory and write it when asked to, which lets a caller put several changes into one Save().
 */
#include "spots/assets/shaders/RuntimeShadersFilesRepository.h"

#include <filesystem>
#include <system_error>

#include <fmt/chrono.h>
#include <fmt/format.h>

#include "platform/engine/Files.h"
#include "platform/engine/Log.h"
#include "platform/json/JsonFields.h"

namespace korvan {

namespace {

bool FileExists(const std::string& path) {
    std::error_code error;
    // The error_code overload reports a failed lookup as "no file" instead of throwing.
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

}  // namespace

std::string RuntimeShaderFilesRepositoryItem::ToString() const {
    return "[ShaderFileEntry] name: " + ShaderName + ", assetName: " + ShaderAssetName +
           ", bundlePath: " + AssetBundleFilePath + ", bundleUrl: " + AssetBundleUrl + ", " +
           fmt::format("lastUpdated: {:%Y-%m-%dT%H:%M:%SZ}", std::chrono::floor<std::chrono::seconds>(LastUpdated));
}

void RuntimeShaderFilesRepositoryItem::Describe(JsonFields<RuntimeShaderFilesRepositoryItem>& fields) {
    fields("ShaderName", &RuntimeShaderFilesRepositoryItem::ShaderName);
    fields("ShaderAssetName", &RuntimeShaderFilesRepositoryItem::ShaderAssetName);
    fields("AssetBundleFilePath", &RuntimeShaderFilesRepositoryItem::AssetBundleFilePath);
    fields("AssetBundleUrl", &RuntimeShaderFilesRepositoryItem::AssetBundleUrl);
    fields("LastUpdated", &RuntimeShaderFilesRepositoryItem::LastUpdated);
}

void RuntimeShadersFilesRepository::Root::Describe(JsonFields<Root>& fields) { fields("Items", &Root::Items); }

RuntimeShadersFilesRepository::RuntimeShadersFilesRepository(std::shared_ptr<IJsonSerializer> serializer)
    : serializer_(std::move(serializer)) {}

void RuntimeShadersFilesRepository::Initialize(const std::string& directory) {
    std::filesystem::create_directories(directory);
    rootFilePath_ = (std::filesystem::path(directory) / kFileName).string();
    // Starts from an empty list, so a second Initialize() with another directory keeps nothing of
    // the first.
    root_ = Root();
    if (!FileExists(rootFilePath_)) return;
    try {
        root_ = serializer_->Deserialize<Root>(engine::Files::ReadAllText(rootFilePath_));
    } catch (...) {
        Log::Warning("{} cannot be read ({}); the shader bundles will be downloaded again", rootFilePath_,
                     Log::Describe(std::current_exception()));
        root_ = Root();
        return;
    }
    auto& items = root_.Items;
    bool removed = false;
    // Runs from the back because erase() shifts the later elements down: erasing index 2 of 4
    // moves the old index 3 there, and that one has been checked already.
    for (std::size_t i = items.size(); i-- > 0;) {
        if (FileExists(items[i].AssetBundleFilePath)) continue;
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
        removed = true;
    }
    // Outside the try block above, so a failed write leaves Initialize() as an exception.
    if (removed) Save();
}

void RuntimeShadersFilesRepository::Add(const RuntimeShaderFilesRepositoryItem& item, bool autoSave) {
    // Duplicates are not looked for; a caller that replaces a bundle removes the old records
    // first.
    root_.Items.push_back(item);
    if (autoSave) Save();
}

bool RuntimeShadersFilesRepository::Remove(const RuntimeShaderFilesRepositoryItem& item, bool autoSave) {
    auto& items = root_.Items;
    const auto found = std::find(items.begin(), items.end(), item);
    if (found == items.end()) return false;
    // Erases the first equal record; further equal ones need further calls.
    items.erase(found);
    if (autoSave) Save();
    return true;
}

// Field is a pointer to one of the record's string members. The first match decides: the shaders
// of one bundle share its url and path, so those lookups yield the first of them. On false, item
// is left as it was.
template <typename Field>
bool RuntimeShadersFilesRepository::TryGet(Field field, const std::string& value,
                                           RuntimeShaderFilesRepositoryItem& item) const {
    for (const auto& candidate : root_.Items) {
        if (candidate.*field != value) continue;
        if (!FileExists(candidate.AssetBundleFilePath)) return false;
        item = candidate;
        return true;
    }
    return false;
}

bool RuntimeShadersFilesRepository::TryGetByName(const std::string& shaderName,
                                                 RuntimeShaderFilesRepositoryItem& item) const {
    return TryGet(&RuntimeShaderFilesRepositoryItem::ShaderName, shaderName, item);
}

bool RuntimeShadersFilesRepository::TryGetByUrl(const std::string& bundleUrl, RuntimeShaderFilesRepositoryItem& item) const {
    return TryGet(&RuntimeShaderFilesRepositoryItem::AssetBundleUrl, bundleUrl, item);
}

bool RuntimeShadersFilesRepository::TryGetByPath(const std::string& bundleFilePath,
                                                 RuntimeShaderFilesRepositoryItem& item) const {
    return TryGet(&RuntimeShaderFilesRepositoryItem::AssetBundleFilePath, bundleFilePath, item);
}

void RuntimeShadersFilesRepository::Save() {
    if (rootFilePath_.empty()) throw std::logic_error("the shader repository was not initialised");
    engine::Files::WriteAllTextAtomically(rootFilePath_, serializer_->Serialize(root_));
}

}  // namespace korvan
