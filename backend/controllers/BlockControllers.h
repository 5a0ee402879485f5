#pragma once
// Blocking an item so that the backend stops showing it: a space, a user story, a user or a
// company. The options menus execute the member's app command; the controller asks for
// confirmation (or for a login first), sends the block request behind the loading page and, on
// success, refreshes every feed and returns to the start of the Home section. Nothing is marked
// locally: the refreshed feeds no longer hold the item, and a failed block leaves everything as
// it was. There is no unblock.
//
// The loading page is one entry shared by all requests of a controller and stays until the last
// pending answer has arrived. The alert texts may name the item through the member's text
// parameters, and a failure text the HTTP status ("http-code"). Single, eager, project-level;
// main thread.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "backend/controllers/ContentAlerts.h"
#include "backend/records/ICompanyInfo.h"
#include "backend/records/SpaceCardResponse.h"
#include "backend/records/UserProfileResponse.h"
#include "backend/records/UserStoryCardResponse.h"
#include "backend/seams/Analytics.h"
#include "backend/seams/AppBackendUserModel.h"
#include "backend/seams/AppCommands.h"
#include "backend/seams/AppNavigation.h"
#include "backend/service/IAppBackendService.h"
#include "platform/di/Inject.h"
#include "platform/di/Lifecycle.h"
#include "platform/l10n/LocalizationParamsProviders.h"
#include "platform/rx/CompositeDisposable.h"

namespace korvan {

template <class T>
class AbstractBlockController : public di::IInitializable, public IDisposable, public l10n::ILocalizationParamsProvider {
public:
    using Item = std::shared_ptr<T>;
    using Interfaces = di::Interfaces<>;
    using Inject = di::Inject<AppCommands, IAppBackendService, AppBackendUserModel, app::IAnalyticsReporter,
                              app::AppNavigation>;

    AbstractBlockController(std::shared_ptr<AppCommands> appCommands, std::shared_ptr<IAppBackendService> backendService,
                            std::shared_ptr<AppBackendUserModel> backendUser,
                            std::shared_ptr<app::IAnalyticsReporter> analytics,
                            std::shared_ptr<app::AppNavigation> navigation);
    ~AbstractBlockController() override;

    void Initialize() override;
    // Drops pending requests, removes the loading page and leaves the text-parameter providers.
    void Dispose() override;

    // The member's parameter of the item whose alert is being built; none otherwise.
    std::optional<std::string> GetParameterValue(std::string_view param) const override;

    // How many block requests wait for their answer.
    int PendingRequests() const { return _pending; }

protected:
    virtual const rx::ReactiveCommand<Item>& AppCommand() const = 0;
    virtual std::string LocalizationTypeName() const = 0;
    virtual std::string AnalyticsTypeName() const = 0;
    virtual app::AnalyticsParameter GetAnalyticsParameter(const Item& instance) const = 0;
    // False refuses the block without a word (no alert, no report).
    virtual bool Validate(const Item& instance) const { return true; }
    virtual std::optional<std::string> GetLocalizationParameterValue(const Item& instance, std::string_view param) const {
        return std::nullopt;
    }
    virtual rx::Observable<rx::Unit> BackendCall(const Item& instance) = 0;

    // The template with "{0}" replaced by the type name, translated for alerts.
    std::string Term(std::string_view format) const { return AlertTerm(format, LocalizationTypeName()); }

    const std::shared_ptr<AppCommands> appCommands;
    const std::shared_ptr<IAppBackendService> backendService;
    const std::shared_ptr<AppBackendUserModel> backendUser;
    const std::shared_ptr<app::IAnalyticsReporter> analytics;
    const std::shared_ptr<app::AppNavigation> _navigation;

private:
    void OnBlock(const Item& instance);
    void StartLogin(const Item& instance);
    void Block(const Item& instance);
    void OnBlocked();
    void OnFailed(const Item& instance, std::exception_ptr error);
    void RequestEnded();
    void Report(const std::string& step, const Item& instance);
    // Shows `alert` while the item's parameters can be asked for; they go right after.
    void ShowWithItemParameters(const Item& instance, native::Alert alert, const std::function<void(native::Alert&)>& fill);

