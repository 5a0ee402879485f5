#pragma once
// The controllers of the OBJ spot's sub-container: loading, the scale commands and the
// synchronised state.

#include <memory>
#include <set>
#include <string>

#include "core/data/ILocalizationProvider.h"
#include "core/spots/SpotContent.h"
#include "core/spots/SpotStateControllerBase.h"
#include "platform/di/Inject.h"
#include "platform/render/Shader.h"
#include "platform/rx/CompositeDisposable.h"
#include "spots/obj/OBJLoading.h"
#include "spots/obj/OBJModelSpotModel.h"

namespace korvan {

// The shader of the default material of the spot type's models.
struct OBJModelSpotShader {
    std::shared_ptr<const render::Shader> Shader;
};

// Loads the model on Load (nothing while Loading or Loaded): the textures, then the MTL files,
// beside the OBJ file's bytes; then the model built from the local copy of those bytes. The
// model stands under the content container, whose scale is (-s, s, s): x is mirrored from the
// file's right-handed frame, and s makes the model as tall as the size box. A flat model (no
// height) is scaled by its larger horizontal extent instead; a model of no extent at all, or
// without renderers, stays unscaled. Progress: the textures, the MTL files and the download
// share one half, the build the other.
class OBJModelSpotController final : public IDisposable {
public:
    using Inject = di::Inject<OBJModelSpotModel, IAssetDownloader<ByteArray>, OBJTexturesLoader, OBJMTLsDownloadAndLoader,
                              IOBJLoader, IOBJLoaderDestinationProvider, OBJModelSpotShader, SpotContentContainer>;
    using Interfaces = di::Interfaces<IDisposable>;
    OBJModelSpotController(std::shared_ptr<OBJModelSpotModel> model, std::shared_ptr<IAssetDownloader<ByteArray>> bytes,
                           std::shared_ptr<OBJTexturesLoader> textures, std::shared_ptr<OBJMTLsDownloadAndLoader> materials,
                           std::shared_ptr<IOBJLoader> loader, std::shared_ptr<IOBJLoaderDestinationProvider> destination,
                           std::shared_ptr<OBJModelSpotShader> shader,
                           std::shared_ptr<engine::Ref<engine::Transform>> container);
    ~OBJModelSpotController() override { Dispose(); }

    // Destroys the model and deletes the local OBJ files this controller wrote or used.
    void Dispose() override;

private:
    void Load();
    rx::Observable<engine::Ref<engine::GameObject>> Build(const std::shared_ptr<ByteArray>& bytes);
    void ProcessModel(const engine::Ref<engine::GameObject>& model);
    void ApplyScale(float height);
    void UpdateProgress();

    std::shared_ptr<OBJModelSpotModel> model_;
    std::shared_ptr<IAssetDownloader<ByteArray>> bytes_;
    std::shared_ptr<OBJTexturesLoader> textures_;
    std::shared_ptr<OBJMTLsDownloadAndLoader> materials_;
    std::shared_ptr<IOBJLoader> loader_;
    std::shared_ptr<IOBJLoaderDestinationProvider> destination_;
    std::shared_ptr<const render::Shader> shader_;
    engine::Ref<engine::Transform> container_;
    CompositeDisposable subscriptions_;
    CompositeDisposable loadSubscriptions_;
    std::shared_ptr<render::Material> loadMaterial_;  // the current load's default material
    engine::Ref<engine::GameObject> current_;
    std::set<std::string> localFiles_;
    float progress_[4] = {0, 0, 0, 0};  // textures, materials, download, build
    bool disposed_ = false;
};

// Answers the editor's size questions: GetScaleState, UpdateScale, GetScaleString. It subscribes
// when created, so its UpdateScale handler runs before the controller re-applies the scale.
class OBJModelSpotScaleController final : public IDisposable {
public:
    using Inject = di::Inject<OBJModelSpotModel, ILocalizationProvider>;
    using Interfaces = di::Interfaces<IDisposable>;
    OBJModelSpotScaleController(std::shared_ptr<OBJModelSpotModel> model, std::shared_ptr<ILocalizationProvider> localization);
    ~OBJModelSpotScaleController() override { Dispose(); }
    void Dispose() override { subscriptions_.Dispose(); }

private:
    CompositeDisposable subscriptions_;
};

// Holds the spot's state record: GetState answers it, SetState replaces it; the materials are
// captured and applied by the material state controller.
class OBJModelSpotStateController final : public SpotStateControllerBase<OBJModelSpotState> {
public:
    using Inject = di::Inject<OBJModelSpotModel>;
    using Interfaces = di::Interfaces<IDisposable>;
    explicit OBJModelSpotStateController(std::shared_ptr<OBJModelSpotModel> spot)
        : SpotStateControllerBase(spot), state_(std::make_shared<OBJModelSpotState>(SpotUuid)) {}

protected:
    void SetState(const std::shared_ptr<OBJModelSpotState>& state, const SetStateOptions&) override { state_ = state; }
    std::shared_ptr<OBJModelSpotState> GetState() override { return state_; }

private:
    std::shared_ptr<OBJModelSpotState> state_;
};

}  // namespace korvan
