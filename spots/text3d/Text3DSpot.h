#pragma once
// The 3D text spot: a text in solid letters of a downloaded font, with a height and a depth in
// centimetres, a colour and an alignment. Scripts change its text and colour, which are part of
// its synchronised state; the editor scales it.

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/data/ILocalizationProvider.h"
#include "core/data/Text3DSpotResponse.h"
#include "core/hit-testing/HitTestablesColorizer.h"
#include "core/spots/IMaterialsSpotModel.h"
#include "core/spots/SpotCapabilities.h"
#include "core/spots/SpotInstaller.h"
#include "core/spots/SpotMaterialState.h"
#include "core/spots/SpotModel.h"
#include "core/spots/SpotRenderersController.h"
#include "core/spots/SpotStateControllerBase.h"
#include "core/spots/SpotStateTypes.h"
#include "core/spots/SpotView.h"
#include "platform/engine/Template.h"
#include "platform/rx/Subject.h"
#include "platform/text/Text3D.h"
#include "spots/assets/IAssetDownloader.h"
#include "spots/gltf/GLTFSpotModel.h"

namespace korvan {

// A size of the text, centimetres: what GetScaleState answers and UpdateScale starts from.
struct Text3DScaleState {
    float Height = 0;
    float Depth = 0;
    bool operator==(const Text3DScaleState&) const = default;
};

class Text3DSpotModel final : public SpotModelOf<Text3DSpotModel, Text3DSpotResponse>,
                              public IResettableSpotModel,
                              public IClickableSpotModel,
                              public IProfilableSpotModel,
                              public IMaterialsSpotModel {
public:
    using Inject = SpotModelOf::Inject;
    using Interfaces = di::Interfaces<ISpotModel, IHitTestable, IResettableSpotModel, IClickableSpotModel,
                                      IProfilableSpotModel, IMaterialsSpotModel, di::IInitializable, IDisposable>;
    Text3DSpotModel(std::shared_ptr<engine::Ref<engine::GameObject>> sceneObject, std::shared_ptr<Text3DSpotResponse> response)
        : SpotModelOf(std::move(sceneObject), std::move(response)) {}

    // Puts the text and colour back to the record's.
    const rx::ReactiveCommand<>& Reset() const override { return reset_; }
    const rx::ReactiveProperty<std::string>& Text() const { return text_; }
    const rx::ReactiveProperty<korvan::Color>& Color() const { return color_; }
    const rx::ReactiveCommand<std::shared_ptr<SpotProfilerStats>>& GetProfilerStats() const override { return stats_; }
    // Answers a Text3DScaleState.
    const rx::ReactiveCommand<std::function<void(std::any)>>& GetScaleState() const { return getScaleState_; }
    // The start state is a Text3DScaleState.
    const rx::ReactiveCommand<SpotUpdateScaleArgs>& UpdateScale() const { return updateScale_; }
    const rx::ReactiveCommand<std::function<void(std::string)>>& GetScaleString() const { return getScaleString_; }

    const rx::ReactiveCommand<>& Click() const override { return click_; }
    const rx::ReactiveProperty<bool>& HasClickAction() const override { return hasClickAction_; }
    const rx::ReactiveCommand<CommandParams>& MaterialUpdate() const override { return materialUpdate_; }
    const rx::ReactiveCommand<std::shared_ptr<ISpotMaterialState::MaterialStates>>& MaterialSet() const override {
        return materialSet_;
    }
    const rx::ReactiveProperty<SpotRendererList>& Renderers() const override { return renderers_; }

    // Raised when the letters were built; OnTextUpdated delivers each raise one frame later.
    void NotifyTextUpdated() { textUpdated_.OnNext(rx::Unit{}); }
    rx::Observable<rx::Unit> OnTextUpdated() const;

private:
    rx::ReactiveCommand<> reset_;
    rx::ReactiveProperty<std::string> text_{std::string()};
    rx::ReactiveProperty<korvan::Color> color_{korvan::Color::White()};
    rx::ReactiveCommand<std::shared_ptr<SpotProfilerStats>> stats_;
    rx::ReactiveCommand<std::function<void(std::any)>> getScaleState_;
    rx::ReactiveCommand<SpotUpdateScaleArgs> updateScale_;
    rx::ReactiveCommand<std::function<void(std::string)>> getScaleString_;
    rx::ReactiveProperty<bool> hasClickAction_{false};
    rx::ReactiveCommand<> click_{hasClickAction_, false};
    rx::ReactiveCommand<CommandParams> materialUpdate_;
    rx::ReactiveCommand<std::shared_ptr<ISpotMaterialState::MaterialStates>> materialSet_;
    rx::ReactiveProperty<SpotRendererList> renderers_{nullptr};
    rx::Subject<rx::Unit> textUpdated_;
};

// The synchronised state of a 3D text spot (state type 18): the text and colour where they
// differ from the record's, and the material changes.
class Text3DSpotState final : public SpotStateBase, public ISpotMaterialState {
public:
    Text3DSpotState() : Text3DSpotState(std::string()) {}
    explicit Text3DSpotState(std::string uuid) : SpotStateBase(std::move(uuid)) { Type = 18; }

