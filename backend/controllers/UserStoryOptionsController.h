#pragma once
// The options sheets of user stories, and opening the space a story was recorded in. The sheet of
// the user's own stories offers sharing, the space and deletion; the sheet of other stories
// offers the like, sharing, the space, a report and a block (the last two not for the user's own
// stories). Stories of restricted spaces offer neither sharing nor the space to a user who hides
// restricted content, and no sheet offers the space while a viewer, editor or heatmaps page is
// open anywhere in the stack.
//
// A space card that is not stored is fetched behind the loading page; the one loading page stays
// until the last pending fetch has its answer. Single, eager, project-level; main thread.

#include <memory>
#include <string>

#include "backend/controllers/ContentAlerts.h"
#include "backend/controllers/UserStoryLikesController.h"
#include "backend/records/UserStoryCardResponse.h"
#include "backend/repositories/FeedCardsRepository.h"
#include "backend/seams/Analytics.h"
#include "backend/seams/AppBackendUserModel.h"
#include "backend/seams/AppCommands.h"
#include "backend/seams/AppNavigation.h"
#include "backend/seams/RestrictedContentVisibility.h"
#include "backend/service/IAppBackendService.h"
#include "platform/di/Inject.h"
#include "platform/di/Lifecycle.h"
#include "platform/rx/CompositeDisposable.h"

namespace korvan {

class UserStoryOptionsController final : public di::IInitializable, public IDisposable {
public:
    using Interfaces = di::Interfaces<>;
    using Inject = di::Inject<AppCommands, AppBackendUserModel, FeedCardsRepository, UserStoryLikesController,
                              app::IAnalyticsReporter, app::AppNavigation, IAppBackendService,
                              IRestrictedContentVisibility>;
    UserStoryOptionsController(std::shared_ptr<AppCommands> appCommands, std::shared_ptr<AppBackendUserModel> backendUser,
                               std::shared_ptr<FeedCardsRepository> cardsRepo,
                               std::shared_ptr<UserStoryLikesController> likes,
                               std::shared_ptr<app::IAnalyticsReporter> analytics,
                               std::shared_ptr<app::AppNavigation> navigation,
                               std::shared_ptr<IAppBackendService> backendService,
                               std::shared_ptr<IRestrictedContentVisibility> restrictedContentController);
    ~UserStoryOptionsController() override;

    void Initialize() override;
    // Drops pending fetches and removes the loading page.
    void Dispose() override;

private:
    using Story = std::shared_ptr<UserStoryCardResponse>;
    using SpaceCard = std::shared_ptr<SpaceCardResponse>;

    void _ShowUserStoryOptions(const Story& given);
    void _ShowMyUserStoryOptions(const Story& given);
    void _LoadSpaceAndOpenPage(const Story& story, const std::string& buttonType);
    native::OptionsDialog _CreateOptionsDialog(const Story& story);
    Story StoredOrGiven(const Story& given) const;
    bool IsContentHidden(const Story& story) const;
    bool IsSpacePageOffered(const Story& story) const;
    void OpenSpace(const SpaceCard& card);
    void RequestEnded();
    void ReportLoad(const std::string& name, const std::string& step, const std::string& buttonType, const Story& story,
                    std::exception_ptr error = nullptr, bool withError = false);
    void ShowNoResult();
    void ShowLoadFailure(std::exception_ptr error);

    const std::shared_ptr<AppCommands> _appCommands;
    const std::shared_ptr<AppBackendUserModel> _backendUser;
    const std::shared_ptr<FeedCardsRepository> _cardsRepo;
    const std::shared_ptr<UserStoryLikesController> _likes;
    const std::shared_ptr<app::IAnalyticsReporter> _analytics;
    const std::shared_ptr<app::AppNavigation> _navigation;
    const std::shared_ptr<IAppBackendService> _backendService;
    const std::shared_ptr<IRestrictedContentVisibility> _restrictedContentController;
    bool _viewerPresent = false;  // a viewer, editor or heatmaps page is in the stack
    const app::AppNavigationPagePtr _loadingPage =
        std::make_shared<app::AppNavigationPage>(app::AppPages::Loading, app::NavigationMenuBehaviour::Show);
    CompositeDisposable _disposables;
    int _pending = 0;
    CallbackGuard _guard;
};

}  // namespace korvan
