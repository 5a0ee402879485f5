/*
 * Carries one viewer request from the StartViewer command to a loaded scene. Start picks the kind,
 * clears other viewer pages and, unless downloads are ruled out, waits in checking_ for the
 * downloads check; Continue then makes AR ready if needed, and Open pushes the page. That push
 * makes scene_ load, and the load calls back into BindingsForLoad, which takes the request left in
 * opening_. Callbacks hold their own request, so several can wait side by side. Inside the scene,
 * ViewerTypeSaveHelper stores the kind that the next Start reads.
 */
#include "app/flows/StartViewerController.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"

namespace korvan::app {

using Behaviours = StartViewerParams::DownloadedSpaceBehaviours;

// The integer written here is the one Start reads for the next space. Switching to 3D stores 1, so
// the next space without a required anchor opens in 3D.
StartViewerController::ViewerTypeSaveHelper::ViewerTypeSaveHelper(const std::shared_ptr<IViewerTypeModel>& viewerModel) {
    subscription_.Set(viewerModel->ViewerType().Subscribe([](const ViewerTypes& kind) {
        engine::PlayerPrefs::SetInt(ViewerTypeKey, static_cast<int>(kind));
        engine::PlayerPrefs::Save();
    }));
}

// scene_ is built from the members navigation_ and loadingModel_, not from the parameters, which
// have been moved from by then. This relies on both being declared before scene_ in the class.
StartViewerController::StartViewerController(const std::shared_ptr<AppCommands>& commands,
                                             std::shared_ptr<AppNavigation> navigation,
                                             std::shared_ptr<IArReadiness> arReadiness,
                                             std::shared_ptr<SpaceLoadingPageModel> loadingModel,
                                             std::shared_ptr<IDownloadedSpaceProvider> downloads,
                                             std::shared_ptr<FeedCardsRepository> cards,
                                             std::shared_ptr<SceneContainerLoader> loader)
    : navigation_(std::move(navigation)),
      arReadiness_(std::move(arReadiness)),
      loadingModel_(std::move(loadingModel)),
      downloads_(std::move(downloads)),
      cards_(std::move(cards)),
      scene_({navigation_, loadingModel_, std::move(loader)},
             std::make_shared<AppNavigationPage>(AppPages::Viewer, NavigationMenuBehaviour::HideAlways), ViewerBaseScene,
             [this] { return BindingsForLoad(); }) {
    disposables_.Add(commands->StartViewer.Subscribe([this](const StartViewerParams& params) { Start(params); }));
}

// Later calls return at the first line, so the destructor may follow an explicit Dispose.
void StartViewerController::Dispose() {
    if (disposables_.IsDisposed()) return;
    // Cancelled first, so that an AR preparation still under way calls neither Open nor its cancel
    // action.
    disposed_.Cancel();
    disposables_.Dispose();
    // The list is emptied before the loop, so a callback that reaches EndCheck while a check is
    // disposed cannot change the vector being walked.
    for (auto& request : std::exchange(checking_, {})) {
        if (request->check) request->check->Dispose();
        navigation_->RemoveFromStack(request->loadingPage);
    }
    opening_.reset();
    scene_.Dispose();
}

void StartViewerController::Start(const StartViewerParams& params) {
    // Only the viewer page itself blocks a request. While earlier requests still wait for their
    // checks the page is not in the stack, so further ones are accepted.
    if (!params.SpaceCard || params.SpaceCard->Uuid().IsEmpty() || navigation_->CheckInStack(ViewerPage())) return;

    auto request = std::make_shared<Request>();
    request->card = params.SpaceCard;
    request->extraBindings = params.ExtraSceneBindings;

    // A space with a required anchor opens in AR, ready or not; any other in the last kind used,
    // in 3D while AR is not ready.
    if (request->card->HasRequiredAnchor) {
        request->kind = ViewerTypes::AR;
    } else {
        // With nothing stored the default is 3D. A stored 0 (AR) gives AR if AR is ready and 3D if
        // not; a stored 1, or any other number, gives 3D.
        const int stored = engine::PlayerPrefs::GetInt(ViewerTypeKey, static_cast<int>(ViewerTypes::ThreeD));
        request->kind = stored == static_cast<int>(ViewerTypes::AR) && arReadiness_->IsArReady() ? ViewerTypes::AR
                                                                                                 : ViewerTypes::ThreeD;
    }

    CloseOpenViewers(*navigation_);
    loadingModel_->SpaceCard.SetValue(request->card);
    loadingModel_->ViewerBaseLoading.SetValue(true);

    switch (params.DownloadedSpaceBehaviour) {
        case Behaviours::Default:
        case Behaviours::Allow:
        case Behaviours::AllowButDisableUserInput: {
            // Every request has its own loading page, so the end of one check does not take away
            // the page of another still running.
            request->loadingPage = std::make_shared<AppNavigationPage>(AppPages::Loading, NavigationMenuBehaviour::Show);
            navigation_->AddToStackOrMoveToTop(request->loadingPage);
            // Must be listed before Subscribe, because the answer may arrive inside that call.
            // EndCheck then delists the request, and the test after Subscribe keeps the finished
            // check's handle from being stored.
            checking_.push_back(request);
            auto check = downloads_
                             ->GetSpaceForViewer(request->card->Uuid(),
                                                 params.DownloadedSpaceBehaviour == Behaviours::AllowButDisableUserInput)
                             .Take(1)
                             .Subscribe(
                                 [this, request](const std::shared_ptr<SpaceResponse>& space) {
                                     EndCheck(request);
                                     // May be null, meaning that no downloaded copy is to be used;
                                     // the viewer opens all the same.
                                     request->downloaded = space;
                                     Continue(request);
                                 },
                                 [this, request](std::exception_ptr) {
                                     // Cancelled, or refused (the downloads report that themselves).
                                     EndCheck(request);
                                     loadingModel_->ViewerBaseLoading.SetValue(false);
                                 },
                                 [this, request] {
                                     // Ended without an answer: nothing opens.
                                     if (std::find(checking_.begin(), checking_.end(), request) == checking_.end()) return;
                                     // Reached only when no value came. After a value, Take(1)
                                     // completes the stream too, but EndCheck has already delisted
                                     // the request and the test above returns.
                                     EndCheck(request);
                                     loadingModel_->ViewerBaseLoading.SetValue(false);
                                 });
            // A check that ended inside Subscribe is no longer listed.
            if (std::find(checking_.begin(), checking_.end(), request) != checking_.end())
                request->check = std::move(check);
            return;
        }
        // No check runs and no loading page is pushed here; downloaded stays null and is bound as
        // such.
        case Behaviours::DontAllow: Continue(request); return;
    }
    throw std::logic_error("Not implemented: DownloadedSpaceBehaviour " +
                           std::to_string(static_cast<int>(params.DownloadedSpaceBehaviour)));
}

// Common end of a check, whether by value, error or empty completion. Delisting the request is
// what tells the other callbacks, and the code after Subscribe, that the check is over.
void StartViewerController::EndCheck(const std::shared_ptr<Request>& request) {
    checking_.erase(std::remove(checking_.begin(), checking_.end(), request), checking_.end());
    request->check.reset();
    navigation_->RemoveFromStack(request->loadingPage);
}

void StartViewerController::Continue(const std::shared_ptr<Request>& request) {
    if (request->kind == ViewerTypes::ThreeD) {
        Open(request);
        return;
    }
    // If the user does not get AR ready, the request ends here without falling back to 3D.
    arReadiness_->MakeArReady([this, request] { Open(request); },
                              [this] { loadingModel_->ViewerBaseLoading.SetValue(false); }, disposed_.Token());
}

void StartViewerController::Open(const std::shared_ptr<Request>& request) {
    // An earlier request already opened the viewer: this one is dropped.
    if (navigation_->CheckInStack(ViewerPage())) return;
    // Has to be set before the push: the page entering the stack starts the load, and
    // BindingsForLoad throws if it finds no request.
    opening_ = request;
    // Written again because the value from Start may be gone: a later request puts its own card
    // there, and a closed scene's unload sets it to null.
    loadingModel_->SpaceCard.SetValue(request->card);
    navigation_->AddToStack(ViewerPage());
}

// Moving opening_ out leaves it null, so each Open serves exactly one load and a page pushed any
// other way fails here.
SceneContainerLoader::Bindings StartViewerController::BindingsForLoad() {
    auto request = std::move(opening_);
    if (!request) throw std::logic_error("The viewer page entered the stack without a request");
    auto card = CardToBind(*cards_, request->card);
    const ViewerTypes kind = request->kind;
    // The downloaded record is the scene's from here on.
    auto downloaded = std::move(request->downloaded);
    // Captures values only, not the controller or the request, so the container can be filled
    // without either.
    return [kind, card, downloaded, extra = request->extraBindings](di::DiContainer& container) {
        // The viewer's model is the one reader of the kind.
        container.Bind<ViewerTypes>().FromInstance(kind);
        container.Bind<SpaceCardResponse>().FromInstance(card);
        container.Bind<SpaceResponse>().WithId(DownloadId).FromInstance(downloaded);
        if (extra) extra(container);
        // Nothing in the scene asks for the helper, so it has to be created eagerly, or the kind
        // would not be saved.
        container.BindInterfacesTo<ViewerTypeSaveHelper>().AsSingle().NonLazy();
    };
}

}  // namespace korvan::app