    std::optional<std::string> Text;
    std::optional<korvan::Color> Color;

    const JsonContract& DynamicJsonContract() const override { return ContractOf<Text3DSpotState>(); }
    static void Describe(JsonFields<Text3DSpotState>& fields);
};

// Loads the font on Load and has the 3D text component build the letters; follows the model's
// text and colour. Fonts are entered in the text layer's FontTable under their whole url, so
// two fonts with one file name never share an entry, and a url already in the table is not read
// again.
class Text3DSpotController final : public IDisposable {
public:
    using Inject = di::Inject<Text3DSpotModel, engine::Ref<text::Text3D>, di::Optional<IHitTestableColorizer>,
                              IAssetDownloader<ByteArray>>;
    using Interfaces = di::Interfaces<IDisposable>;
    Text3DSpotController(std::shared_ptr<Text3DSpotModel> model, std::shared_ptr<engine::Ref<text::Text3D>> component,
                         std::shared_ptr<IHitTestableColorizer> colorizer, std::shared_ptr<IAssetDownloader<ByteArray>> downloader);
    ~Text3DSpotController() override { Dispose(); }
    void Dispose() override;

    // The text after the last "/" of the url, query included: what messages name the font by.
    static std::string FontFileName(const std::string& url);

private:
    void Load();
    void ApplyFont(const ByteArray& bytes);
    void ApplySize();
    void OnTextBuilt();

    std::shared_ptr<Text3DSpotModel> model_;
    engine::Ref<text::Text3D> component_;
    std::shared_ptr<IHitTestableColorizer> colorizer_;
    std::shared_ptr<IAssetDownloader<ByteArray>> downloader_;
    CompositeDisposable subscriptions_;
    CompositeDisposable loadSubscriptions_;
    std::vector<engine::Ref<render::Renderer>> renderers_;
    std::shared_ptr<render::Material> material_;
    bool disposed_ = false;
};

class Text3DSpotScaleController final : public IDisposable {
public:
    using Inject = di::Inject<Text3DSpotModel, ILocalizationProvider>;
    using Interfaces = di::Interfaces<IDisposable>;
    Text3DSpotScaleController(std::shared_ptr<Text3DSpotModel> model, std::shared_ptr<ILocalizationProvider> localization);
    ~Text3DSpotScaleController() override { Dispose(); }
    void Dispose() override { subscriptions_.Dispose(); }

private:
    CompositeDisposable subscriptions_;
};

class Text3DSpotStateController final : public SpotStateControllerBase<Text3DSpotState> {
public:
    using Inject = di::Inject<Text3DSpotModel>;
    using Interfaces = di::Interfaces<IDisposable>;
    explicit Text3DSpotStateController(std::shared_ptr<Text3DSpotModel> spot);

protected:
    void SetState(const std::shared_ptr<Text3DSpotState>& state, const SetStateOptions& options) override;
    std::shared_ptr<Text3DSpotState> GetState() override;

private:
    Text3DSpotModel* model_;
    std::shared_ptr<Text3DSpotState> state_;
};

// Refreshes the spot's renderer list one frame after each build of the letters.
class Text3DSpotRenderersController final : public IDisposable {
public:
    using Inject = di::Inject<Text3DSpotModel, SpotRenderersController>;
    using Interfaces = di::Interfaces<IDisposable>;
    Text3DSpotRenderersController(std::shared_ptr<Text3DSpotModel> model, std::shared_ptr<SpotRenderersController> renderers);
    ~Text3DSpotRenderersController() override { Dispose(); }
    void Dispose() override { subscriptions_.Dispose(); }

private:
    CompositeDisposable subscriptions_;
};

class Text3DSpotView final : public DefaultSpotView<Text3DSpotModel, Text3DSpotResponse> {
protected:
    void Initialize() override {}
};

class Text3DSpotInstaller final : public SpotInstaller<Text3DSpotInstaller, Text3DSpotModel, Text3DSpotResponse> {
public:
    engine::Ref<engine::Transform> ContentContainer;
    // Its first material is the one the spot colours (as its own copy).
    engine::Ref<text::Text3D> Text3D;

    // Fails with std::logic_error when the content container or the 3D text is not set.
    void InstallBindings() override;
};

// The 3D text template: context, installer, hit testables, a view whose content container holds
// the 3D text component with one unlit colour material.
std::shared_ptr<engine::Template> Text3DSpotTemplate();

// Registers Text3DSpotState (state type 18).
void RegisterText3DSpotStates(SpotStateTypes& types);

}  // namespace korvan
