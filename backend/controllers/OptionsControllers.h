#pragma once
// The options sheets (the menu behind an options button) of a space card, a user page and a
// company page. Each listens to its app command, decides which entries the sheet offers for the
// item and the logged-in user, shows it and, when an entry is chosen, reports it and starts the
// matching action: a toggle of a relation controller, a report or a block, or another app
// command. Nothing is held between two sheets: each opening builds its entries afresh from the
// stored records of that moment. Single, eager, project-level; main thread.

#include <functional>
#include <memory>
#include <string>

#include "backend/controllers/ContentAlerts.h"
#include "backend/controllers/SpaceRelationControllers.h"
#include "backend/controllers/SubscribeControllers.h"
#include "backend/repositories/CompanyPageRepository.h"
#include "backend/repositories/FeedCardsRepository.h"
#include "backend/repositories/UserDetailPageRepository.h"
#include "backend/seams/Analytics.h"
#include "backend/seams/AppBackendUserModel.h"
#include "backend/seams/AppCommands.h"
#include "backend/seams/SpaceDownloadStatus.h"
#include "platform/di/Inject.h"
#include "platform/di/Lifecycle.h"
#include "platform/rx/CompositeDisposable.h"

namespace korvan {

// Own spaces (given as my-space cards) offer edit and heatmaps but no like, company, report or
// block; spaces of the user's own company offer no report and no block.
class SpaceOptionsController final : public di::IInitializable, public IDisposable {
public:
    using Interfaces = di::Interfaces<>;
    using Inject = di::Inject<AppCommands, FeedCardsRepository, CompanyPageRepository, SpaceLikesController,
                              SpaceBookmarksController, di::Optional<ISpaceDownloadStatus>, CompanySubscribeController,
                              app::IAnalyticsReporter, AppBackendUserModel>;
    SpaceOptionsController(std::shared_ptr<AppCommands> appCommands, std::shared_ptr<FeedCardsRepository> cardsRepo,
                           std::shared_ptr<CompanyPageRepository> companyRepo,
                           std::shared_ptr<SpaceLikesController> likes,
                           std::shared_ptr<SpaceBookmarksController> bookmarks,
                           std::shared_ptr<ISpaceDownloadStatus> downloads,
                           std::shared_ptr<CompanySubscribeController> companySubscriptions,
                           std::shared_ptr<app::IAnalyticsReporter> analytics,
                           std::shared_ptr<AppBackendUserModel> backendUser);
    ~SpaceOptionsController() override;

    void Initialize() override;
    void Dispose() override;

private:
    using Card = std::shared_ptr<SpaceCardResponse>;
    void Show(const Card& given);

    const std::shared_ptr<AppCommands> _appCommands;
    const std::shared_ptr<FeedCardsRepository> _cardsRepo;
    const std::shared_ptr<CompanyPageRepository> _companyRepo;
    const std::shared_ptr<SpaceLikesController> _likes;
    const std::shared_ptr<SpaceBookmarksController> _bookmarks;
    const std::shared_ptr<ISpaceDownloadStatus> _downloads;  // null without the downloads subsystem
    const std::shared_ptr<CompanySubscribeController> _companySubscriptions;
    const std::shared_ptr<app::IAnalyticsReporter> _analytics;
    const std::shared_ptr<AppBackendUserModel> _backendUser;
    CompositeDisposable _disposables;
    CallbackGuard _guard;
};

// The user's own sheet offers only sharing.
class UserOptionsController final : public di::IInitializable, public IDisposable {
public:
    using Interfaces = di::Interfaces<>;
    using Inject = di::Inject<AppCommands, UserSubscribeController, app::IAnalyticsReporter, AppBackendUserModel,
                              UserDetailPageRepository>;
    UserOptionsController(std::shared_ptr<AppCommands> appCommands, std::shared_ptr<UserSubscribeController> subscribe,
                          std::shared_ptr<app::IAnalyticsReporter> analytics,
                          std::shared_ptr<AppBackendUserModel> backendUser,
                          std::shared_ptr<UserDetailPageRepository> pageRepo);
    ~UserOptionsController() override;

    void Initialize() override;
    void Dispose() override;

private:
    using Page = std::shared_ptr<UserDetailPageResponse>;
    void Show(const Page& given);

    const std::shared_ptr<AppCommands> _appCommands;
    const std::shared_ptr<UserSubscribeController> _subscribe;
    const std::shared_ptr<app::IAnalyticsReporter> _analytics;
    const std::shared_ptr<AppBackendUserModel> _backendUser;
    const std::shared_ptr<UserDetailPageRepository> _pageRepo;
    CompositeDisposable _disposables;
    CallbackGuard _guard;
};

// Subscription and sharing need the company's stored page; the user's own company offers no
// report and no block.
class CompanyOptionsController final : public di::IInitializable, public IDisposable {
public:
    using Interfaces = di::Interfaces<>;
    using Inject = di::Inject<AppCommands, CompanyPageRepository, CompanySubscribeController, app::IAnalyticsReporter,
                              AppBackendUserModel>;
    CompanyOptionsController(std::shared_ptr<AppCommands> appCommands, std::shared_ptr<CompanyPageRepository> companyRepo,
                             std::shared_ptr<CompanySubscribeController> companySubscriptions,
                             std::shared_ptr<app::IAnalyticsReporter> analytics,
                             std::shared_ptr<AppBackendUserModel> backendUser);
    ~CompanyOptionsController() override;

    void Initialize() override;
    void Dispose() override;

private:
    using Info = std::shared_ptr<ICompanyInfo>;
    void Show(const Info& given);

    const std::shared_ptr<AppCommands> _appCommands;
    const std::shared_ptr<CompanyPageRepository> _companyRepo;
    const std::shared_ptr<CompanySubscribeController> _companySubscriptions;
    const std::shared_ptr<app::IAnalyticsReporter> _analytics;
    const std::shared_ptr<AppBackendUserModel> _backendUser;
    CompositeDisposable _disposables;
    CallbackGuard _guard;
};

}  // namespace korvan
