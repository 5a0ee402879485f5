#pragma once
// The holo presenter: a filmed person standing in the space, the backdrop colour keyed out, on an
// upright quad that stands on the spot's origin, sized to the record's body height and turning
// about the vertical axis to face the viewer.

#include <memory>
#include <string>

#include "core/data/HoloPresenterSpotResponse.h"
#include "core/data/ILocalizationProvider.h"
#include "core/player/PlayerCamera.h"
#include "core/spots/SpotInstaller.h"
#include "core/spots/SpotStateTypes.h"
#include "core/spots/SpotView.h"
#include "platform/engine/Template.h"
#include "platform/json/JsonFields.h"
#include "platform/media/VideoPlayer.h"
#include "platform/render/Renderer.h"
#include "spots/holo/ChromaVideoPlayerDecorator.h"
#include "spots/video/VideoBasedSpotModel.h"

namespace korvan {

class HoloPresenterSpotModel final : public VideoBasedSpotModel<HoloPresenterSpotModel, HoloPresenterSpotResponse>,
                                     public IAutoRotateSpotModel {
public:
    using Inject = VideoBasedSpotModel::Inject;
    using Interfaces = di::Interfaces<ISpotModel, IHitTestable, IVideoBasedSpotModel, IClickableSpotModel,
                                      IResettableSpotModel, IPausableSpotModel, ISetTimeBasedSpotModel,
                                      IMediaBasedSpotModel, ITimeBasedSpotModel, IScalableSpotModel,
                                      IAutoRotateSpotModel, di::IInitializable, IDisposable>;
    HoloPresenterSpotModel(std::shared_ptr<engine::Ref<engine::GameObject>> sceneObject,
                           std::shared_ptr<HoloPresenterSpotResponse> response)
        : VideoBasedSpotModel(std::move(sceneObject), std::move(response)) {}

    std::string GetUrl() const override { return Response()->VideoUrl(); }
    float GetVolume() const override { return Response()->Volume; }
    bool GetLoop() const override { return Response()->Loop; }
};

// Synchronised state of a holo presenter (state type 8).
class HoloPresenterState final : public MediaBasedSpotState {
public:
    HoloPresenterState() : HoloPresenterState(std::string()) {}
    explicit HoloPresenterState(std::string uuid) : MediaBasedSpotState(std::move(uuid)) { Type = 8; }
    const JsonContract& DynamicJsonContract() const override { return ContractOf<HoloPresenterState>(); }
    static void Describe(JsonFields<HoloPresenterState>& fields) { fields.Base<MediaBasedSpotState>(); }
};

// Turns the spot about its parent's up axis toward the point under (or over) the camera, every
// frame after all per-frame work while the spot's object is active. A camera straight above or
// below the origin leaves the rotation as it is.
class HoloPresenterSpotController final : public IDisposable {
public:
    using Interfaces = di::Interfaces<IDisposable>;
    using Inject = di::Inject<di::Optional<IPlayerCamera>, engine::Ref<engine::GameObject>>;
    HoloPresenterSpotController(std::shared_ptr<IPlayerCamera> camera, std::shared_ptr<engine::Ref<engine::GameObject>> spot);
    void Dispose() override { subscription_->Dispose(); }
    void Face();

private:
    std::shared_ptr<IPlayerCamera> camera_;
    engine::Ref<engine::GameObject> spot_;
    DisposablePtr subscription_;
};

// Scale state: the body height in centimetres (a float).
class HoloPresenterSpotScaleController final : public IDisposable {
public:
    using Interfaces = di::Interfaces<IDisposable>;
    using Inject = di::Inject<HoloPresenterSpotModel, di::Optional<ILocalizationProvider>>;
    HoloPresenterSpotScaleController(std::shared_ptr<HoloPresenterSpotModel> model,
                                     std::shared_ptr<ILocalizationProvider> localization);
    void Dispose() override { subscriptions_.Dispose(); }

private:
    CompositeDisposable subscriptions_;
};

class HoloPresenterSpotView final : public DefaultSpotView<HoloPresenterSpotModel, HoloPresenterSpotResponse> {
public:
    engine::Ref<engine::Transform> HeightTransform;  // above the renderer's parent
    engine::Ref<engine::Transform> Preview;
    engine::Ref<render::MeshRenderer> Renderer;      // a unit quad centred on its origin

protected:
    void Initialize() override;

private:
    void ApplyHeight(float metres);
    void ShowTexture(const std::shared_ptr<render::Texture>& texture);
};

class HoloPresenterSpotInstaller final
    : public SpotInstaller<HoloPresenterSpotInstaller, HoloPresenterSpotModel, HoloPresenterSpotResponse> {
public:
    engine::Ref<media::VideoPlayer> VideoPlayer;
    std::shared_ptr<HoloPresenterSpotSettings> Settings;

    // Fails with std::logic_error when the video player or the settings are not set.
    void InstallBindings() override;

protected:
    void OnDestroy() override;

private:
    std::shared_ptr<SerialDisposable> chroma_ = std::make_shared<SerialDisposable>();
};

std::shared_ptr<engine::Template> HoloPresenterSpotTemplate();

// Registers HoloPresenterState (state type 8).
void RegisterHoloPresenterSpotStates(SpotStateTypes& types);

}  // namespace korvan
