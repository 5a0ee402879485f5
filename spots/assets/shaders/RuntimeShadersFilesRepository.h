#pragma once
// The repository of downloaded runtime shaders, kept as "shaders.repo" beside the bundle files.

#include <memory>
#include <string>
#include <vector>

#include "core/json/IJsonSerializer.h"
#include "platform/di/Inject.h"
#include "spots/assets/shaders/IRuntimeShadersFilesRepository.h"

namespace korvan {

// The file is JSON written by the app's serializer: {"Items": [{"ShaderName", "ShaderAssetName",
// "AssetBundleFilePath", "AssetBundleUrl", "LastUpdated"}]}, replaced atomically on each save. A
// file that cannot be read is logged and the repository starts empty (the bundles are then
// downloaded again). Main-thread only.
class RuntimeShadersFilesRepository final : public IRuntimeShadersFilesRepository {
public:
    static constexpr const char* kFileName = "shaders.repo";

    using Interfaces = di::Interfaces<IRuntimeShadersFilesRepository>;
    using Inject = di::Inject<IJsonSerializer>;
    explicit RuntimeShadersFilesRepository(std::shared_ptr<IJsonSerializer> serializer);

    void Initialize(const std::string& directory) override;
    void Add(const RuntimeShaderFilesRepositoryItem& item, bool autoSave) override;
    bool Remove(const RuntimeShaderFilesRepositoryItem& item, bool autoSave) override;
    bool TryGetByName(const std::string& shaderName, RuntimeShaderFilesRepositoryItem& item) const override;
    bool TryGetByUrl(const std::string& bundleUrl, RuntimeShaderFilesRepositoryItem& item) const override;
    bool TryGetByPath(const std::string& bundleFilePath, RuntimeShaderFilesRepositoryItem& item) const override;
    // Fails with std::runtime_error when the file cannot be written; the old file is then kept.
    void Save() override;

    const std::vector<RuntimeShaderFilesRepositoryItem>& Items() const { return root_.Items; }

    class Root {
    public:
        std::vector<RuntimeShaderFilesRepositoryItem> Items;
        static void Describe(JsonFields<Root>& fields);
    };

private:
    template <typename Field>
    bool TryGet(Field field, const std::string& value, RuntimeShaderFilesRepositoryItem& item) const;

    std::shared_ptr<IJsonSerializer> serializer_;
    std::string rootFilePath_;
    Root root_;
};

}  // namespace korvan
