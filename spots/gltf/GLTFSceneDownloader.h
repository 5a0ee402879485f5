#pragma once
// Loads a glTF url into a scene object: the local files from GLTFFilesDownloader, parsed and
// instantiated under a fresh, inactive scene parent.

#include <functional>
#include <memory>
#include <string>

#include "core/assets/IRuntimeShaders.h"
#include "platform/di/Inject.h"
#include "platform/rx/CancellationToken.h"
#include "spots/assets/GLTFSceneWrapper.h"
#include "spots/assets/IAssetDownloader.h"
#include "spots/assets/gltf/CustomShaderMaterialGenerator.h"
#include "spots/gltf/GLTFFilesDownloader.h"
#include "spots/gltf/GltfImporter.h"

namespace korvan {

// Makes the objects of scene `sceneIndex` of the import it was made for.
using GltfSceneInstantiateFunction = std::function<void(int sceneIndex)>;

// Chooses how an import's scene is instantiated: asked once per load, before the file is parsed
// (so that extension handlers made here are registered while it is read), with the import and the
// scene parent. What the function captures lives as long as the loaded scene.
struct InstantiatorProviderDelegate {
    std::function<GltfSceneInstantiateFunction(const GltfImporter& importer, GltfImport& import,
                                               const engine::Ref<engine::Transform>& parent)>
        Create;

    // The glTF spot's: the importer's objects, then the system's node extensions (lightmaps,
    // colliders, re-weighted blend shapes).
    static std::shared_ptr<InstantiatorProviderDelegate> KorvanScene();
};

// Runs before the file is parsed, while the downloaded file (or unpacked folder) at `filesPath`
// still exists: a binary file is deleted as soon as this returns. An exception fails the load.
struct PreGltfImportLoadDelegate {
    std::function<void(GltfImport& import, const std::string& filesPath, const CancellationToken& token)> Invoke;
};

// Runs once the scene's objects exist under the scene parent. An exception fails the load, which
// then delivers the empty scene.
struct PostGltfImportLoadDelegate {
    std::function<void(GltfImport& import, const engine::Ref<engine::Transform>& sceneParent,
                       const CancellationToken& token)>
        Invoke;
};

// The materials of a spot's imports: custom-shader materials with shaders from the runtime
// shader bundles, the standard ones otherwise. One per spot.
class GLTFMaterialGenerator final : public IGltfMaterialGenerator {
public:
    using Inject = di::Inject<IRuntimeShaders>;
    using Interfaces = di::Interfaces<>;
    explicit GLTFMaterialGenerator(std::shared_ptr<IRuntimeShaders> runtimeShaders);

    std::shared_ptr<render::Material> GenerateMaterial(const tinygltf::Material& material, const GltfImport& import,
                                                       bool pointsSupport) override;
    std::shared_ptr<render::Material> GenerateDefaultMaterial(bool pointsSupport) override;

private:
    std::shared_ptr<CustomShaderMaterialGenerator> generator_;
};

// One per spot; each DownloadAsset is an independent request. Main thread only.
//
// A request always delivers one scene object and completes: the scene parent (inactive, the
// instantiated scene below it; the import and the unpacked package folder live until it and every
// copy of it are destroyed), or, when the url or its
// data cannot be used, an active empty object named "EmptyGltfScene"; the cause is logged with
// the url. When every subscriber leaves before the end, the load stops at its next step and
// what it made is destroyed; a scene delivered to nobody is destroyed too. Progress: 35% the
// file download, 65% the scene.
class GLTFSceneDownloader final : public IAssetDownloader<GLTFSceneWrapper> {
public:
    static constexpr std::string_view kEmptySceneName = "EmptyGltfScene";

    using Inject = di::Inject<GLTFFilesDownloader, GLTFMaterialGenerator, InstantiatorProviderDelegate,
                              di::Optional<PreGltfImportLoadDelegate>, di::Optional<PostGltfImportLoadDelegate>>;
    using Interfaces = di::Interfaces<IAssetDownloader<GLTFSceneWrapper>>;
    // The import hooks are optional.
    GLTFSceneDownloader(std::shared_ptr<GLTFFilesDownloader> filesDownloader,
                        std::shared_ptr<GLTFMaterialGenerator> materialGenerator,
                        std::shared_ptr<InstantiatorProviderDelegate> instantiatorProvider,
                        std::shared_ptr<PreGltfImportLoadDelegate> preImport = nullptr,
                        std::shared_ptr<PostGltfImportLoadDelegate> postImport = nullptr);

    rx::Observable<std::shared_ptr<GLTFSceneWrapper>> DownloadAsset(const std::string& url,
                                                                   std::function<void(float)> progress) override;

private:
    std::shared_ptr<GLTFFilesDownloader> filesDownloader_;
    std::shared_ptr<GLTFMaterialGenerator> materialGenerator_;
    std::shared_ptr<InstantiatorProviderDelegate> instantiatorProvider_;
    std::shared_ptr<PreGltfImportLoadDelegate> preImport_;
    std::shared_ptr<PostGltfImportLoadDelegate> postImport_;
};

}  // namespace korvan
