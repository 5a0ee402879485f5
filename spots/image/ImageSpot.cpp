/*
 * Loads one picture and shows it on a quad with a header and a caption. A Load command on the
 * model makes the controller start a download, whose progress, result or error it writes to the
 * model's properties; the view watches the Texture property and puts the picture on its quad.
 * Controller and view do not call each other: they meet only in the model and its record. The
 * controller owns the loaded texture and destroys it through its own subscription to that
 * property, so the order of steps in its disposal matters.
 */
#include "spots/image/ImageSpot.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "core/spots/SpotMaterialStateController.h"
#include "platform/di/GameObjectContext.h"
#include "platform/engine/Transform.h"
#include "platform/render/Shader.h"
#include "platform/text/Text3DLabel.h"
#include "spots/assets/AssetDownloaderUtils.h"

namespace korvan {

namespace {

// To the nearest whole number, halves to the even neighbour, never below 1.
float RoundedAtLeastOne(float value) { return std::max(1.0f, std::nearbyint(value)); }

}  // namespace

ImageSpotController::ImageSpotController(std::shared_ptr<ImageSpotModel> model,
                                         std::shared_ptr<IAssetDownloader<render::Texture2D>> downloader)
    : model_(std::move(model)), downloader_(std::move(downloader)) {
    // The handlers hold this raw pointer; model_ keeps the model alive for as long as the
    // controller exists.
    ImageSpotModel* spot = model_.get();
    subscriptions_.Add(spot->Load().Subscribe([this] { Load(); }));
    // Remembers the last published picture across calls. Publishing B after A destroys A, and
    // publishing null destroys B; publishing the same picture again leaves it alone. Whoever keeps
    // a picture past the next value therefore holds a destroyed one.
    auto previous = std::make_shared<std::shared_ptr<render::Texture2D>>();
    subscriptions_.Add(spot->Texture().Subscribe([previous](const std::shared_ptr<render::Texture2D>& texture) {
        if (*previous && *previous != texture) (*previous)->Destroy();
        *previous = texture;
    }));
    subscriptions_.Add(spot->GetScaleState().Subscribe([spot](const std::function<void(std::any)>& callback) {
        if (callback) callback(std::any(Vector2(spot->Response()->WidthInCm(), spot->Response()->HeightInCm)));
    }));
    subscriptions_.Add(spot->UpdateScale().Subscribe([spot](const SpotUpdateScaleArgs& args) {
        // Gives null when the start state is not a Vector2; the record's current size then serves
        // as the start.
        const Vector2* start = std::any_cast<Vector2>(&args.StartState);
        const Vector2 from = start ? *start : Vector2(spot->Response()->WidthInCm(), spot->Response()->HeightInCm);
        auto& record = *spot->Response();
        record.SetWidthInCm(RoundedAtLeastOne(from.x * args.Scale));
        // A height of 0 means it follows the picture's proportions, so it stays 0 and is not
        // raised to 1. A start of (80, 45) at scale 1.5 gives 120 by 68, as 67.5 rounds to the
        // even neighbour; (80, 0) gives 120 by 0.
        record.HeightInCm = from.y > 0 ? RoundedAtLeastOne(from.y * args.Scale) : 0.0f;
    }));
    subscriptions_.Add(spot->GetScaleString().Subscribe([spot](const std::function<void(std::string)>& callback) {
        if (callback) callback(ScaleString(*spot->Response(), spot->Texture().Value().get()));
    }));
}

void ImageSpotController::Dispose() {
    if (disposed_) return;
    disposed_ = true;
    // Must come before subscriptions_ is disposed: the handler set up in the constructor destroys
    // the last picture in answer to this null.
    model_->Texture().SetValue(nullptr);
    loadSubscriptions_.Dispose();
    subscriptions_.Dispose();
}

// An 80 cm wide record without a height and a 1600 x 900 texture give 80 * 0.5625, so "80x45cm".
// The texture may be null, or have no width, and the fixed ratio then stands in.
std::string ImageSpotController::ScaleString(const ImageSpotResponse& record, const render::Texture2D* texture) {
    const float width = record.WidthInCm();
    float height = record.HeightInCm;
    if (height <= 0)
        height = texture && texture->Width() > 0
                     ? width * (static_cast<float>(texture->Height()) / static_cast<float>(texture->Width()))
                     : width * 0.5625f;
    char text[64];
    // Text beyond 63 characters is cut off, and the result is still terminated.
    std::snprintf(text, sizeof text, "%.0fx%.0fcm", static_cast<double>(width), static_cast<double>(height));
    return text;
}

// Starts a fresh download and abandons one still under way. It can be called again after a
// failure, or after a blank address that ended as Loaded without a picture.
void ImageSpotController::Load() {
    // Dropping the earlier subscription first keeps an older download from delivering over a newer
    // one. Clear, unlike Dispose, leaves the collection ready for the next subscription.
    loadSubscriptions_.Clear();
    ImageSpotModel* model = model_.get();
    if (model->LoadState().Value() == LoadStates::Loaded && model->Texture().Value()) return;
    // Publishing null also destroys the old picture. The values are reset before the state turns
    // to Loading, so an observer of the state does not see leftovers from the previous load.
    model->Texture().SetValue(nullptr);
    model->LoadError().SetValue(nullptr);
    model->LoadProgress().SetValue(0.0f);
    model->LoadState().SetValue(LoadStates::Loading);
    const std::string& url = model->Response()->ImageUrl;
    // A blank address counts as a finished load with no picture, not as a failure.
    if (AssetDownloaderUtils::IsBlankUri(url)) {
        model->LoadProgress().SetValue(1.0f);
        model->LoadState().SetValue(LoadStates::Loaded);
        return;
    }
    auto subscription =
        downloader_->DownloadAsset(url, [model](float progress) { model->LoadProgress().SetValue(progress); })
            .Subscribe(
                [model](const std::shared_ptr<render::Texture2D>& texture) {
                    // The picture and progress are set before the state, so whoever reacts to
                    // Loaded already finds them; the error is likewise set before Failed.
                    model->Texture().SetValue(texture);
                    model->LoadProgress().SetValue(1.0f);
                    model->LoadState().SetValue(LoadStates::Loaded);
                },
                [model](std::exception_ptr error) {
                    model->LoadError().SetValue(error);
                    model->LoadState().SetValue(LoadStates::Failed);
                });
    loadSubscriptions_.Add(subscription);
}

// The width in metres: a stored 120 gives 1.2, while zero or less gives the default.
float ImageSpotView::Width() const {
    const float stored = Response()->WidthInCm();
    return stored > 0 ? stored * 0.01f : 0.8f;
}

void ImageSpotView::Initialize() {
    if (ImageRenderer) ImageRenderer->SetEnabled(false);
    text::ShowLabel(Header, Response()->Header);
    text::ShowLabel(Caption, Response()->Caption);
    // With no height in the record this makes the box flat, until ShowTexture works the height out
    // from the picture.
    Size(Width(), Response()->HeightInCm * 0.01f);
    engine::AddTo(Model()->Texture().Subscribe([this](const std::shared_ptr<render::Texture2D>&) { ShowTexture(); }), *this);
    engine::AddTo(Model()->UpdateScale().Subscribe([this](const SpotUpdateScaleArgs&) { ShowTexture(); }), *this);
}

// Takes the picture from the model, not from an argument, because the scale command calls it too
// and brings none. Before the first picture it returns early and the quad stays disabled.
void ImageSpotView::ShowTexture() {
    const auto& texture = Model()->Texture().Value();
    if (!texture) return;
    if (ImageRenderer) {
        if (auto material = ImageRenderer->GetMaterial()) material->SetMainTexture(texture);
        ImageRenderer->SetEnabled(true);
    }
    // Derives an unset height from the picture: 0.8 m wide with a 1000 x 500 texture becomes 0.8
    // by 0.4. The width check prevents a division by zero.
    if (Response()->HeightInCm <= 0 && texture->Width() > 0) {
        const float width = Width();
        Size(width, width * (static_cast<float>(texture->Height()) / static_cast<float>(texture->Width())));
    }
}

// Takes metres, which can serve directly as scale because the quad is 1 x 1. The texts are moved
// and not scaled: at 0.8 by 0.45 the header goes to (-0.4, 0.225) and the caption to (-0.4,
// -0.225).
void ImageSpotView::Size(float width, float height) {
    const Vector3 scale(width, height, 1.0f);
    if (Bounds) Bounds->SetLocalScale(scale);
    if (ImageRenderer) ImageRenderer->GetTransform().SetLocalScale(scale);
    if (Header) Header->GetTransform().SetLocalPosition(Vector3(-width / 2, height / 2, 0));
    if (Caption) Caption->GetTransform().SetLocalPosition(Vector3(-width / 2, -height / 2, 0));
}

void ImageSpotInstaller::InstallBindings() {
    InstallSpotBindings();
    if (!ContentContainer) throw std::logic_error("ImageSpotInstaller._contentContainer cannot be null");
    auto& container = Container();
    container.Bind<ImageSpotResponse>().FromInstance(Record());
    BindContentContainer(ContentContainer);
    container.BindInterfacesAndSelfTo<ImageSpotModel>().AsSingle();
    // The controllers work through the subscriptions they make on construction, so they are
    // created eagerly; the single model binding makes them share one model.
    container.BindInterfacesAndSelfTo<ImageSpotController>().AsSingle().NonLazy();
    container.BindInterfacesAndSelfTo<ImageSpotStateController>().AsSingle().NonLazy();
    container.BindInterfacesAndSelfTo<SpotMaterialStateController>().AsSingle().NonLazy();
    BindSpotRenderersController();
}

std::shared_ptr<render::Mesh> PictureQuad() {
    // Built on the first call and then handed to every caller, so changing this mesh for one spot
    // would change it for all.
    static const std::shared_ptr<render::Mesh> quad = [] {
    auto mesh = std::make_shared<render::Mesh>();
    mesh->SetName("Quad");
    mesh->SetVertices({{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}});
    mesh->SetNormals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
    mesh->SetUV({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    // The index order must agree with the normals: the edges of 0, 2, 1 are (1, 1, 0) and (1, 0,
    // 0), whose cross product is (0, 0, -1). Swapping two indices would turn that triangle around.
    mesh->SetTriangles({0, 2, 1, 0, 3, 2});
    mesh->RecalculateBounds();
    return mesh;
    }();
    return quad;
}

std::shared_ptr<engine::Template> ImageSpotTemplate() {
    auto quad = PictureQuad();
    return engine::Template::Create("ImageSpot", [quad](engine::GameObject& root) {
        root.AddComponent<di::GameObjectContext>();
        auto installer = root.AddComponent<ImageSpotInstaller>();
        installer->HitTestables = root.AddComponent<HitTestablesCollection>();
        auto view = root.AddComponent<ImageSpotView>();
        view->PreviewContainer = engine::GameObject::Create("Preview", &root.GetTransform());
        view->Bounds = &engine::GameObject::Create("Bounds", &view->PreviewContainer->GetTransform())->GetTransform();
        view->ContentContainer = engine::GameObject::Create("Content", &root.GetTransform());
        auto& content = view->ContentContainer->GetTransform();
        // The installer throws without this reference, so it has to be set before the bindings are
        // installed.
        installer->ContentContainer = &content;
        auto image = engine::GameObject::Create("Image", &content);
        image->AddComponent<render::MeshFilter>()->SetSharedMesh(quad);
        view->ImageRenderer = image->AddComponent<render::MeshRenderer>();
        view->ImageRenderer->SetSharedMaterial(
            std::make_shared<render::Material>(render::Shader::Find(render::BuiltinShaders::UnlitTexture)));
        // The labels are siblings of the image, not its children, so the quad's scale does not
        // stretch the text.
        view->Header = text::CreateLabel("Header", content);
        view->Caption = text::CreateLabel("Caption", content);
    });
}

void RegisterImageSpotStates(SpotStateTypes& types) { types.Register<ImageSpotState>(); }

}  // namespace korvan