    const app::AppNavigationPagePtr _loadingPage =
        std::make_shared<app::AppNavigationPage>(app::AppPages::Loading, app::NavigationMenuBehaviour::Show);
    CompositeDisposable _disposables;
    Item _instanceForLocalizedParams;
    int _registrations = 0;
    int _pending = 0;
    CallbackGuard _guard;
};

class SpaceBlockController final : public AbstractBlockController<SpaceCardResponse> {
public:
    using AbstractBlockController::AbstractBlockController;

protected:
    const rx::ReactiveCommand<Item>& AppCommand() const override { return appCommands->BlockSpace; }
    std::string LocalizationTypeName() const override { return "Space"; }
    std::string AnalyticsTypeName() const override { return "Space"; }
    app::AnalyticsParameter GetAnalyticsParameter(const Item& instance) const override {
        return app::AnalyticsParameter::FromSpaceCard(instance);
    }
    // Not a space of the logged-in user's own company.
    bool Validate(const Item& instance) const override;
    // "spacetitle" or "space-title": the space's title.
    std::optional<std::string> GetLocalizationParameterValue(const Item& instance, std::string_view param) const override;
    rx::Observable<rx::Unit> BackendCall(const Item& instance) override { return backendService->BlockSpace(instance->Uuid()); }
};

class UserStoryBlockController final : public AbstractBlockController<UserStoryCardResponse> {
public:
    using AbstractBlockController::AbstractBlockController;

protected:
    const rx::ReactiveCommand<Item>& AppCommand() const override { return appCommands->BlockUserStory; }
    std::string LocalizationTypeName() const override { return "UserStory"; }
    std::string AnalyticsTypeName() const override { return "UserStory"; }
    app::AnalyticsParameter GetAnalyticsParameter(const Item& instance) const override {
        return app::AnalyticsParameter::FromUserStory(instance);
    }
    // Not a story of the logged-in user.
    bool Validate(const Item& instance) const override;
    rx::Observable<rx::Unit> BackendCall(const Item& instance) override {
        return backendService->BlockUserStory(instance->Uuid());
    }
};

class UserBlockController final : public AbstractBlockController<UserProfileResponse> {
public:
    using AbstractBlockController::AbstractBlockController;

protected:
    const rx::ReactiveCommand<Item>& AppCommand() const override { return appCommands->BlockUser; }
    std::string LocalizationTypeName() const override { return "User"; }
    std::string AnalyticsTypeName() const override { return "User"; }
    app::AnalyticsParameter GetAnalyticsParameter(const Item& instance) const override {
        return app::AnalyticsParameter::FromUser(instance);
    }
    // Not the logged-in user.
    bool Validate(const Item& instance) const override;
    // "username" or "user-name": the user's name.
    std::optional<std::string> GetLocalizationParameterValue(const Item& instance, std::string_view param) const override;
    rx::Observable<rx::Unit> BackendCall(const Item& instance) override { return backendService->BlockUser(instance->Uuid()); }
};

class CompanyBlockController final : public AbstractBlockController<ICompanyInfo> {
public:
    using AbstractBlockController::AbstractBlockController;

protected:
    const rx::ReactiveCommand<Item>& AppCommand() const override { return appCommands->BlockCompany; }
    std::string LocalizationTypeName() const override { return "Company"; }
    std::string AnalyticsTypeName() const override { return "Company"; }
    app::AnalyticsParameter GetAnalyticsParameter(const Item& instance) const override {
        return app::AnalyticsParameter::FromCompany(instance);
    }
    // Not the logged-in user's own company.
    bool Validate(const Item& instance) const override;
    // "companyname" or "company-name": the company's name.
    std::optional<std::string> GetLocalizationParameterValue(const Item& instance, std::string_view param) const override;
    rx::Observable<rx::Unit> BackendCall(const Item& instance) override {
        return backendService->BlockCompany(instance->Uuid());
    }
};

}  // namespace korvan
