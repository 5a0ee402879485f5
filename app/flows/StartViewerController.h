#pragma once
// Turns AppCommands.StartViewer into an open viewer: chooses AR or 3D, closes any open viewer,
// editor or heatmaps page, asks the offline downloads whether a downloaded copy is to be used,
// makes AR ready when AR was chosen, pushes the viewer page and, while that page is in the stack,
// keeps the "ViewerBase" scene loaded with the request's card and downloaded record. The viewer
// kind the user last had is kept under "viewer.type" and used for the next space.
//
// Each request keeps its own card, extra bindings and downloaded record while it waits for the
// downloads check or for AR readiness: a later request does not change what an earlier one opens.
// The first to finish opens the viewer; one finishing while the viewer is open is dropped.
//
// One app-wide instance; main thread only.

#include <memory>
#include <vector>

#include "app/commands/AppCommands.h"
#include "app/flows/ViewerFlowScene.h"
#include "platform/di/Inject.h"
#include "platform/rx/CancellationToken.h"

namespace korvan::app {

class StartViewerController final : public IDisposable {
public:
    static constexpr const char* ViewerTypeKey = "viewer.type";
    static constexpr const char* ViewerBaseScene = "ViewerBase";
    // The identifier of the downloaded space record in the scene's container.
    static constexpr const char* DownloadId = DownloadedSpaceBindingId;

    // Bound in the viewer scene: writes every viewer kind the scene's model takes under
    // "viewer.type" and saves the preferences at once.
    class ViewerTypeSaveHelper final : public IDisposable {
    public:
        using Inject = di::Inject<IViewerTypeModel>;
        using Interfaces = di::Interfaces<>;  // it takes part in the scene's lifecycle only
        explicit ViewerTypeSaveHelper(const std::shared_ptr<IViewerTypeModel>& viewerModel);
        ~ViewerTypeSaveHelper() override { Dispose(); }
        void Dispose() override { subscription_.Dispose(); }

    private:
        SerialDisposable subscription_;
    };

    using Inject = di::Inject<AppCommands, AppNavigation, IArReadiness, SpaceLoadingPageModel, IDownloadedSpaceProvider,
                              FeedCardsRepository, SceneContainerLoader>;
    StartViewerController(const std::shared_ptr<AppCommands>& commands, std::shared_ptr<AppNavigation> navigation,
                          std::shared_ptr<IArReadiness> arReadiness, std::shared_ptr<SpaceLoadingPageModel> loadingModel,
                          std::shared_ptr<IDownloadedSpaceProvider> downloads, std::shared_ptr<FeedCardsRepository> cards,
                          std::shared_ptr<SceneContainerLoader> loader);
    ~StartViewerController() override { Dispose(); }

    // The viewer is open exactly while this page is in the stack.
    const AppNavigationPagePtr& ViewerPage() const { return scene_.Page(); }
    const AppNavigationPagePtr& LoadingPage() const { return scene_.LoadingPage(); }

    void Dispose() override;

private:
    struct Request {
        std::shared_ptr<SpaceCardResponse> card;
        StartViewerParams::ExtraSceneBindingsDelegate extraBindings;
        std::shared_ptr<SpaceResponse> downloaded;
        ViewerTypes kind = ViewerTypes::ThreeD;
        AppNavigationPagePtr loadingPage;  // shown while the downloads check runs
        DisposablePtr check;               // the downloads check under way
    };

    void Start(const StartViewerParams& params);
    void Continue(const std::shared_ptr<Request>& request);
    void Open(const std::shared_ptr<Request>& request);
    void EndCheck(const std::shared_ptr<Request>& request);
    SceneContainerLoader::Bindings BindingsForLoad();

    std::shared_ptr<AppNavigation> navigation_;
    std::shared_ptr<IArReadiness> arReadiness_;
    std::shared_ptr<SpaceLoadingPageModel> loadingModel_;
    std::shared_ptr<IDownloadedSpaceProvider> downloads_;
    std::shared_ptr<FeedCardsRepository> cards_;
    ViewerFlowScene scene_;
    std::shared_ptr<Request> opening_;  // the request whose viewer page was pushed
    CancellationTokenSource disposed_;
    CompositeDisposable disposables_;
    std::vector<std::shared_ptr<Request>> checking_;  // waiting for the downloads check
};

}  // namespace korvan::app
