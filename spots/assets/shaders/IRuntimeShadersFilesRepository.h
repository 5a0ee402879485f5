#pragma once
// The record of which runtime shader lives in which downloaded bundle file.

#include <chrono>
#include <string>

#include "platform/json/JsonRecord.h"

namespace korvan {

// One per shader of a downloaded bundle.
class RuntimeShaderFilesRepositoryItem {
public:
    std::string ShaderName;           // the name models ask for
    std::string ShaderAssetName;      // the asset inside the bundle
    std::string AssetBundleFilePath;  // the bundle file's full path
    std::string AssetBundleUrl;       // the bundle's url without query
    std::chrono::system_clock::time_point LastUpdated{};  // the bundle's date as published

    friend bool operator==(const RuntimeShaderFilesRepositoryItem&, const RuntimeShaderFilesRepositoryItem&) = default;
    std::string ToString() const;

    static void Describe(JsonFields<RuntimeShaderFilesRepositoryItem>& fields);
};

// Main-thread only. The look-ups give the first item whose field equals the argument exactly, and
// only when that item's bundle file exists.
class IRuntimeShadersFilesRepository {
public:
    virtual ~IRuntimeShadersFilesRepository() = default;
    // Creates `directory` when missing and reads its repository file, dropping items whose bundle
    // file is gone.
    virtual void Initialize(const std::string& directory) = 0;
    virtual void Add(const RuntimeShaderFilesRepositoryItem& item, bool autoSave) = 0;
    // Removes the first equal item; true when there was one.
    virtual bool Remove(const RuntimeShaderFilesRepositoryItem& item, bool autoSave) = 0;
    virtual bool TryGetByName(const std::string& shaderName, RuntimeShaderFilesRepositoryItem& item) const = 0;
    virtual bool TryGetByUrl(const std::string& bundleUrl, RuntimeShaderFilesRepositoryItem& item) const = 0;
    virtual bool TryGetByPath(const std::string& bundleFilePath, RuntimeShaderFilesRepositoryItem& item) const = 0;
    virtual void Save() = 0;
};

}  // namespace korvan
