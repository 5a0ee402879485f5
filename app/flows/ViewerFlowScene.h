#pragma once
// What the viewer, editor and heatmaps start flows share: closing the open viewer pages, and a
// scene that is open exactly while its page is in the page stack. The scene loads additively
// when the page enters the stack and unloads when it leaves, whoever removed it; the loading page
// covers both. Main thread only.

#include <functional>
#include <memory>
#include <string>

#include "app/flows/SceneContainerLoader.h"
#include "app/flows/ViewerFlowServices.h"
#include "backend/seams/AppNavigation.h"
#include "backend/repositories/FeedCardsRepository.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/SerialDisposable.h"

namespace korvan::app {

// The identifier of the downloaded space record (may be none) in an opened scene's container.
inline constexpr const char* DownloadedSpaceBindingId = "download";

// For Viewer, Editor and Heatmaps in this order: the first page of that kind from the bottom of
// the stack leaves, and every page above it.
void CloseOpenViewers(AppNavigation& navigation);

// The card a scene binds: the repository's card of that uuid when it holds one, else `card`,
// which is then added to it.
std::shared_ptr<SpaceCardResponse> CardToBind(FeedCardsRepository& cards, const std::shared_ptr<SpaceCardResponse>& card);

class ViewerFlowScene {
public:
    struct Services {
        std::shared_ptr<AppNavigation> navigation;
        std::shared_ptr<SpaceLoadingPageModel> loadingModel;
        std::shared_ptr<SceneContainerLoader> loader;
    };
    // Gives the bindings of the scene about to load; called once per load.
    using BindingsForLoad = std::function<SceneContainerLoader::Bindings()>;

    ViewerFlowScene(Services services, AppNavigationPagePtr page, std::string sceneName, BindingsForLoad bindings,
                    std::function<void()> afterUnload = {});
    ~ViewerFlowScene();
    ViewerFlowScene(const ViewerFlowScene&) = delete;
    ViewerFlowScene& operator=(const ViewerFlowScene&) = delete;

    const AppNavigationPagePtr& Page() const { return page_; }
    const AppNavigationPagePtr& LoadingPage() const { return loadingPage_; }
    // Removes the page and the loading page and stops following the stack.
    void Dispose();

private:
    void Load();
    void Unload();

    Services services_;
    AppNavigationPagePtr page_;
    AppNavigationPagePtr loadingPage_ = std::make_shared<AppNavigationPage>(AppPages::Loading, NavigationMenuBehaviour::Show);
    std::string sceneName_;
    BindingsForLoad bindings_;
    std::function<void()> afterUnload_;
    CompositeDisposable disposables_;
    SerialDisposable operation_;  // the load or unload under way, then the frame after an unload
};

}  // namespace korvan::app
