/*
 * Takes a request for the AR editor or the heatmaps from command to open page. Start checks it and
 * shows the loading state, OnArStateKnown decides by the AR state, and once AR is ready the page
 * goes onto the navigation stack. The page's flow then calls BindingsForLoad for the scene's
 * container, and opening_ carries the request across that last step. Callbacks can arrive late, so
 * they check alive_ before they touch the controller.
 */
#include "app/flows/StartAREditorOrHeatmapFlowController.h"

#include <algorithm>
#include <stdexcept>

#include "app/l10n/LocalizationUtils.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Screen.h"
#include "platform/native/Native.h"
#include "platform/rx/Operators.h"

namespace korvan::app {
namespace {

using SceneTypes = StartAREditorOrHeatmapFlowController::SceneTypes;

struct UnsupportedAlertTerms {
    const char* title;
    const char* message;
    const char* confirm;
};

// Any kind but Editor gets the heatmap texts.
UnsupportedAlertTerms TermsOf(SceneTypes kind) {
    if (kind == SceneTypes::Editor)
        return {"AR-Editor-Unsupported-Header", "AR-Editor-Unsupported-Description", "AR-Editor-Unsupported-Confirm-Button"};
    return {"Heatmaps-Viewer-AR-Unsupported-Header", "Heatmaps-Viewer-AR-Unsupported-Description",
            "Heatmaps-Viewer-AR-Unsupported-Confirm-Button"};
}

// One confirm button without action; the alert closes only by it.
void ShowUnsupportedAlert(SceneTypes kind) {
    const auto terms = TermsOf(kind);
    native::Alert alert;
    alert.Title = LocalizationUtils::LocalizeTermForAlert(terms.title);
    alert.Message = LocalizationUtils::LocalizeTermForAlert(terms.message);
    alert.AddButton(native::AlertButtonRole::Positive, LocalizationUtils::LocalizeTermForAlert(terms.confirm));
    native::Native::Alerts().Show(std::move(alert));
}

// After an AR scene the app runs at the screen's refresh rate again, 60 at least.
void RestoreFrameRate() { engine::Application::SetTargetFrameRate(std::max(engine::Screen::RefreshRate(), 60)); }

}  // namespace

std::string ToString(SceneTypes kind) {
    switch (kind) {
        case SceneTypes::Editor: return "Editor";
        case SceneTypes::Heatmaps: return "Heatmaps";
    }
    // Reached only by a value outside the enum: 7 would give "7".
    return std::to_string(static_cast<int>(kind));
}

// Both flows are built from the members navigation_ and loadingModel_, because the parameters have
// been moved from by then. Members are initialised in the order of their declaration, so those two
// must stay declared before the flows. The loader is copied, not moved, as both flows need it.
StartAREditorOrHeatmapFlowController::StartAREditorOrHeatmapFlowController(
    const std::shared_ptr<AppCommands>& commands, std::shared_ptr<AppNavigation> navigation,
    std::shared_ptr<IArReadiness> arReadiness, std::shared_ptr<SpaceLoadingPageModel> loadingModel,
    std::shared_ptr<FeedCardsRepository> cards, std::shared_ptr<SceneContainerLoader> loader)
    : navigation_(std::move(navigation)),
      arReadiness_(std::move(arReadiness)),
      loadingModel_(std::move(loadingModel)),
      cards_(std::move(cards)),
      editor_({navigation_, loadingModel_, loader},
              std::make_shared<AppNavigationPage>(AppPages::Editor, NavigationMenuBehaviour::HideAlways), EditorScene,
              [this] { return BindingsForLoad(SceneTypes::Editor); },
              RestoreFrameRate),
      heatmaps_({navigation_, loadingModel_, loader},
                std::make_shared<AppNavigationPage>(AppPages::Heatmaps, NavigationMenuBehaviour::HideAlways),
                HeatmapsScene, [this] { return BindingsForLoad(SceneTypes::Heatmaps); },
                RestoreFrameRate) {
    disposables_.Add(commands->StartAREditor.Subscribe([this](const StartViewerParams& p) { Start(p, SceneTypes::Editor); }));
    disposables_.Add(
        commands->StartARHeatmaps.Subscribe([this](const StartViewerParams& p) { Start(p, SceneTypes::Heatmaps); }));
    // Every section, the current one too, closes both pages.
    disposables_.Add(navigation_->CurrentSection.Subscribe([this](const AppSections&) {
        navigation_->RemoveFromStack(editor_.Page());
        navigation_->RemoveFromStack(heatmaps_.Page());
    }));
}

void StartAREditorOrHeatmapFlowController::Dispose() {
    if (disposables_.IsDisposed()) return;
    *alive_ = false;
    // Commands and section changes are cut off before the flows are disposed, so neither can reach
    // a flow that is already gone.
    disposables_.Dispose();
    waitForArState_.Dispose();
    opening_.reset();
    editor_.Dispose();
    heatmaps_.Dispose();
}

const AppNavigationPagePtr& StartAREditorOrHeatmapFlowController::PageOf(SceneTypes kind) const {
    switch (kind) {
        case SceneTypes::Editor: return editor_.Page();
        case SceneTypes::Heatmaps: return heatmaps_.Page();
    }
    throw std::logic_error("no page for " + ToString(kind));
}

void StartAREditorOrHeatmapFlowController::Start(const StartViewerParams& params, SceneTypes kind) {
    // Ignored without a card, with an empty card id, or while the page is already in the stack, so
    // pressing again does not restart an open viewer.
    if (!params.SpaceCard || params.SpaceCard->Uuid().IsEmpty() || navigation_->CheckInStack(PageOf(kind))) return;
    auto request = std::make_shared<Request>(Request{kind, params.SpaceCard, params.ExtraSceneBindings});
    loadingModel_->SpaceCard.SetValue(request->card);
    // Set before the AR state is known, so that the wait is visible. An unknown or unsupported
    // state and a failed preparation each have to set it back to false.
    loadingModel_->ViewerBaseLoading.SetValue(true);

    // Drops the wait of an earlier request. If the editor and then the heatmaps are asked for
    // while the state is unknown, only the heatmaps go on.
    waitForArState_.Set(nullptr);
    const ArStateKinds state = arReadiness_->ArState();
    if (state != ArStateKinds::NotKnown) {
        OnArStateKnown(request, state);
        return;
    }
    // Not known yet: go on once it is.
    auto answered = std::make_shared<bool>(false);
    auto wait = arReadiness_->WhenArStateKnown([this, request, answered](ArStateKinds known) {
        *answered = true;
        OnArStateKnown(request, known);
    });
    // The callback may run before WhenArStateKnown returns; there is then nothing left to wait
    // for, and the handle is not kept.
    if (!*answered) waitForArState_.Set(std::move(wait));
}

void StartAREditorOrHeatmapFlowController::OnArStateKnown(const std::shared_ptr<Request>& request, ArStateKinds state) {
    switch (state) {
        // Comes only from the wait, as Start passes on a state directly only when it is known.
        case ArStateKinds::NotKnown:
            Log::Warning("The AR state could not be found out; the {} does not open", ToString(request->kind));
            loadingModel_->ViewerBaseLoading.SetValue(false);
            return;
        case ArStateKinds::Unsupported:
            loadingModel_->ViewerBaseLoading.SetValue(false);
            ShowUnsupportedAlert(request->kind);
            return;
        case ArStateKinds::Known: break;
    }
    // Comes after both early exits, so a request that fails there leaves the open viewers alone.
    CloseOpenViewers(*navigation_);
    std::weak_ptr<bool> alive = alive_;
    arReadiness_->MakeArReady(
        [this, alive, request] {
            // The preparation has no cancellation, so it can finish after the controller has
            // ended. The lock covers a destroyed controller, the flag one that is disposed but
            // still exists.
            if (!alive.lock() || !*alive.lock()) return;
            const auto& page = PageOf(request->kind);
            // Checked again because the stack may have changed during the preparation: of two
            // quick requests for the same page, the first adds it and the second stops here.
            if (navigation_->CheckInStack(page)) return;
            // Must be set before the page is added, since BindingsForLoad throws when it finds no
            // request.
            opening_ = request;
            navigation_->AddToStack(page);
        },
        [this, alive] {
            if (!alive.lock() || !*alive.lock()) return;
            loadingModel_->ViewerBaseLoading.SetValue(false);
        },
        CancellationToken::None());
}

SceneContainerLoader::Bindings StartAREditorOrHeatmapFlowController::BindingsForLoad(SceneTypes kind) {
    // Moving the request out empties opening_, so each request serves a single load. A page that
    // was put on the stack some other way finds nothing here and fails, rather than opening with
    // an old card.
    auto request = std::move(opening_);
    if (!request || request->kind != kind) throw std::logic_error("The " + ToString(kind) + " page entered the stack without a request");
    auto card = CardToBind(*cards_, request->card);
    // The card and the extra bindings are captured by value, because the request may be gone when
    // the container is built.
    return [card, extra = request->extraBindings](di::DiContainer& container) {
        container.Bind<SpaceCardResponse>().FromInstance(card);
        // No downloaded copy opens here.
        container.Bind<SpaceResponse>().WithId(DownloadedSpaceBindingId).FromInstance(nullptr);
        // The caller's bindings may be empty; they go in after the card bindings.
        if (extra) extra(container);
    };
}

}  // namespace korvan::app
