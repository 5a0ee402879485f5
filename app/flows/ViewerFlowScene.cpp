/*
 * Ties a scene's lifetime to the presence of a page in the navigation stack. The constructor
 * follows the stack and calls Load or Unload as the page enters or leaves; both put up the loading
 * page, and their completion takes it down. operation_ holds the single step under way, so
 * starting another drops the callbacks of the one before.
 */
#include "app/flows/ViewerFlowScene.h"

#include "platform/engine/Log.h"
#include "platform/rx/FrameOperators.h"
#include "platform/rx/Operators.h"

namespace korvan::app {

void CloseOpenViewers(AppNavigation& navigation) {
    for (AppPages kind : {AppPages::Viewer, AppPages::Editor, AppPages::Heatmaps}) {
        // Holds its own reference, and popping starts only after the search loop has ended, so the
        // stack is not changed while it is walked.
        AppNavigationPagePtr found;
        for (const auto& page : navigation.PageStack())
            if (page && page->Page() == kind) {
                found = page;
                break;
            }
        if (!found) continue;
        // The first call uncovers the page, the second removes it: with A, Editor, B from the
        // bottom up, B goes first, then Editor, and A stays.
        if (navigation.PopStackUntil(found)) navigation.PopStack();
    }
}

std::shared_ptr<SpaceCardResponse> CardToBind(FeedCardsRepository& cards, const std::shared_ptr<SpaceCardResponse>& card) {
    std::shared_ptr<SpaceCardResponse> stored;
    if (cards.TryGet(card->Uuid(), stored) && stored) return stored;
    cards.Add(card);
    return card;
}

ViewerFlowScene::ViewerFlowScene(Services services, AppNavigationPagePtr page, std::string sceneName,
                                 BindingsForLoad bindings, std::function<void()> afterUnload)
    : services_(std::move(services)),
      page_(std::move(page)),
      sceneName_(std::move(sceneName)),
      bindings_(std::move(bindings)),
      afterUnload_(std::move(afterUnload)) {
    // Skip(1) drops the state reported on subscribing, so only later changes load or unload.
    disposables_.Add(services_.navigation->ObserveStackContains(page_).Skip(1).Subscribe([this](const bool& contains) {
        if (contains)
            Load();
        else
            Unload();
    }));
}

ViewerFlowScene::~ViewerFlowScene() { Dispose(); }

void ViewerFlowScene::Dispose() {
    if (disposables_.IsDisposed()) return;
    // Ends first, so that removing the page below does not start an Unload.
    disposables_.Dispose();
    operation_.Dispose();
    services_.navigation->RemoveFromStack(page_);
    services_.navigation->RemoveFromStack(loadingPage_);
}

void ViewerFlowScene::Load() {
    services_.loadingModel->ViewerBaseLoading.SetValue(true);
    services_.navigation->AddToStackOrMoveToTop(loadingPage_);
    auto operation = services_.loader->LoadSceneAdditive(sceneName_, bindings_ ? bindings_() : nullptr);
    operation_.Set(operation->OnCompleted([this](const engine::AsyncOperation& done) {
        // A failed load is only logged; the steps below still run, so the loading page does not
        // stay up.
        if (done.Error()) Log::Error("Scene \"{}\" did not load completely", sceneName_);
        SceneContainerLoader::SetActive(sceneName_);
        services_.loadingModel->ViewerBaseLoading.SetValue(false);
        services_.navigation->RemoveFromStack(loadingPage_);
        // The page left while the scene was loading: the scene goes too.
        if (!services_.navigation->CheckInStack(page_)) Unload();
    }));
}

void ViewerFlowScene::Unload() {
    // A page that leaves before its scene is loaded ends here; Load's completion then finds the
    // page gone and calls Unload again.
    if (!SceneContainerLoader::IsLoaded(sceneName_)) return;
    services_.navigation->AddToStackOrMoveToTop(loadingPage_);
    auto operation = SceneContainerLoader::Unload(sceneName_);
    operation_.Set(operation->OnCompleted([this](const engine::AsyncOperation&) {
        // If the page returns before the next frame, Load replaces this wait, and the cleanup
        // cannot clear the new space's card or loading page.
        operation_.Set(rx::NextFrame().Subscribe([this](const rx::Unit&) {
            services_.loadingModel->ViewerBaseLoading.SetValue(false);
            services_.navigation->RemoveFromStack(loadingPage_);
            services_.loadingModel->SpaceCard.SetValue(nullptr);
            if (afterUnload_) afterUnload_();
        }));
    }));
}

}  // namespace korvan::app
