#pragma once
// What turns an OBJ spot's urls into a built model: its textures, its merged MTL materials, the
// local copy of its OBJ file and the reader that builds the model from that file. One of each
// per spot, in the spot's sub-container. Main thread only, except where a comment says so.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/data/OBJModelSpotResponse.h"
#include "platform/di/Inject.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Unit.h"
#include "spots/assets/IAssetDownloader.h"
#include "spots/obj/ObjReader.h"

namespace korvan {

class OBJModelSpotModel;

// Downloads the spot's textures and answers lookups by the names the MTL files use. Disposing
// destroys every texture it holds; one arriving later is destroyed on arrival.
class OBJTexturesLoader final : public IDisposable {
public:
    using Inject = di::Inject<OBJModelSpotModel, IAssetDownloader<render::Texture2D>>;
    using Interfaces = di::Interfaces<IDisposable>;
    OBJTexturesLoader(std::shared_ptr<OBJModelSpotModel> model, std::shared_ptr<IAssetDownloader<render::Texture2D>> downloader);
    ~OBJTexturesLoader() override { Dispose(); }

    // Delivers one Unit once every texture is in; fails as soon as one download fails. With a
    // Textures list (even an empty one) its entries are downloaded, all at once, under their
    // names with '/' for every folder separator; without one, the older single texture url.
    // Downloads start on subscription. `progress` (may be empty) gets the average of the
    // downloads while subscribed.
    rx::Observable<rx::Unit> LoadTextures(std::function<void(float)> progress);

    // The texture stored under exactly `name`, or none.
    std::shared_ptr<render::Texture2D> GetTextureByName(const std::string& name) const;
    // The older single texture, or none.
    const std::shared_ptr<render::Texture2D>& BackwardsCompatibilityTexture() const { return backwardsCompatibility_; }

    // A texture name with every '\\' and '/' as the platform's separator.
    static std::string NormalizeName(const std::string& name);

    void Dispose() override;

private:
    std::shared_ptr<OBJModelSpotModel> model_;
    std::shared_ptr<IAssetDownloader<render::Texture2D>> downloader_;
    std::unordered_map<std::string, std::shared_ptr<render::Texture2D>> textures_;
    std::shared_ptr<render::Texture2D> backwardsCompatibility_;
    std::shared_ptr<bool> disposed_ = std::make_shared<bool>(false);
};

// Downloads every MTL file of the spot, parses it and keeps one merged table of materials: files
// merge in the order their downloads finish, so for a name defined in several files the last to
// arrive wins. Disposing drops every material; MTL bytes arriving later are ignored.
class OBJMTLsDownloadAndLoader final : public IDisposable {
public:
    using Inject = di::Inject<OBJModelSpotModel, OBJTexturesLoader, IAssetDownloader<ByteArray>>;
    using Interfaces = di::Interfaces<IDisposable>;
    OBJMTLsDownloadAndLoader(std::shared_ptr<OBJModelSpotModel> model, std::shared_ptr<OBJTexturesLoader> textures,
                             std::shared_ptr<IAssetDownloader<ByteArray>> downloader);
    ~OBJMTLsDownloadAndLoader() override { Dispose(); }

    // Delivers one Unit once every MTL file is parsed; fails as soon as a download or a parse
    // fails. Without an MTLs list it delivers at once and reports nothing. Run it after the
    // textures are in, so that the materials find theirs.
    rx::Observable<rx::Unit> LoadMaterials(std::function<void(float)> progress);

    // The merged table, whatever library `path` the OBJ file names.
    const std::map<std::string, std::shared_ptr<render::Material>>& Load(const std::string& path) const;
    // The texture a material names for one of its maps.
    std::shared_ptr<render::Texture2D> TextureLoadFunction(const std::string& path, bool isNormalMap) const;

    // Parses one MTL file and merges its materials into the table.
    void Merge(std::string_view mtlText);

    void Dispose() override;

private:
    std::shared_ptr<render::Material> MakeMaterial(const ObjMtlMaterial& read) const;

