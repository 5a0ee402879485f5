/*
 * Plays a looping video as a portal's panorama and lets it be heard only while the viewer is
 * inside. The controller joins the space's mute, the spot's state and the door into one mute
 * switch for the player, and gives the model time properties that read and write the player
 * directly. Loading is left to the bound video controllers. The installer needs a player
 * component, which the template creates.
 */
#include "spots/portal/VideoPortalSpot.h"

#include <algorithm>

#include "platform/di/GameObjectContext.h"
#include "platform/rx/Combining.h"
#include "spots/video/IVideoPlayerInstaller.h"
#include "spots/video/VideoBasedSpotStateController.h"
#include "spots/video/VideoPlayerExtensions.h"

namespace korvan {

VideoPortalSpotModel::VideoPortalSpotModel(std::shared_ptr<engine::Ref<engine::GameObject>> sceneObject,
                                           std::shared_ptr<VideoPortalSpotResponse> response)
    : Members(std::move(sceneObject), std::move(response)) {
    HasClickActionValue().SetValue(false);
    // Taken once from the record at construction: a portal without a video url has no audio.
    HasAudioValue().SetValue(!Response()->VideoUrl.empty());
    // Clicks count only while the spot is active, loaded and not in preview.
    MakeClick(rx::CombineLatest(IsActive(), IsLoaded(), IsPreview(),
                                [](bool active, bool loaded, bool preview) { return active && loaded && !preview; }));
}

VideoPortalSpotController::VideoPortalSpotController(std::shared_ptr<VideoPortalSpotModel> model,
                                                     std::shared_ptr<ActionFactory> actions,
                                                     std::shared_ptr<StencilIdPool> pool,
                                                     std::shared_ptr<IPlayerCamera> camera,
                                                     std::shared_ptr<PortalTransform> transform,
                                                     std::shared_ptr<VideoBasedSpotController> videoController,
                                                     std::shared_ptr<SpaceModel> space,
                                                     std::shared_ptr<IVideoPlayer> player)
    : PortalBasedSpotController(std::move(model), std::move(actions), std::move(pool), std::move(camera),
                                transform ? transform->Transform : engine::Ref<engine::Transform>()),
      videoController_(std::move(videoController)),
      space_(std::move(space)),
      player_(std::move(player)) {
    // The player and the space are used right here without a check, so both have to be given,
    // unlike the transform, which may be null.
    VideoPortalSpotModel& spot = *Model();
    player_->SetPlayOnAwake(true);
    player_->SetIsLooping(true);
    // Without a door the base never runs its enter check and Entered would stay false, muting the
    // video for good; alwaysInside_ takes its place.
    const auto& inside = spot.Response()->UseDoor ? spot.Entered() : alwaysInside_;
    // The texture's value is ignored; it takes part so that a new texture applies the mute state
    // to the player again. An active, unmuted spot outside preview stays silent until the viewer
    // has entered.
    Disposables().Add(rx::CombineLatest(space_->IsAudioMuted(), spot.IsActive(), spot.IsPreview(), inside, spot.Texture(),
                                        [](bool muted, bool active, bool preview, bool entered,
                                           const std::shared_ptr<render::Texture>&) {
                                            return active && !muted && !preview && entered;
                                        })
                          .Subscribe([this](bool audible) { VideoPlayerExtensions::SetIsMuted(*player_, !audible); }));
    // The delegates below are kept by the model and don't own the player, so they mustn't be used
    // once it is gone.
    IVideoPlayer* video = player_.get();
    spot.DelegateTime(
        DelegatedProperty<double>([video] { return video->Time(); },
                                  [video](double value) {
                                      // A length of 0 or NaN fails the comparison and the write is
                                      // dropped. Otherwise the time is held within the video: 12
                                      // written to a 10 second video seeks to 10.
                                      const double length = video->Length();
                                      if (video->CanSetTime() && length > 0) video->SetTime(std::clamp(value, 0.0, length));
                                  }),
        DelegatedProperty<double>(
            [video] {
                // The progress as a fraction: 2.5 seconds into 10 gives 0.25. Without a known
                // length it is 0, which also avoids the division by zero.
                const double length = video->Length();
                return length > 0 ? std::clamp(video->Time() / length, 0.0, 1.0) : 0.0;
            },
            [video](double value) {
                // The reverse of the getter: 0.25 of 40 seconds seeks to 10, and anything above 1
                // goes to the end.
                const double length = video->Length();
                if (video->CanSetTime() && length > 0) video->SetTime(std::clamp(value, 0.0, 1.0) * length);
            }),
        DelegatedReadProperty<double>([video] { return video->Length(); }));
}

void VideoPortalSpotInstaller::InstallBindings() {
    InstallSpotBindings();
    // Fails at installation, before any of the video bindings below are made, rather than when the
    // controller first uses its player.
    if (!VideoPlayer) throw std::logic_error("VideoPortalSpotInstaller._videoPlayer cannot be null");
    auto& container = Container();
    container.Bind<VideoPortalSpotResponse>().FromInstance(Record());
    // Falls back to the installer's own transform, and is visible to this controller alone, so
    // other classes can't pick up the door by accident.
    container.Bind<korvan::PortalTransform>()
        .FromInstance(std::make_shared<korvan::PortalTransform>(
            korvan::PortalTransform{PortalTransform ? PortalTransform : engine::Ref<engine::Transform>(&GetTransform())}))
        .WhenInjectedInto<VideoPortalSpotController>();
    container.BindInterfacesAndSelfTo<VideoPortalSpotModel>().AsSingle();
    container.BindInterfacesTo<VideoPortalSpotController>().AsSingle().NonLazy();
    // Bound under its own type too, because the portal controller's constructor takes this class;
    // the portal controller itself is bound only by its interfaces.
    container.BindInterfacesAndSelfTo<VideoBasedSpotController>().AsSingle().NonLazy();
    container.BindInterfacesTo<VideoBasedSpotStateController<VideoPortalSpotState>>().AsSingle().NonLazy();
    container.BindInterfacesTo<VideoPortalSpotScaleController>().AsSingle().NonLazy();
    InstallVideoPlayer("VideoPortalSpotInstaller", *this, container, VideoPlayer);
}

std::shared_ptr<engine::Template> VideoPortalSpotTemplate() {
    return engine::Template::Create("VideoPortalSpot", [](engine::GameObject& root) {
        root.AddComponent<di::GameObjectContext>();
        auto installer = root.AddComponent<VideoPortalSpotInstaller>();
        installer->HitTestables = root.AddComponent<HitTestablesCollection>();
        auto view = root.AddComponent<VideoPortalSpotView>();
        installer->PortalTransform = BuildPortalLayout(root, *view);
        // The player sits directly under the root, not under Content or Preview, so deactivating
        // either of those doesn't deactivate the player.
        auto player = engine::GameObject::Create("VideoPlayer", &root.GetTransform());
        installer->VideoPlayer = player->AddComponent<media::VideoPlayer>();
    });
}

// Neither the template nor InstallBindings calls this, so the owner of `types` has to.
void RegisterVideoPortalSpotStates(SpotStateTypes& types) { types.Register<VideoPortalSpotState>(); }

}  // namespace korvan
