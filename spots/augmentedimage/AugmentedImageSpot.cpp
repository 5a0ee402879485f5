/*
 * Links a printed reference picture to the spot's reactive state and to its visuals. The installer
 * binds the record, settings, model and controller; a Load on the model makes the controller fill
 * in texture, progress and state. The view does not call the controller: it follows the model's
 * Texture and ShowImage, while ReferenceImage reads the same texture for the AR session. The
 * controller's subscription to the Texture property is what destroys downloaded pictures, so a
 * picture must be replaced through that property.
 */
#include "spots/augmentedimage/AugmentedImageSpot.h"

#include "platform/di/GameObjectContext.h"
#include "platform/engine/Transform.h"
#include "platform/render/Shader.h"
#include "spots/image/ImageSpot.h"

namespace korvan {

void AugmentedImageSpotModel::Initialize() {
    showImage_.SetValue(Response()->ShowImage);
    SpotModel::Initialize();
}

// A snapshot of the moment of the call: Texture is empty until a load has set it, and the result
// does not follow later changes.
AugmentedReferenceImage AugmentedImageSpotModel::ReferenceImage(const std::shared_ptr<render::Texture2D>& defaultImage) const {
    const auto& record = *Response();
    AugmentedReferenceImage image;
    image.Name = Uuid().ToString();
    image.Texture = texture_.Value();
    // Compared by pointer, not by content. The first test keeps an empty texture from counting as
    // the default when `defaultImage` is empty too.
    image.IsDefaultImage = image.Texture && image.Texture == defaultImage;
    // Centimetres to metres: a record with 25 gives 0.25.
    image.PhysicalWidth = record.ImageWidthInCm() * 0.01f;
    image.IsRequired = record.IsRequired();
    image.IsMovable = record.IsMovable();
    image.SpaceScale = record.SpaceScale();
    return image;
}

AugmentedImageSpotController::AugmentedImageSpotController(std::shared_ptr<AugmentedImageSpotModel> model,
                                                           std::shared_ptr<IAssetDownloader<ReadableTexture2D>> downloader,
                                                           std::shared_ptr<AugmentedImageSpotSettings> settings,
                                                           std::shared_ptr<ActionFactory> actions)
    : model_(std::move(model)), downloader_(std::move(downloader)), settings_(std::move(settings)) {
    AugmentedImageSpotModel* spot = model_.get();
    // Without a factory there is no action, so HasTrackedAction becomes false and Tracked cannot
    // be executed.
    if (actions) trackedAction_ = actions->Create(spot->Response()->TrackedAction());
    subscriptions_.Add(spot->Load().Subscribe([this] { Load(); }));
    spot->HasTrackedAction().SetValue(trackedAction_ != nullptr);
    subscriptions_.Add(spot->Tracked().Subscribe([this] {
        if (trackedAction_) trackedAction_->Execute(model_);
    }));
    // Remembers the last texture between calls of the subscription. With downloads A and then B,
    // the call for B finds A here and destroys it.
    auto previous = std::make_shared<std::shared_ptr<render::Texture2D>>();
    std::shared_ptr<render::Texture2D> keep = settings_ ? settings_->DefaultReferenceImage : nullptr;
    subscriptions_.Add(spot->Texture().Subscribe([previous, keep](const std::shared_ptr<render::Texture2D>& texture) {
        // Setting the same texture again destroys nothing, and the settings' default is spared
        // because it belongs to the settings, not to this spot.
        if (*previous && *previous != texture && *previous != keep) (*previous)->Destroy();
        *previous = texture;
    }));
}

void AugmentedImageSpotController::Dispose() {
    if (disposed_) return;
    disposed_ = true;
    // Emptying the property while the constructor's subscription still runs destroys the last
    // downloaded picture; with the subscriptions disposed first it would be left behind.
    model_->Texture().SetValue(nullptr);
    loadSubscriptions_.Dispose();
    subscriptions_.Dispose();
}

void AugmentedImageSpotController::Load() {
    // Drops the subscription to an earlier download, so that its late result cannot overwrite this
    // load.
    loadSubscriptions_.Clear();
    AugmentedImageSpotModel* model = model_.get();
    // Repeated Loads cost nothing once a picture is there. Loaded without a picture, and Failed,
    // both start again.
    if (model->LoadState().Value() == LoadStates::Loaded && model->Texture().Value()) return;
    model->Texture().SetValue(nullptr);
    model->LoadError().SetValue(nullptr);
    model->LoadProgress().SetValue(0.0f);
    model->LoadState().SetValue(LoadStates::Loading);
    const std::string& url = model->Response()->ImageUrl;
    if (url.empty()) {
        // The texture is set first and the state last, so whoever reacts to Loaded finds the
        // picture and the full progress in place.
        model->Texture().SetValue(settings_ ? settings_->DefaultReferenceImage : nullptr);
        model->LoadProgress().SetValue(1.0f);
        model->LoadState().SetValue(LoadStates::Loaded);
        return;
    }
    loadSubscriptions_.Add(
        downloader_->DownloadAsset(url, [model](float progress) { model->LoadProgress().SetValue(progress); })
            .Subscribe(
                [model](const std::shared_ptr<ReadableTexture2D>& readable) {
                    // A download that yields no picture still ends Loaded, with an empty texture;
                    // the test at the top of Load then lets a later Load try again.
                    model->Texture().SetValue(readable ? readable->Texture() : nullptr);
                    model->LoadProgress().SetValue(1.0f);
                    model->LoadState().SetValue(LoadStates::Loaded);
                },
                [model](std::exception_ptr error) {
                    // The error precedes the state, so it can be read as soon as Failed is seen.
                    // The progress stays at its last reported value.
                    model->LoadError().SetValue(error);
                    model->LoadState().SetValue(LoadStates::Failed);
                }));
}

void AugmentedImageSpotView::Initialize() {
    const auto& record = *Response();
    // The width is worked out once, in metres, and copied into the callback; the height follows
    // from each texture.
    engine::AddTo(Model()->Texture().Subscribe([this, width = record.ImageWidthInCm() * 0.01f](
                                                   const std::shared_ptr<render::Texture2D>& texture) {
                      if (ImageRenderer) {
                          material_ = ImageRenderer->GetMaterial();
                          if (material_) material_->SetMainTexture(texture);
                          ImageRenderer->SetEnabled(texture != nullptr);
                      }
                      // Guards the division below, and leaves the visuals at their last size while
                      // there is no picture.
                      if (!texture || Visuals.empty() || texture->Width() <= 0 || texture->Height() <= 0) return;
                      // A 1024 by 512 picture has aspect 2, so with a printed width of 0.2 m the
                      // visuals are scaled to 0.2 by 0.1.
                      const float aspect = static_cast<float>(texture->Width()) / static_cast<float>(texture->Height());
                      for (const auto& visual : Visuals)
                          if (visual) visual->GetTransform().SetLocalScale(Vector3(width, width / aspect, 1.0f));
                  }),
                  *this);
    if (Visuals.empty()) return;
    engine::AddTo(Model()->ShowImage().Subscribe([this](bool show) {
                      for (const auto& visual : Visuals)
                          if (visual) visual->SetActive(show);
                  }),
                  *this);
    // Only Floor tips the visuals, by a quarter turn about x; with other orientations they keep
    // the rotation they were made with.
    if (record.Orientation() == AugmentedImageOrientation::Floor)
        for (const auto& visual : Visuals)
            if (visual) visual->GetTransform().SetLocalEulerAngles(Vector3(90, 0, 0));
}

void AugmentedImageSpotView::OnDestroy() {
    // The renderer's copy goes with the view; a texture it holds is the controller's to destroy.
    if (material_) material_->SetMainTexture(nullptr);
    material_.reset();
}

void AugmentedImageSpotInstaller::InstallBindings() {
    InstallSpotBindings();
    auto& container = Container();
    container.Bind<AugmentedImageSpotResponse>().FromInstance(Record());
    // An existing binding wins, then the installer's own Settings, then a fresh object without a
    // default picture, so the controller's settings can be resolved in each case.
    if (!container.HasBinding<AugmentedImageSpotSettings>())
        container.Bind<AugmentedImageSpotSettings>().FromInstance(Settings ? Settings : std::make_shared<AugmentedImageSpotSettings>());
    container.BindInterfacesAndSelfTo<AugmentedImageSpotModel>().AsSingle();
    // The controller acts only through subscriptions made in its constructor. Made on demand, it
    // would miss a Load executed before that.
    container.BindInterfacesAndSelfTo<AugmentedImageSpotController>().AsSingle().NonLazy();
}

std::shared_ptr<engine::Template> AugmentedImageSpotTemplate() {
    // Made once and captured, so all objects built from this template share one settings object
    // and its default picture.
    auto settings = std::make_shared<AugmentedImageSpotSettings>();
    return engine::Template::Create("AugmentedImageSpot", [settings](engine::GameObject& root) {
        root.AddComponent<di::GameObjectContext>();
        auto installer = root.AddComponent<AugmentedImageSpotInstaller>();
        installer->HitTestables = root.AddComponent<HitTestablesCollection>();
        installer->Settings = settings;
        auto view = root.AddComponent<AugmentedImageSpotView>();
        view->ContentContainer = engine::GameObject::Create("Content", &root.GetTransform());
        auto visual = engine::GameObject::Create("Picture", &view->ContentContainer->GetTransform());
        visual->AddComponent<render::MeshFilter>()->SetSharedMesh(PictureQuad());
        view->ImageRenderer = visual->AddComponent<render::MeshRenderer>();
        view->ImageRenderer->SetSharedMaterial(
            std::make_shared<render::Material>(render::Shader::Find(render::BuiltinShaders::UnlitTexture)));
        // Off until the view receives a texture; otherwise the bare quad would show during the
        // download.
        view->ImageRenderer->SetEnabled(false);
        view->Visuals.push_back(visual);
    });
}

}  // namespace korvan
