/*
 * Reports displays of space detail pages to the backend and opens four outside pages on command.
 * The visits controller merges the top page and the presence of the loading overlay into one
 * stream, lets it settle for a frame and reports a detail page that has a card. The external pages
 * controller looks each address up when its command fires, so the language current at that moment
 * decides.
 */
#include "app/pages/DetailPageVisits.h"

#include "app/l10n/LocalizationUtils.h"
#include "backend/seams/PageParams.h"
#include "platform/engine/Log.h"
#include "platform/native/Native.h"
#include "platform/rx/Combining.h"
#include "platform/rx/FrameOperators.h"
#include "platform/rx/Operators.h"

namespace korvan::app {

AppDetailPageVisitsController::AppDetailPageVisitsController(std::shared_ptr<std::string> platformType,
                                                             std::shared_ptr<IAppBackendService> backend,
                                                             std::shared_ptr<AppNavigation> navigation)
    : backend_(std::move(backend)), platformType_(platformType ? *platformType : std::string()) {
    auto sentinel = loadingSentinel_;
    // While Loading is anywhere on the stack the sentinel replaces the top page and is then
    // dropped, so DistinctUntilChanged still remembers the page from before. The sequence A,
    // overlay, A lets A through once; A, B, A lets it through twice if B lasts until a sample.
    // With the last filter ahead of Where, the sentinel would count as a change and A would be
    // reported again.
    auto shown = navigation->ObserveStackContains(AppNavigation::IsPage(AppPages::Loading))
                     .CombineLatest(navigation->ObserveTopPage(),
                                    [sentinel](const bool& loading, const AppNavigationPagePtr& top) {
                                        return loading ? sentinel : top;
                                    })
                     .Where([sentinel](const AppNavigationPagePtr& page) { return page != sentinel; })
                     .SampleFrame(1)
                     .DistinctUntilChanged();
    disposables_->Add(shown.Subscribe([this](const AppNavigationPagePtr& page) {
        // Entries are compared by pointer upstream, so a second entry for the same space counts as
        // a new display.
        if (!page || page->Page() != AppPages::Detail) return;
        auto detail = AsTyped<FeedCardOrigin<SpaceCardResponse>>(page);
        if (!detail || !detail->Payload().Response) return;
        const Guid uuid = detail->Payload().Response->Uuid();
        // The report is fire and forget: a failure is dropped, nothing is retried or shown.
        disposables_->Add(backend_->AddSpacePageVisit(uuid, platformType_)
                              .Subscribe(nullptr, [uuid](std::exception_ptr error) {
                                  Log::Debug("detail page visit of {} not reported: {}", uuid.ToString(), Log::Describe(error));
                              }));
    }));
}

AppDetailPageVisitsController::~AppDetailPageVisitsController() { Dispose(); }

void AppDetailPageVisitsController::Dispose() { disposables_->Dispose(); }

void AppExternalPagesController::Initialize() {
    auto open = [](const char* term) {
        // Only the pointer is captured, so a term must outlive the subscription, as string
        // literals do.
        return [term] { native::Native::Urls().OpenUrl(LocalizationUtils::LocalizeTermForURL(term)); };
    };
    disposables_.Add(appCommands_->OpenAppInfo.Subscribe(open("Settings-App-Info-Url")));
    disposables_.Add(appCommands_->OpenLegal.Subscribe(open("Settings-Legal-Url")));
    disposables_.Add(appCommands_->OpenFeedback.Subscribe(open("Settings-Feedback-Url")));
    disposables_.Add(appCommands_->OpenRestrictedContentGuidelines.Subscribe(open("Settings-RestrictedContentGuidelines-Url")));
}

}  // namespace korvan::app
