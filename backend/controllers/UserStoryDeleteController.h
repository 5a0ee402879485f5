#pragma once
// Deletes one of the user's own stories after a confirmation: the options menu of an own story
// executes DeleteUserStory; the controller asks, sends the request behind the loading page and,
// on success, reloads the feed of the user's own stories. Nothing local changes before the
// answer, so a failure leaves the story everywhere as it was. The one loading page stays until the
// last pending delete has its answer. Single, eager, project-level; main thread.

#include <memory>

#include "backend/buckets/FeedCardsBucket.h"
#include "backend/controllers/ContentAlerts.h"
#include "backend/records/UserStoryCardResponse.h"
#include "backend/repositories/FeedCardsRepository.h"
#include "backend/seams/Analytics.h"
#include "backend/seams/AppCommands.h"
#include "backend/seams/AppNavigation.h"
#include "backend/service/IAppBackendService.h"
#include "platform/di/Inject.h"
#include "platform/di/Lifecycle.h"
#include "platform/rx/CompositeDisposable.h"

namespace korvan {

class UserStoryDeleteController final : public di::IInitializable, public IDisposable {
public:
    using Interfaces = di::Interfaces<>;
    using Inject = di::Inject<AppCommands, FeedCardsRepository, IAppBackendService, app::AppNavigation,
                              FeedCardsBucket::Factory, app::IAnalyticsReporter>;
    UserStoryDeleteController(std::shared_ptr<AppCommands> appCommands, std::shared_ptr<FeedCardsRepository> cardsRepo,
                              std::shared_ptr<IAppBackendService> backendService,
                              std::shared_ptr<app::AppNavigation> navigation,
                              std::shared_ptr<FeedCardsBucket::Factory> bucketFactory,
                              std::shared_ptr<app::IAnalyticsReporter> analytics);
    ~UserStoryDeleteController() override;

    void Initialize() override;
    // Drops pending requests and removes the loading page.
    void Dispose() override;

private:
    using Card = std::shared_ptr<UserStoryCardResponse>;

    void _DeleteUserStory(const Card& card);
    void Delete(const Card& card);
    void RequestEnded();
    void _ShowDeleteError(std::exception_ptr error);
    void Report(const std::string& name, const std::string& step, const Card& card,
                std::optional<std::exception_ptr> error = std::nullopt);

    const std::shared_ptr<AppCommands> _appCommands;
    const std::shared_ptr<FeedCardsRepository> _cardsRepo;
    const std::shared_ptr<IAppBackendService> _backendService;
    const std::shared_ptr<app::AppNavigation> _navigation;
    const std::shared_ptr<FeedCardsBucket::Factory> _bucketFactory;
    const std::shared_ptr<app::IAnalyticsReporter> _analytics;
    std::shared_ptr<FeedCardsBucket> _myUserStoriesBucket;
    const app::AppNavigationPagePtr _loadingPage =
        std::make_shared<app::AppNavigationPage>(app::AppPages::Loading, app::NavigationMenuBehaviour::Show);
    CompositeDisposable _disposables;
    int _pending = 0;
    CallbackGuard _guard;
};

}  // namespace korvan
