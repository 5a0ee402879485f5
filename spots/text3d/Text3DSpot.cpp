/*
 * Shows a text as 3D letters in a font downloaded from the record's url. The controller answers
 * the model's signals: Load fetches the font and sets up the text component, and later changes of
 * text, colour or size go straight to that component. The scale controller writes sizes into the
 * record, from which the main controller reads them a frame later. Each rebuilt text is announced
 * through the model, which leads to a refresh of the spot's renderer list. The state controller
 * reports only what differs from the record.
 */
#include "spots/text3d/Text3DSpot.h"

#include <algorithm>
#include <stdexcept>

#include "core/extensions/StringExtensions.h"
#include "core/spots/SpotMaterialStateController.h"
#include "platform/di/GameObjectContext.h"
#include "platform/engine/Transform.h"
#include "platform/render/Shader.h"
#include "platform/rx/FrameOperators.h"
#include "platform/text/FontOutline.h"

namespace korvan {

// Listeners hear of a rebuilt text one frame after NotifyTextUpdated, not in the middle of the
// rebuild.
rx::Observable<rx::Unit> Text3DSpotModel::OnTextUpdated() const {
    return rx::Observable<rx::Unit>(textUpdated_).DelayFrame(1);
}

void Text3DSpotState::Describe(JsonFields<Text3DSpotState>& fields) {
    fields.Base<SpotStateBase>();
    fields("text", &Text3DSpotState::Text);
    fields("color", &Text3DSpotState::Color);
    fields("mats", &ISpotMaterialState::materialStates);
}

// Keeps what follows the last slash: "fonts/Bold.ttf" gives "Bold.ttf". A url without a slash is
// returned whole, and one that ends in a slash gives an empty name.
std::string Text3DSpotController::FontFileName(const std::string& url) {
    const auto slash = url.find_last_of('/');
    return slash == std::string::npos ? url : url.substr(slash + 1);
}

Text3DSpotController::Text3DSpotController(std::shared_ptr<Text3DSpotModel> model,
                                           std::shared_ptr<engine::Ref<text::Text3D>> component,
                                           std::shared_ptr<IHitTestableColorizer> colorizer,
                                           std::shared_ptr<IAssetDownloader<ByteArray>> downloader)
    : model_(std::move(model)),
      component_(component ? *component : nullptr),
      colorizer_(std::move(colorizer)),
      downloader_(std::move(downloader)) {
    // The spot colours its own copy of the component's first material, in every slot.
    if (!component_->Materials().empty() && component_->Materials().front()) {
        material_ = std::make_shared<render::Material>(*component_->Materials().front());
        // One material object fills every slot, so a single SetMainColor recolours all the letters
        // and leaves the original material untouched.
        component_->SetMaterials(std::vector<std::shared_ptr<render::Material>>(component_->Materials().size(), material_));
    }
    // The text stays hidden until ApplyFont has set font, size and text.
    component_->SetEnabled(false);
    subscriptions_.Add(component_->TextBuilt().Subscribe([this] { OnTextBuilt(); }));

    Text3DSpotModel* spot = model_.get();
    subscriptions_.Add(spot->Load().Subscribe([this] { Load(); }));
    subscriptions_.Add(spot->Reset().Subscribe([spot] {
        spot->Text().SetValue(spot->Response()->Text());
        spot->Color().SetValue(spot->Response()->Color());
    }));
    // A change counts as new state only when the spot is loaded and the value differs from the
    // record, so Reset, which puts the record's values back, does not report one.
    subscriptions_.Add(spot->Text().Subscribe([this, spot](const std::string& value) {
        const bool loaded = spot->IsLoaded().Value();
        if (value != spot->Response()->Text() && loaded) spot->NotifyStateChanged();
        // A text a script sets is shown as given, without right-to-left reshaping.
        if (loaded && component_ && !component_->FontName().empty()) component_->SetText(value);
    }));
    // The colour reaches the material even before the font has loaded, so the letters have it when
    // they first appear.
    subscriptions_.Add(spot->Color().Subscribe([this, spot](const korvan::Color& color) {
        if (material_) material_->SetMainColor(color);
        if (color != spot->Response()->Color() && spot->IsLoaded().Value()) spot->NotifyStateChanged();
    }));
    subscriptions_.Add(spot->GetProfilerStats().Subscribe([this](const std::shared_ptr<SpotProfilerStats>& stats) {
        if (!stats || !component_) return;
        stats->Renderers += static_cast<int>(component_->GetComponentsInChildren<render::Renderer>(true).size());
        // Counts one material however many slots there are, since they share the same copy.
        stats->Materials += 1;
    }));
    // The scale controller handles this same signal by writing the new size into the record.
    // Waiting a frame means ApplySize reads the new numbers whichever handler was subscribed
    // first.
    subscriptions_.Add(spot->UpdateScale().DelayFrame(1).Subscribe([this](const SpotUpdateScaleArgs&) { ApplySize(); }));
    // Set after the handlers are in place, so the record's colour passes through them to the
    // material.
    spot->Text().SetValue(spot->Response()->Text());
    spot->Color().SetValue(spot->Response()->Color());
}

void Text3DSpotController::Dispose() {
    if (disposed_) return;
    disposed_ = true;
    // Drops a running download first, so that its result no longer reaches this controller.
    loadSubscriptions_.Dispose();
    subscriptions_.Dispose();
}

// Clearing drops the subscription of an earlier download, so a Load during Loading starts over and
// only the newest result counts. A spot that is already Loaded stays as it is.
void Text3DSpotController::Load() {
    loadSubscriptions_.Clear();
    Text3DSpotModel* model = model_.get();
    if (model->LoadState().Value() == LoadStates::Loaded) return;
    model->LoadError().SetValue(nullptr);
    const std::string& url = model->Response()->FontUrl;
    // Without a font url the spot counts as loaded, but the component stays disabled because only
    // ApplyFont enables it.
    if (url.empty()) {
        model->LoadProgress().SetValue(1.0f);
        model->LoadState().SetValue(LoadStates::Loaded);
        return;
    }
    model->LoadProgress().SetValue(0.0f);
    model->LoadState().SetValue(LoadStates::Loading);
    // Serves both a failed download and a font that cannot be made. The error is set before the
    // state, so whoever reacts to Failed can read it.
    auto fail = [model](std::exception_ptr error) {
        model->LoadError().SetValue(error);
        model->LoadState().SetValue(LoadStates::Failed);
    };
    loadSubscriptions_.Add(
        downloader_->DownloadAsset(url, [model](float progress) { model->LoadProgress().SetValue(progress); })
            .Subscribe(
                [this, model, fail](const std::shared_ptr<ByteArray>& bytes) {
                    // Turns an exception from ApplyFont into the Failed state. A null download
                    // result is passed on as an empty array.
                    try {
                        ApplyFont(bytes ? *bytes : ByteArray());
                    } catch (...) {
                        fail(std::current_exception());
                        return;
                    }
                    model->LoadProgress().SetValue(1.0f);
                    model->LoadState().SetValue(LoadStates::Loaded);
                },
                fail));
}

void Text3DSpotController::ApplyFont(const ByteArray& bytes) {
    const auto& record = *model_->Response();
    const std::string& key = record.FontUrl;
    // The table is keyed by the full url and shared between spots, so a second spot with the same
    // url uses the font already there and its own bytes are not read.
    if (!text::FontTable::Contains(key)) {
        auto font = text::Font::FromBytes(bytes);
        if (!font) throw std::runtime_error("Failed to create font: " + FontFileName(key));
        text::FontTable::Add(key, std::move(font));
    }
    component_->SetFontName(key);
    ApplySize();
    // Uses the model's current text, which may have changed during the download. Right-to-left
    // text is reshaped here, unlike text set after loading.
    component_->SetText(StringExtensions::ToRTLFixedString(model_->Text().Value()));
    switch (record.Alignment()) {
        case Text3DSpotResponse::Alignments::Center: component_->SetMajorAlignment(text::TextAlignment::Center); break;
        case Text3DSpotResponse::Alignments::Right: component_->SetMajorAlignment(text::TextAlignment::End); break;
        default: component_->SetMajorAlignment(text::TextAlignment::Base); break;
    }
    component_->SetMinorAlignment(text::TextAlignment::Base);
    // Enabled last, so the letters first show with font, size, text and alignment in place.
    component_->SetEnabled(true);
}

// The record holds centimetres and the component gets a hundredth of that: a height of 25 becomes
// 0.25. Negative sizes become 0.
void Text3DSpotController::ApplySize() {
    const auto& record = *model_->Response();
    component_->SetDepth(std::max(0.0f, record.DepthInCm() / 100.0f));
    component_->SetSize(std::max(0.0f, record.HeightInCm() / 100.0f));
}

// Runs after each build of the text. The renderers are collected again and coloured before the
// model announces the update, so listeners find them already coloured.
void Text3DSpotController::OnTextBuilt() {
    renderers_ = component_->GetComponentsInChildren<render::Renderer>(true);
    if (colorizer_) colorizer_->ColorHitTestables(renderers_);
    model_->NotifyTextUpdated();
}

Text3DSpotScaleController::Text3DSpotScaleController(std::shared_ptr<Text3DSpotModel> model,
                                                     std::shared_ptr<ILocalizationProvider> localization) {
    Text3DSpotModel* spot = model.get();
    subscriptions_.Add(spot->GetScaleState().Subscribe([spot](const std::function<void(std::any)>& callback) {
        if (callback) callback(std::any(Text3DScaleState{spot->Response()->HeightInCm(), spot->Response()->DepthInCm()}));
    }));
    // Scales from the size at the start of the gesture, so repeated updates do not build on each
    // other. From height 20 and depth 5, a scale of 1.5 gives 30 and 7.5, however many updates
    // came before. Without a start state the record's current size is the base.
    subscriptions_.Add(spot->UpdateScale().Subscribe([spot](const SpotUpdateScaleArgs& args) {
        const auto* start = std::any_cast<Text3DScaleState>(&args.StartState);
        const Text3DScaleState from = start ? *start : Text3DScaleState{spot->Response()->HeightInCm(), spot->Response()->DepthInCm()};
        // The height never falls below 0.1 cm, so the letters can be scaled up again, while the
        // depth may reach 0 and leave them flat.
        spot->Response()->SetHeightInCm(std::max(0.1f, args.Scale * from.Height));
        spot->Response()->SetDepthInCm(std::max(0.0f, args.Scale * from.Depth));
    }));
    std::shared_ptr<ILocalizationProvider> provider = std::move(localization);
    subscriptions_.Add(spot->GetScaleString().Subscribe([spot, provider](const std::function<void(std::string)>& callback) {
        if (callback && provider) callback(provider->GetScaleString(*spot->Response()));
    }));
}

Text3DSpotStateController::Text3DSpotStateController(std::shared_ptr<Text3DSpotModel> spot)
    : SpotStateControllerBase(spot), model_(spot.get()), state_(std::make_shared<Text3DSpotState>(SpotUuid)) {}

// A field equal to the record is left empty, so an unchanged spot sends neither text nor colour.
// The same state object is refilled on each call, so a caller that keeps an earlier result sees it
// change.
std::shared_ptr<Text3DSpotState> Text3DSpotStateController::GetState() {
    const auto& record = *model_->Response();
    const std::string& text = model_->Text().Value();
    state_->Text = text != record.Text() ? std::optional<std::string>(text) : std::nullopt;
    const korvan::Color color = model_->Color().Value();
    state_->Color = color != record.Color() ? std::optional<korvan::Color>(color) : std::nullopt;
    return state_;
}

// The reverse of GetState: an empty field means the record's value, which also undoes an earlier
// change. The values pass through the model, so the controller's handlers update the letters.
void Text3DSpotStateController::SetState(const std::shared_ptr<Text3DSpotState>& state, const SetStateOptions&) {
    const auto& record = *model_->Response();
    model_->Text().SetValue(state->Text.value_or(record.Text()));
    model_->Color().SetValue(state->Color.value_or(record.Color()));
}

Text3DSpotRenderersController::Text3DSpotRenderersController(std::shared_ptr<Text3DSpotModel> model,
                                                             std::shared_ptr<SpotRenderersController> renderers) {
    SpotRenderersController* list = renderers.get();
    // The renderers controller lives in the same container and is disposed with it.
    subscriptions_.Add(model->OnTextUpdated().Subscribe([list, keep = renderers](const rx::Unit&) { list->RefreshRenderers(); }));
}

void Text3DSpotInstaller::InstallBindings() {
    InstallSpotBindings();
    // Checked before the bindings that use them, so a badly assembled template fails with a clear
    // message and not later inside a controller.
    if (!ContentContainer) throw std::logic_error("Text3DSpotInstaller._contentContainer cannot be null");
    if (!Text3D) throw std::logic_error("Text3DSpotInstaller: the 3D text component is not assigned or missing");
    auto& container = Container();
    container.Bind<engine::Ref<text::Text3D>>().FromInstance(Text3D);
    container.Bind<Text3DSpotResponse>().FromInstance(Record());
    BindContentContainer(ContentContainer);
    container.BindInterfacesAndSelfTo<Text3DSpotModel>().AsSingle();
    // The controllers work only through their subscriptions, so NonLazy has them created with the
    // container without anyone asking for them.
    container.BindInterfacesAndSelfTo<Text3DSpotController>().AsSingle().NonLazy();
    container.BindInterfacesAndSelfTo<Text3DSpotStateController>().AsSingle().NonLazy();
    container.BindInterfacesAndSelfTo<Text3DSpotScaleController>().AsSingle().NonLazy();
    container.BindInterfacesAndSelfTo<SpotMaterialStateController>().AsSingle().NonLazy();
    BindSpotRenderersController();
    container.BindInterfacesAndSelfTo<Text3DSpotRenderersController>().AsSingle().NonLazy();
}

std::shared_ptr<engine::Template> Text3DSpotTemplate() {
    return engine::Template::Create("Text3DSpot", [](engine::GameObject& root) {
        root.AddComponent<di::GameObjectContext>();
        auto installer = root.AddComponent<Text3DSpotInstaller>();
        installer->HitTestables = root.AddComponent<HitTestablesCollection>();
        auto view = root.AddComponent<Text3DSpotView>();
        view->ContentContainer = engine::GameObject::Create("Content", &root.GetTransform());
        // The installer and the view must point at the same container, since the letters are
        // created under the installer's one.
        installer->ContentContainer = &view->ContentContainer->GetTransform();
        auto letters = engine::GameObject::Create("Text", installer->ContentContainer);
        installer->Text3D = letters->AddComponent<text::Text3D>();
        // This is the first material that the controller copies and colours; without it a colour
        // change would have nothing to act on.
        installer->Text3D->SetMaterials(
            {std::make_shared<render::Material>(render::Shader::Find(render::BuiltinShaders::UnlitColor))});
    });
}

void RegisterText3DSpotStates(SpotStateTypes& types) { types.Register<Text3DSpotState>(); }

}  // namespace korvan
