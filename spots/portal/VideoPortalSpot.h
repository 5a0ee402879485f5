#pragma once
// The video portal: a portal whose bubble plays a looping panorama video through the video-based
// spot base. It plays whenever it is shown and loaded; a portal with a door is heard only from
// inside.

#include <memory>
#include <string>

#include "core/data/VideoPortalSpotResponse.h"
#include "core/space/SpaceModel.h"
#include "core/spots/SpotInstaller.h"
#include "core/spots/SpotStateTypes.h"
#include "platform/engine/Template.h"
#include "platform/json/JsonFields.h"
#include "platform/media/VideoPlayer.h"
#include "spots/portal/ImagePortalSpot.h"
#include "spots/portal/PortalSpot.h"
#include "spots/video/IVideoPlayer.h"
#include "spots/video/VideoBasedSpotController.h"
#include "spots/video/VideoBasedSpotModel.h"

namespace korvan {

// The video-based members on the portal model: the video's texture is the portal's Texture. No
// click action at creation; it has sound when it has a video; it always loops.
class VideoPortalSpotModel final
    : public detail::VideoBasedMembers<PortalBasedSpotModel<VideoPortalSpotModel, VideoPortalSpotResponse>> {
    using Members = detail::VideoBasedMembers<PortalBasedSpotModel<VideoPortalSpotModel, VideoPortalSpotResponse>>;

public:
    using Inject = PortalBasedSpotModel::Inject;
    using Interfaces = di::Interfaces<ISpotModel, IHitTestable, IPortalBasedSpotModel, IVideoBasedSpotModel,
                                      IClickableSpotModel, IResettableSpotModel, IPausableSpotModel,
                                      ISetTimeBasedSpotModel, IMediaBasedSpotModel, ITimeBasedSpotModel,
                                      IScalableSpotModel, di::IInitializable, IDisposable>;
    VideoPortalSpotModel(std::shared_ptr<engine::Ref<engine::GameObject>> sceneObject,
                         std::shared_ptr<VideoPortalSpotResponse> response);

    // One texture for both views of the model.
    const rx::ReactiveProperty<std::shared_ptr<render::Texture>>& Texture() const override { return Members::Texture(); }
    const rx::ReactiveCommand<std::function<void(std::any)>>& GetScaleState() const override {
        return Members::GetScaleState();
    }
    const rx::ReactiveCommand<SpotUpdateScaleArgs>& UpdateScale() const override { return Members::UpdateScale(); }
    const rx::ReactiveCommand<std::function<void(std::string)>>& GetScaleString() const override {
        return Members::GetScaleString();
    }

    std::string GetUrl() const override { return Response()->VideoUrl; }
    float GetVolume() const override { return Response()->Volume; }
    bool GetLoop() const override { return true; }
};

// Synchronised state of a video portal (state type 15). Being inside is not part of it: every
// viewer walks in and out on their own.
class VideoPortalSpotState final : public MediaBasedSpotState {
public:
    VideoPortalSpotState() : VideoPortalSpotState(std::string()) {}
    explicit VideoPortalSpotState(std::string uuid) : MediaBasedSpotState(std::move(uuid)) { Type = 15; }
    const JsonContract& DynamicJsonContract() const override { return ContractOf<VideoPortalSpotState>(); }
    static void Describe(JsonFields<VideoPortalSpotState>& fields) { fields.Base<MediaBasedSpotState>(); }
};

// Built after the spot's VideoBasedSpotController, so its sound rule runs after that one's and
// decides; its time properties replace that one's and jump without marking a seek.
class VideoPortalSpotController final
    : public PortalBasedSpotController<VideoPortalSpotModel, VideoPortalSpotResponse> {
public:
    using Interfaces = di::Interfaces<IDisposable>;
    using Inject = di::Inject<VideoPortalSpotModel, di::Optional<ActionFactory>, StencilIdPool,
                              di::Optional<IPlayerCamera>, PortalTransform, VideoBasedSpotController, SpaceModel,
                              IVideoPlayer>;
    VideoPortalSpotController(std::shared_ptr<VideoPortalSpotModel> model, std::shared_ptr<ActionFactory> actions,
                              std::shared_ptr<StencilIdPool> pool, std::shared_ptr<IPlayerCamera> camera,
                              std::shared_ptr<PortalTransform> transform,
                              std::shared_ptr<VideoBasedSpotController> videoController,
                              std::shared_ptr<SpaceModel> space, std::shared_ptr<IVideoPlayer> player);

protected:
    // The video-based controller loads the video on the same command.
    void OnLoad() override {}

private:
    std::shared_ptr<VideoBasedSpotController> videoController_;
    std::shared_ptr<SpaceModel> space_;
    std::shared_ptr<IVideoPlayer> player_;
    rx::ReactiveProperty<bool> alwaysInside_{true};
};

class VideoPortalSpotScaleController final : public PortalSpotScaleController<VideoPortalSpotResponse> {
public:
    using Interfaces = di::Interfaces<IDisposable>;
    using Inject = di::Inject<VideoPortalSpotModel>;
    explicit VideoPortalSpotScaleController(const std::shared_ptr<VideoPortalSpotModel>& model)
        : PortalSpotScaleController(model) {}
};

class VideoPortalSpotView final : public PortalSpotView<VideoPortalSpotModel, VideoPortalSpotResponse> {
protected:
    // The player's textures are the player's.
    bool OwnsShownTexture() const override { return false; }
};

class VideoPortalSpotInstaller final
    : public SpotInstaller<VideoPortalSpotInstaller, VideoPortalSpotModel, VideoPortalSpotResponse> {
public:
    // The door's centre; the installer's own transform when not set.
    engine::Ref<engine::Transform> PortalTransform;
    // The engine video player on the template.
    engine::Ref<media::VideoPlayer> VideoPlayer;

    // Fails with std::logic_error when the video player is not set.
    void InstallBindings() override;
};

// The portal layout of the image portal and the engine video player on a child object.
std::shared_ptr<engine::Template> VideoPortalSpotTemplate();

// Registers VideoPortalSpotState (state type 15).
void RegisterVideoPortalSpotStates(SpotStateTypes& types);

}  // namespace korvan
