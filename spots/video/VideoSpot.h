#pragma once
// The video spot: a flat video with an optional header line above and caption below. Playback,
// load, pause, clicks and synchronisation are the video-based spot base's.

#include <memory>
#include <string>

#include "core/data/VideoSpotResponse.h"
#include "core/spots/SpotInstaller.h"
#include "core/spots/SpotStateTypes.h"
#include "core/spots/SpotView.h"
#include "platform/json/JsonFields.h"
#include "platform/engine/Template.h"
#include "platform/media/VideoPlayer.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "spots/video/VideoBasedSpotModel.h"

namespace korvan {

class VideoSpotModel final : public VideoBasedSpotModel<VideoSpotModel, VideoSpotResponse> {
public:
    using Inject = VideoBasedSpotModel::Inject;
    using Interfaces = di::Interfaces<ISpotModel, IHitTestable, IVideoBasedSpotModel, IClickableSpotModel,
                                      IResettableSpotModel, IPausableSpotModel, ISetTimeBasedSpotModel,
                                      IMediaBasedSpotModel, ITimeBasedSpotModel, IScalableSpotModel,
                                      di::IInitializable, IDisposable>;
    VideoSpotModel(std::shared_ptr<engine::Ref<engine::GameObject>> sceneObject,
                   std::shared_ptr<VideoSpotResponse> response)
        : VideoBasedSpotModel(std::move(sceneObject), std::move(response)) {}

    std::string GetUrl() const override { return Response()->VideoUrl; }
    float GetVolume() const override { return Response()->Volume; }
    bool GetLoop() const override { return Response()->Loop; }
};

// Synchronised state of a video spot (state type 2).
class VideoSpotState final : public MediaBasedSpotState {
public:
    VideoSpotState() : VideoSpotState(std::string()) {}
    explicit VideoSpotState(std::string uuid) : MediaBasedSpotState(std::move(uuid)) { Type = 2; }
    const JsonContract& DynamicJsonContract() const override { return ContractOf<VideoSpotState>(); }
    static void Describe(JsonFields<VideoSpotState>& fields) { fields.Base<MediaBasedSpotState>(); }
};

// Answers the scale commands: the state is a Vector2 (width, height) in centimetres.
class VideoSpotScaleController final : public IDisposable {
public:
    using Interfaces = di::Interfaces<IDisposable>;
    using Inject = di::Inject<VideoSpotModel>;
    explicit VideoSpotScaleController(std::shared_ptr<VideoSpotModel> model);
    void Dispose() override { subscriptions_.Dispose(); }

private:
    CompositeDisposable subscriptions_;
};

// Sizes the picture to the record's width and height, or to the video's aspect ratio when the
// height is 0, and puts every new texture on it.
class VideoSpotView final : public DefaultSpotView<VideoSpotModel, VideoSpotResponse> {
public:
    engine::Ref<engine::Transform> Bounds;
    engine::Ref<render::MeshRenderer> Image;
    engine::Ref<engine::GameObject> Header;
    engine::Ref<engine::GameObject> Caption;

protected:
    void Initialize() override;

private:
    void Size(float width, float height);
    void ShowTexture(const std::shared_ptr<render::Texture>& texture);
};

class VideoSpotInstaller final : public SpotInstaller<VideoSpotInstaller, VideoSpotModel, VideoSpotResponse> {
public:
    // The engine video player on the template.
    engine::Ref<media::VideoPlayer> VideoPlayer;

    // Fails with std::logic_error when the video player is not set.
    void InstallBindings() override;
};

// The video spot template: context, installer, hit testables, view with preview and content, the
// picture quad, header and caption lines and the engine video player on a child object.
std::shared_ptr<engine::Template> VideoSpotTemplate();

// Registers VideoSpotState (state type 2).
void RegisterVideoSpotStates(SpotStateTypes& types);

}  // namespace korvan
