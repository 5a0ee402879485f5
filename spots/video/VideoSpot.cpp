/*
 * Shows a video on a flat rectangle, keeps its size through scale gestures and assembles the
 * objects and bindings it needs. The record's size in centimetres is the shared state: the scale
 * controller writes it, and the view reads it again whenever a texture arrives or UpdateScale
 * fires. The controller's UpdateScale handler must therefore run before the view's, or the view
 * would show the previous size. A height of 0 in the record means that the height follows the
 * texture's proportions.
 */
#include "spots/video/VideoSpot.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/di/GameObjectContext.h"
#include "platform/render/Material.h"
#include "platform/render/Shader.h"
#include "platform/text/Text3DLabel.h"
#include "spots/image/ImageSpot.h"
#include "spots/video/IVideoPlayerInstaller.h"
#include "spots/video/VideoBasedSpotController.h"
#include "spots/video/VideoBasedSpotStateController.h"

namespace korvan {

namespace {

// A scaled size in whole centimetres: to the nearest integer, halves to the even neighbour.
float Scaled(float value, float factor) { return std::max(1.0f, std::nearbyint(value * factor)); }

}  // namespace

VideoSpotScaleController::VideoSpotScaleController(std::shared_ptr<VideoSpotModel> model) {
    auto record = model->Response();
    subscriptions_.Add(model->GetScaleState().Subscribe([record](const std::function<void(std::any)>& callback) {
        if (callback) callback(Vector2(record->WidthInCm, record->HeightInCm));
    }));
    subscriptions_.Add(model->UpdateScale().Subscribe([record](const SpotUpdateScaleArgs& args) {
        const auto* start = std::any_cast<Vector2>(&args.StartState);
        // The pointer form of any_cast gives null for an empty or differently typed state, and the
        // update is then ignored.
        if (!start) return;
        // A start of 100 x 50 with Scale 1.25 becomes 125 x 62, as 62.5 rounds to the even
        // neighbour. The lower limit is 1 cm.
        record->WidthInCm = Scaled(start->x, args.Scale);
        // A height of 0 has to stay 0: Scaled would raise it to 1 and so end the automatic height.
        record->HeightInCm = start->y > 0 ? Scaled(start->y, args.Scale) : 0;
    }));
    // The model is captured as a raw pointer because the handler is stored in the model's own
    // command; a shared pointer would make the model keep itself alive.
    subscriptions_.Add(model->GetScaleString().Subscribe([model = model.get(), record](
                                                             const std::function<void(std::string)>& callback) {
        if (!callback) return;
        const float width = record->WidthInCm;
        float height = record->HeightInCm;
        if (height <= 0) {
            const auto texture = model->Texture().Value();
            // For a width of 160, a 1920x1080 texture gives 90. Without a usable texture the
            // factor 0.5625 gives 90 as well, a 16:9 shape.
            height = texture && texture->Width() > 0 ? width * texture->Height() / texture->Width() : width * 0.5625f;
        }
        callback(fmt::format("{:.0f}x{:.0f}cm", width, height));
    }));
}

void VideoSpotView::Initialize() {
    if (Image) Image->SetEnabled(false);
    const auto& record = *Response();
    text::ShowLabel(Header, record.Header);
    text::ShowLabel(Caption, record.Caption);
    // Sizes the bounds before any texture exists. With an automatic height they stay flat until
    // ShowTexture knows the proportions.
    Size(record.WidthInCm * 0.01f, record.HeightInCm * 0.01f);
    // CombineLatest emits only once both sources have a value, so the empty args let a texture
    // show before any gesture. Later gestures emit the latest texture again, which makes
    // ShowTexture resize.
    engine::AddTo(rx::CombineLatest(Model()->Texture(), Model()->UpdateScale().AsObservable().StartWith(SpotUpdateScaleArgs{}),
                                    [](const std::shared_ptr<render::Texture>& texture, const SpotUpdateScaleArgs&) {
                                        return texture;
                                    })
                      .Subscribe([this](const std::shared_ptr<render::Texture>& texture) {
                          // The initial null leaves the image hidden; a later null would leave the
                          // last picture in place.
                          if (texture) ShowTexture(texture);
                      }),
                  *this);
}

// Takes metres, with the rectangle centred on the origin: 1.6 x 0.9 puts Header at (-0.8, 0.45)
// and Caption at (-0.8, -0.45).
void VideoSpotView::Size(float width, float height) {
    const Vector3 scale(width, height, 1);
    if (Bounds) Bounds->SetLocalScale(scale);
    if (Image) Image->GetTransform().SetLocalScale(scale);
    if (Header) Header->GetTransform().SetLocalPosition(Vector3(-width / 2, height / 2, 0));
    if (Caption) Caption->GetTransform().SetLocalPosition(Vector3(-width / 2, -height / 2, 0));
}

void VideoSpotView::ShowTexture(const std::shared_ptr<render::Texture>& texture) {
    if (Image) {
        Image->GetMaterial()->SetMainTexture(texture);
        Image->SetEnabled(true);
    }
    const auto& record = *Response();
    // With a record width of 160 and height of 0, a 1280x720 texture gives 1.6 x 0.9 m. A texture
    // of zero width skips the division and keeps the current size.
    if (record.HeightInCm <= 0 && texture->Width() > 0) {
        const float width = record.WidthInCm * 0.01f;
        Size(width, width * texture->Height() / texture->Width());
    } else if (record.HeightInCm > 0) {
        Size(record.WidthInCm * 0.01f, record.HeightInCm * 0.01f);
    }
}

void VideoSpotInstaller::InstallBindings() {
    InstallSpotBindings();
    if (!VideoPlayer) throw std::logic_error("VideoSpotInstaller._videoPlayer cannot be null");
    auto& container = Container();
    container.Bind<VideoSpotResponse>().FromInstance(Record());
    container.BindInterfacesAndSelfTo<VideoSpotModel>().AsSingle();
    container.BindInterfacesAndSelfTo<VideoBasedSpotController>().AsSingle().NonLazy();
    // This controller and the scale controller start working by subscribing in their constructors,
    // so they must be created even when nothing asks for them.
    container.BindInterfacesAndSelfTo<VideoBasedSpotStateController<VideoSpotState>>().AsSingle().NonLazy();
    container.BindInterfacesAndSelfTo<VideoSpotScaleController>().AsSingle().NonLazy();
    InstallVideoPlayer("VideoSpotInstaller", *this, container, VideoPlayer);
}

std::shared_ptr<engine::Template> VideoSpotTemplate() {
    auto quad = PictureQuad();
    return engine::Template::Create("VideoSpot", [quad](engine::GameObject& root) {
        root.AddComponent<di::GameObjectContext>();
        auto installer = root.AddComponent<VideoSpotInstaller>();
        installer->HitTestables = root.AddComponent<HitTestablesCollection>();
        auto view = root.AddComponent<VideoSpotView>();
        view->PreviewContainer = engine::GameObject::Create("Preview", &root.GetTransform());
        view->Bounds = &engine::GameObject::Create("Bounds", &view->PreviewContainer->GetTransform())->GetTransform();
        view->ContentContainer = engine::GameObject::Create("Content", &root.GetTransform());
        auto image = engine::GameObject::Create("Image", &view->ContentContainer->GetTransform());
        image->AddComponent<render::MeshFilter>()->SetSharedMesh(quad);
        view->Image = image->AddComponent<render::MeshRenderer>();
        // The mesh is shared between instances, but each gets its own material, so one spot's
        // texture does not appear on another.
        view->Image->SetSharedMaterial(
            std::make_shared<render::Material>(render::Shader::Find(render::BuiltinShaders::UnlitTexture)));
        view->Header = text::CreateLabel("Header", view->ContentContainer->GetTransform());
        view->Caption = text::CreateLabel("Caption", view->ContentContainer->GetTransform());
        // The player hangs under the root, not under Content, so deactivating Content alone does
        // not deactivate it.
        auto player = engine::GameObject::Create("VideoPlayer", &root.GetTransform());
        installer->VideoPlayer = player->AddComponent<media::VideoPlayer>();
    });
}

void RegisterVideoSpotStates(SpotStateTypes& types) { types.Register<VideoSpotState>(); }

}  // namespace korvan
