#pragma once
// Opens the AR editor or the AR heatmaps of a space on AppCommands.StartAREditor and
// StartARHeatmaps: only in AR and without the offline-downloads step. Once the AR session's state
// is known (the request waits for it, and for the device's check when none has run), an unsupported
// device gets the kind's alert; otherwise any open viewer, editor or heatmaps page closes, AR is
// made ready and the kind's page is pushed. Its scene ("AREditor" or "ARHeatmaps") is loaded
// while that page is in the stack. A section change closes both pages.
//
// One app-wide instance; main thread only. A new request replaces one still waiting for the AR
// state.

#include <memory>
#include <string>

#include "app/commands/AppCommands.h"
#include "app/flows/ViewerFlowScene.h"
#include "platform/di/Inject.h"

namespace korvan::app {

class StartAREditorOrHeatmapFlowController final : public IDisposable {
public:
    enum class SceneTypes : int32_t { Editor = 0, Heatmaps = 1 };
    static constexpr const char* EditorScene = "AREditor";
    static constexpr const char* HeatmapsScene = "ARHeatmaps";

    using Inject = di::Inject<AppCommands, AppNavigation, IArReadiness, SpaceLoadingPageModel, FeedCardsRepository,
                              SceneContainerLoader>;
    StartAREditorOrHeatmapFlowController(const std::shared_ptr<AppCommands>& commands,
                                         std::shared_ptr<AppNavigation> navigation,
                                         std::shared_ptr<IArReadiness> arReadiness,
                                         std::shared_ptr<SpaceLoadingPageModel> loadingModel,
                                         std::shared_ptr<FeedCardsRepository> cards,
                                         std::shared_ptr<SceneContainerLoader> loader);
    ~StartAREditorOrHeatmapFlowController() override { Dispose(); }

    void Start(const StartViewerParams& params, SceneTypes kind);

    // The kind's page; a kind outside the two fails with std::logic_error ("no page for ...").
    const AppNavigationPagePtr& PageOf(SceneTypes kind) const;

    void Dispose() override;

private:
    struct Request {
        SceneTypes kind = SceneTypes::Editor;
        std::shared_ptr<SpaceCardResponse> card;
        StartViewerParams::ExtraSceneBindingsDelegate extraBindings;
    };

    void OnArStateKnown(const std::shared_ptr<Request>& request, ArStateKinds state);
    SceneContainerLoader::Bindings BindingsForLoad(SceneTypes kind);

    std::shared_ptr<AppNavigation> navigation_;
    std::shared_ptr<IArReadiness> arReadiness_;
    std::shared_ptr<SpaceLoadingPageModel> loadingModel_;
    std::shared_ptr<FeedCardsRepository> cards_;
    ViewerFlowScene editor_;
    ViewerFlowScene heatmaps_;
    std::shared_ptr<Request> opening_;  // the request whose page was pushed
    SerialDisposable waitForArState_;
    CompositeDisposable disposables_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // AR readiness answers after disposal do nothing
};

std::string ToString(StartAREditorOrHeatmapFlowController::SceneTypes kind);

}  // namespace korvan::app
