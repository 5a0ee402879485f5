#pragma once
// The image spot: one downloaded picture on a flat quad, with a header above and a caption below.
// Its width comes from the record (80 cm while unset), its height too or else from the picture's
// proportions.

#include <any>
#include <functional>
#include <memory>
#include <string>

#include "core/data/ImageSpotResponse.h"
#include "core/spots/IMaterialsSpotModel.h"
#include "core/spots/SpotCapabilities.h"
#include "core/spots/SpotInstaller.h"
#include "core/spots/SpotMaterialState.h"
#include "core/spots/SpotModel.h"
#include "core/spots/SpotStateControllerBase.h"
#include "core/spots/SpotStateTypes.h"
#include "core/spots/SpotView.h"
#include "platform/engine/Template.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "spots/assets/IAssetDownloader.h"
#include "spots/gltf/GLTFSpotModel.h"

namespace korvan {

class ImageSpotModel : public SpotModelOf<ImageSpotModel, ImageSpotResponse>,
                       public IClickableSpotModel,
                       public IMaterialsSpotModel {
public:
    using Inject = SpotModelOf::Inject;
    using Interfaces = di::Interfaces<ISpotModel, IHitTestable, IClickableSpotModel, IMaterialsSpotModel,
                                      di::IInitializable, IDisposable>;
    ImageSpotModel(std::shared_ptr<engine::Ref<engine::GameObject>> sceneObject, std::shared_ptr<ImageSpotResponse> response)
        : SpotModelOf(std::move(sceneObject), std::move(response)) {}

    // The loaded picture, none until loaded; it belongs to the spot.
    const rx::ReactiveProperty<std::shared_ptr<render::Texture2D>>& Texture() const { return texture_; }
    // Answers the size in centimetres as a Vector2 (width, height; height 0 when unset).
    const rx::ReactiveCommand<std::function<void(std::any)>>& GetScaleState() const { return getScaleState_; }
    // The start state is such a Vector2.
    const rx::ReactiveCommand<SpotUpdateScaleArgs>& UpdateScale() const { return updateScale_; }
    const rx::ReactiveCommand<std::function<void(std::string)>>& GetScaleString() const { return getScaleString_; }

    const rx::ReactiveCommand<>& Click() const override { return click_; }
    const rx::ReactiveProperty<bool>& HasClickAction() const override { return hasClickAction_; }
    const rx::ReactiveCommand<CommandParams>& MaterialUpdate() const override { return materialUpdate_; }
    const rx::ReactiveCommand<std::shared_ptr<ISpotMaterialState::MaterialStates>>& MaterialSet() const override {
        return materialSet_;
    }
    const rx::ReactiveProperty<SpotRendererList>& Renderers() const override { return renderers_; }

private:
    rx::ReactiveProperty<std::shared_ptr<render::Texture2D>> texture_{nullptr};
    rx::ReactiveCommand<std::function<void(std::any)>> getScaleState_;
    rx::ReactiveCommand<SpotUpdateScaleArgs> updateScale_;
    rx::ReactiveCommand<std::function<void(std::string)>> getScaleString_;
    rx::ReactiveProperty<bool> hasClickAction_{false};
    rx::ReactiveCommand<> click_{hasClickAction_, false};
    rx::ReactiveCommand<CommandParams> materialUpdate_;
    rx::ReactiveCommand<std::shared_ptr<ISpotMaterialState::MaterialStates>> materialSet_;
    rx::ReactiveProperty<SpotRendererList> renderers_{nullptr};
};

// The synchronised state of an image spot (state type 0): its material changes.
class ImageSpotState final : public SpotStateBase, public ISpotMaterialState {
public:
    ImageSpotState() : ImageSpotState(std::string()) {}
    explicit ImageSpotState(std::string uuid) : SpotStateBase(std::move(uuid)) { Type = 0; }
    const JsonContract& DynamicJsonContract() const override { return ContractOf<ImageSpotState>(); }
    static void Describe(JsonFields<ImageSpotState>& fields) {
        fields.template Base<SpotStateBase>();
        fields("mats", &ISpotMaterialState::materialStates);
    }
};

// Loads the picture on every Load (nothing while Loaded with a picture), destroys each picture it
// replaces and the last one on disposal, and answers the scale commands.
class ImageSpotController final : public IDisposable {
public:
    using Inject = di::Inject<ImageSpotModel, IAssetDownloader<render::Texture2D>>;
    using Interfaces = di::Interfaces<IDisposable>;
    ImageSpotController(std::shared_ptr<ImageSpotModel> model, std::shared_ptr<IAssetDownloader<render::Texture2D>> downloader);
    ~ImageSpotController() override { Dispose(); }
    void Dispose() override;

    // "{width}x{height}cm", the height from the picture's proportions (or 0.5625) when unset.
    static std::string ScaleString(const ImageSpotResponse& record, const render::Texture2D* texture);

private:
    void Load();

    std::shared_ptr<ImageSpotModel> model_;
    std::shared_ptr<IAssetDownloader<render::Texture2D>> downloader_;
    CompositeDisposable subscriptions_;
    CompositeDisposable loadSubscriptions_;
    bool disposed_ = false;
};

class ImageSpotStateController final : public SpotStateControllerBase<ImageSpotState> {
public:
    using Inject = di::Inject<ImageSpotModel>;
    using Interfaces = di::Interfaces<IDisposable>;
    explicit ImageSpotStateController(std::shared_ptr<ImageSpotModel> spot)
        : SpotStateControllerBase(spot), state_(std::make_shared<ImageSpotState>(SpotUuid)) {}

protected:
    void SetState(const std::shared_ptr<ImageSpotState>& state, const SetStateOptions&) override { state_ = state; }
    std::shared_ptr<ImageSpotState> GetState() override { return state_; }

private:
    std::shared_ptr<ImageSpotState> state_;
};

// Sizes the quad and places the texts; shows the picture once it arrives.
class ImageSpotView final : public DefaultSpotView<ImageSpotModel, ImageSpotResponse> {
public:
    // Shows the spot's size as a box.
    engine::Ref<engine::Transform> Bounds;
    // A unit quad, disabled until a picture arrives.
    engine::Ref<render::MeshRenderer> ImageRenderer;
    engine::Ref<engine::GameObject> Header;
    engine::Ref<engine::GameObject> Caption;

protected:
    void Initialize() override;

private:
    float Width() const;
    void Size(float width, float height);
    void ShowTexture();
};

class ImageSpotInstaller final : public SpotInstaller<ImageSpotInstaller, ImageSpotModel, ImageSpotResponse> {
public:
    engine::Ref<engine::Transform> ContentContainer;

    // Fails with std::logic_error when the content container is not set.
    void InstallBindings() override;
};

// A 1 x 1 quad centred on its origin in the xy plane, facing -z, with texture coordinates: what
// the picture spots show their pictures on. Shared.
std::shared_ptr<render::Mesh> PictureQuad();

// The image spot template: context, installer, hit testables, view with preview (the bounds box)
// and content (the quad, header and caption) containers.
std::shared_ptr<engine::Template> ImageSpotTemplate();

// Registers ImageSpotState (state type 0).
void RegisterImageSpotStates(SpotStateTypes& types);

}  // namespace korvan
