/*
 * Builds and drives a spot that shows a keyed video of a person at a set body height, turned
 * toward the camera. The template creates the object tree and its installer, which binds the
 * model, the controllers and a video player wrapped in the chroma decorator. The record's Height,
 * in centimetres, is shared state: the scale controller rewrites it on UpdateScale, and the view
 * reads it on the same command to resize the picture. Frames reach the view as the model's
 * Texture, and the quad stays hidden until the first one. Turning is separate and uses neither the
 * record nor the texture.
 */
#include "spots/holo/HoloPresenterSpot.h"

#include <cmath>

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "platform/di/GameObjectContext.h"
#include "platform/engine/Transform.h"
#include "platform/render/Material.h"
#include "platform/rx/FrameOperators.h"
#include "spots/image/ImageSpot.h"
#include "spots/video/IVideoPlayerInstaller.h"
#include "spots/video/VideoBasedSpotController.h"
#include "spots/video/VideoBasedSpotStateController.h"
#include "spots/video/VideoSpot.h"

namespace korvan {

HoloPresenterSpotController::HoloPresenterSpotController(std::shared_ptr<IPlayerCamera> camera,
                                                         std::shared_ptr<engine::Ref<engine::GameObject>> spot)
    : camera_(std::move(camera)), spot_(*spot) {
    // The handler captures a raw this, so Dispose must end the subscription before the controller
    // goes away.
    subscription_ = rx::EveryLateUpdate().Subscribe([this](int64_t) { Face(); });
}

// Projects the camera onto the plane across the up axis, so the spot turns without tilting toward
// a higher or lower camera. With up (0, 1, 0), the spot at the origin and the camera at (3, 2, 4),
// the dot product is 2 and the spot looks toward (3, 0, 4).
void HoloPresenterSpotController::Face() {
    if (!spot_ || !spot_->ActiveInHierarchy()) return;
    const auto cameraTransform = camera_ ? camera_->transform() : nullptr;
    if (!cameraTransform) return;
    auto& transform = spot_->GetTransform();
    const auto parent = transform.Parent();
    // The projection needs an up vector of length one; any other length would put the target off
    // the plane.
    const Vector3 up = parent ? glm::normalize(parent->Up()) : Vector3Up;
    const Vector3 p = transform.Position();
    const Vector3 c = cameraTransform->Position();
    // The point under or over the camera on the plane through the spot across the up axis.
    const Vector3 target = c - up * glm::dot(c - p, up);
    const Vector3 toward = target - p;
    // The limit applies to the squared length, so it means a distance of a millionth of a unit.
    // LookRotation needs a direction that is not zero.
    if (glm::dot(toward, toward) < 1e-12f) return;
    transform.SetRotation(LookRotation(toward, up));
}

HoloPresenterSpotScaleController::HoloPresenterSpotScaleController(std::shared_ptr<HoloPresenterSpotModel> model,
                                                                   std::shared_ptr<ILocalizationProvider> localization) {
    auto record = model->Response();
    subscriptions_.Add(model->GetScaleState().Subscribe([record](const std::function<void(std::any)>& callback) {
        if (callback) callback(record->Height);
    }));
    subscriptions_.Add(model->UpdateScale().Subscribe([record](const SpotUpdateScaleArgs& args) {
        // The cast does not convert: a start state that is not exactly a float, or is empty, gives
        // null and the height stays as it was.
        const auto* start = std::any_cast<float>(&args.StartState);
        // Scales from the start state, not the current height, so repeated updates with one start
        // do not compound. A start of 170 at scale 1.1 gives 187; at 0.001 it rounds to 0 and is
        // raised to 1.
        if (start) record->Height = std::max(1.0f, std::nearbyint(*start * args.Scale));
    }));
    subscriptions_.Add(model->GetScaleString().Subscribe(
        [record, localization](const std::function<void(std::string)>& callback) {
            if (!callback) return;
            callback(localization ? localization->GetHoloPresentorScaleString(*record)
                                  : fmt::format("{:.0f}cm", record->Height));
        }));
}

void HoloPresenterSpotView::Initialize() {
    if (Renderer) Renderer->SetEnabled(false);
    ApplyHeight(Response()->Height * 0.01f);
    // CombineLatest waits for a value from both sources. The default args from StartWith let a
    // texture show before any scaling, and later each scale command shows the latest texture again
    // at the new height.
    engine::AddTo(rx::CombineLatest(Model()->Texture(), Model()->UpdateScale().AsObservable().StartWith(SpotUpdateScaleArgs{}),
                                    [](const std::shared_ptr<render::Texture>& texture, const SpotUpdateScaleArgs&) {
                                        return texture;
                                    })
                      .Subscribe([this](const std::shared_ptr<render::Texture>& texture) {
                          if (texture) ShowTexture(texture);
                      }),
                  *this);
}

// HeightTransform stretches only the vertical axis, so one unit below it becomes the body height.
// Widths below it are not affected and must already be in metres.
void HoloPresenterSpotView::ApplyHeight(float metres) {
    if (HeightTransform) HeightTransform->SetLocalScale(Vector3(1, metres, 1));
    if (Preview) Preview->SetLocalScale(Vector3(metres * 0.56f, 1, 1));
}

// Fits the picture so that the band between the feet and head lines, given as fractions of the
// frame, is as tall as the body, with the feet at the origin. For 180 cm, feet 0.1 and head 0.9, k
// is 1.25: the head line sits at (0.9 - 0.1) * 1.25 * 1.8 = 1.8 m, and the whole frame is 2.25 m
// tall.
void HoloPresenterSpotView::ShowTexture(const std::shared_ptr<render::Texture>& texture) {
    const auto& record = *Response();
    const float height = record.Height;
    const float aspect = texture->Height() > 0 ? static_cast<float>(texture->Width()) / texture->Height() : 1.0f;
    float feet = record.FeetPercentage(), head = record.HeadPercentage();
    // A record whose head and feet lines coincide has no band to stretch: the whole frame is the
    // body then.
    if (!(std::abs(head - feet) > 1e-6f)) {
        // The negated test also leads here when either value is NaN, which keeps NaN out of k.
        feet = 0;
        head = 1;
    }
    if (Renderer) {
        auto& quad = Renderer->GetTransform();
        Vector3 scale = quad.LocalScale();
        // Only x carries the height, because HeightTransform already applies it to y; the equal k
        // on both axes then keeps the frame's proportions.
        scale.x = height * 0.01f * aspect;
        quad.SetLocalScale(scale);
        // The centred unit quad spans -0.5 to 0.5, so this shift puts its bottom edge at -feet and
        // the feet line at 0.
        quad.SetLocalPosition(Vector3(0, 0.5f - feet, 0));
        if (auto parent = quad.Parent()) {
            const float k = 1.0f / (head - feet);
            parent->SetLocalScale(Vector3(k, k, 1));
        }
        Renderer->GetMaterial()->SetMainTexture(texture);
        Renderer->SetEnabled(true);
    }
    ApplyHeight(height * 0.01f);
}

void HoloPresenterSpotInstaller::InstallBindings() {
    InstallSpotBindings();
    if (!VideoPlayer) throw std::logic_error("HoloPresenterSpotInstaller._videoPlayer cannot be null");
    // Each of the three shaders is required, not just the settings object.
    if (!Settings || !Settings->ChromaKeyShader || !Settings->BlendShader || !Settings->MaskShader)
        throw std::logic_error("HoloPresenterSpotSettings needs its three shaders");
    auto& container = Container();
    container.Bind<HoloPresenterSpotResponse>().FromInstance(Record());
    container.Bind<std::string>().WithId("videoUrl").FromInstance(std::make_shared<std::string>(Record()->VideoUrl()));
    container.Bind<HoloPresenterSpotSettings>().FromInstance(Settings);
    container.BindInterfacesAndSelfTo<HoloPresenterSpotModel>().AsSingle();
    container.BindInterfacesAndSelfTo<HoloPresenterSpotController>().AsSingle().NonLazy();
    container.BindInterfacesAndSelfTo<VideoBasedSpotController>().AsSingle().NonLazy();
    container.BindInterfacesAndSelfTo<VideoBasedSpotStateController<HoloPresenterState>>().AsSingle().NonLazy();
    container.BindInterfacesAndSelfTo<HoloPresenterSpotScaleController>().AsSingle().NonLazy();
    // The player has to be installed before Decorate below, which wraps the IVideoPlayer binding.
    InstallVideoPlayer("HoloPresenterSpotInstaller", *this, container, VideoPlayer);
    // The installer keeps chroma_ itself, so OnDestroy can end the decorator without asking the
    // container for it.
    container.Bind<SerialDisposable>().FromInstance(chroma_).WhenInjectedInto<ChromaVideoPlayerDecorator>();
    container.Decorate<IVideoPlayer>().With<ChromaVideoPlayerDecorator>().AsCached();
}

// Ends the decorator before the base class runs its own teardown.
void HoloPresenterSpotInstaller::OnDestroy() {
    chroma_->Dispose();
    SpotInstaller::OnDestroy();
}

std::shared_ptr<engine::Template> HoloPresenterSpotTemplate() {
    auto quad = PictureQuad();
    auto settings = HoloPresenterSpotSettings::Default();
    return engine::Template::Create("HoloPresenterSpot", [quad, settings](engine::GameObject& root) {
        root.AddComponent<di::GameObjectContext>();
        auto installer = root.AddComponent<HoloPresenterSpotInstaller>();
        installer->HitTestables = root.AddComponent<HitTestablesCollection>();
        installer->Settings = settings;
        auto view = root.AddComponent<HoloPresenterSpotView>();
        view->PreviewContainer = engine::GameObject::Create("Preview", &root.GetTransform());
        view->Preview = &engine::GameObject::Create("PreviewSprite", &view->PreviewContainer->GetTransform())->GetTransform();
        view->ContentContainer = engine::GameObject::Create("Content", &root.GetTransform());
        auto height = engine::GameObject::Create("Height", &view->ContentContainer->GetTransform());
        view->HeightTransform = &height->GetTransform();
        // Height, Band and Picture must stay separate levels: ApplyHeight scales the first, while
        // ShowTexture scales the second as the quad's parent and places the third. Merged levels
        // would overwrite each other's scale.
        auto band = engine::GameObject::Create("Band", view->HeightTransform);
        auto picture = engine::GameObject::Create("Picture", &band->GetTransform());
        picture->AddComponent<render::MeshFilter>()->SetSharedMesh(quad);
        view->Renderer = picture->AddComponent<render::MeshRenderer>();
        // The keyed frame marks the removed backdrop in its alpha, so the material has to be a
        // transparent one.
        view->Renderer->SetSharedMaterial(
            std::make_shared<render::Material>(render::Shader::Find(render::BuiltinShaders::UnlitTransparent)));
        auto player = engine::GameObject::Create("VideoPlayer", &root.GetTransform());
        installer->VideoPlayer = player->AddComponent<media::VideoPlayer>();
    });
}

void RegisterHoloPresenterSpotStates(SpotStateTypes& types) { types.Register<HoloPresenterState>(); }

}  // namespace korvan
