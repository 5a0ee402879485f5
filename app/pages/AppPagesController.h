#pragma once
// Answers the app commands that ask for pages by pushing new typed entries (never a duplicate
// check), with a restricted-content gate in front of restricted spaces and stories. Missing data
// (no card, no origin, no company, no profile) makes a command do nothing. Project-level, for the
// whole run; main thread.

#include <memory>

#include "app/commands/AppCommands.h"
#include "backend/seams/AppNavigation.h"
#include "app/restricted/AppRestrictedContentAnalytics.h"
#include "app/restricted/AppRestrictedContentController.h"
#include "platform/di/Inject.h"
#include "platform/rx/CompositeDisposable.h"

namespace korvan::app {

class AppPagesController final : public IDisposable {
public:
    using Inject = di::Inject<AppCommands, AppNavigation, AppRestrictedContentController, AppRestrictedContentAnalytics>;
    AppPagesController(std::shared_ptr<AppCommands> appCommands, std::shared_ptr<AppNavigation> navigation,
                       std::shared_ptr<AppRestrictedContentController> restrictedContentController,
                       std::shared_ptr<AppRestrictedContentAnalytics> restrictedContentAnalytics);
    ~AppPagesController() override;

    void OpenSpaceDetail(const FeedCardOrigin<SpaceCardResponse>& origin);
    void OpenMySpaceDetail(const FeedCardOrigin<MySpaceCardResponse>& origin);
    void OpenUserStory(const UserStoryPageParams& params);
    // A plain entry of that kind with Show.
    void OpenGenericPage(AppPages pageType);

    void Dispose() override;

private:
    template <class T>
    void Push(AppPages page, T payload, NavigationMenuBehaviour behaviour);
    // The gate rule: true when the item may open now; otherwise blocked (reported) or gated.
    bool PassesGate(const std::shared_ptr<SpaceCardResponse>& card, std::function<void()> reopen, bool mySpace);

    std::shared_ptr<AppCommands> appCommands_;
    std::shared_ptr<AppNavigation> navigation_;
    std::shared_ptr<AppRestrictedContentController> restricted_;
    std::shared_ptr<AppRestrictedContentAnalytics> analytics_;
    CompositeDisposable disposables_;
};

}  // namespace korvan::app