    std::shared_ptr<OBJModelSpotModel> model_;
    std::shared_ptr<OBJTexturesLoader> textures_;
    std::shared_ptr<IAssetDownloader<ByteArray>> downloader_;
    std::map<std::string, std::shared_ptr<render::Material>> materials_;
    std::shared_ptr<bool> disposed_ = std::make_shared<bool>(false);
};

struct OBJLoaderSettings {
    // Used wherever the files give no material.
    std::shared_ptr<render::Material> Material;
};

// Builds a model object from a local OBJ file.
class IOBJLoader {
public:
    virtual ~IOBJLoader() = default;
    // Delivers the built model (inactive, at the scene root) once and completes, or fails with
    // ObjReadError. `progress` may be empty.
    virtual rx::Observable<engine::Ref<engine::GameObject>> LoadOBJ(const std::string& fileName,
                                                                   const OBJLoaderSettings& settings,
                                                                   std::function<void(float)> progress) = 0;
};

// Reads the file on a worker thread; the geometry comes back through the main-thread queue and
// the objects are built there, with the MTL loader's materials as they are at that moment. The
// reader's progress reaches `progress` on the main thread at most once per frame. Leaving before
// the end drops the result.
class OBJLoaderWithMTLSupport final : public IOBJLoader, public IDisposable {
public:
    using Inject = di::Inject<OBJMTLsDownloadAndLoader>;
    using Interfaces = di::Interfaces<IOBJLoader, IDisposable>;
    explicit OBJLoaderWithMTLSupport(std::shared_ptr<OBJMTLsDownloadAndLoader> materials);
    ~OBJLoaderWithMTLSupport() override { Dispose(); }

    rx::Observable<engine::Ref<engine::GameObject>> LoadOBJ(const std::string& fileName, const OBJLoaderSettings& settings,
                                                           std::function<void(float)> progress) override;

    void Dispose() override { subscriptions_.Dispose(); }

    // Builds the objects of read geometry: a root named `name` with one child per mesh. Sub-meshes
    // take the material of their name from `materials`, else `fallback`.
    static engine::Ref<engine::GameObject> Build(ObjModelData data, const std::string& name,
                                                 const std::vector<std::string>& materialNames,
                                                 const std::map<std::string, std::shared_ptr<render::Material>>& materials,
                                                 const std::shared_ptr<render::Material>& fallback);

private:
    std::shared_ptr<OBJMTLsDownloadAndLoader> materials_;
    CompositeDisposable subscriptions_;
};

// Where a spot's OBJ file is kept on the device so that the reader can read it.
class IOBJLoaderDestinationProvider {
public:
    virtual ~IOBJLoaderDestinationProvider() = default;
    virtual std::string ProvideOBJLoaderDestination(const OBJModelSpotResponse& response) = 0;
    // The text that says which files a path holds: a file found at the path is used only when
    // it was written for the same text.
    virtual std::string SourceOf(const OBJModelSpotResponse& response) = 0;
};

// One file per spot: "OBJ/temp_<uuid>_<file name of the OBJ url>" in the persistent data folder.
// The file name keeps letters, digits, '.', '-' and '_' only (anything else becomes '_'), so a
// url cannot steer the path elsewhere.
class UniqueOBJLoaderDestinationProvider final : public IOBJLoaderDestinationProvider {
public:
    using Interfaces = di::Interfaces<IOBJLoaderDestinationProvider>;
    std::string ProvideOBJLoaderDestination(const OBJModelSpotResponse& response) override;
    std::string SourceOf(const OBJModelSpotResponse& response) override { return response.OBJUrl(); }
};

// One file per set of urls, in "OBJ" in the temporary cache folder: spots whose OBJ, texture,
// older-texture and MTL urls are all equal get the same file.
class SharedOBJLoaderDestinationProvider final : public IOBJLoaderDestinationProvider {
public:
    using Interfaces = di::Interfaces<IOBJLoaderDestinationProvider>;
    std::string ProvideOBJLoaderDestination(const OBJModelSpotResponse& response) override;
    std::string SourceOf(const OBJModelSpotResponse& response) override;
};

}  // namespace korvan
