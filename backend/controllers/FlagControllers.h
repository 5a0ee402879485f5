#pragma once
// Reporting an item as inappropriate: a space, a user story, a user or a company. The options
// menus execute the member's app command; the controller offers a sheet of reasons (or a login
// first), asks to confirm the chosen reason and sends the report. A report the backend refuses
// or cannot receive is told to the user by an alert of its failure kind.
//
// The app command becomes executable again at once: the dialogs and the request run on without
// holding it, so a second report can start while the first is pending. Single, eager,
// project-level; main thread.

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "backend/controllers/ContentAlerts.h"
#include "backend/records/ICompanyInfo.h"
#include "backend/records/SpaceCardResponse.h"
#include "backend/records/UserProfileResponse.h"
#include "backend/records/UserStoryCardResponse.h"
#include "backend/seams/Analytics.h"
#include "backend/seams/AppBackendUserModel.h"
#include "backend/seams/AppCommands.h"
#include "backend/service/FlagReasons.h"
#include "backend/service/IAppBackendService.h"
#include "platform/di/Inject.h"
#include "platform/di/Lifecycle.h"
#include "platform/rx/CompositeDisposable.h"

namespace korvan {

// The reason sheet's order: index 0 is ViolatesRights (1) ... index 4 Spam (5), index 5 and any
// index past the end Other (0). Every reason enumeration shares these numbers.
int FlagReasonNumberOfSheetIndex(int index);
// "Other", "ViolatesRights", "SexualContent", "OffensiveContent", "ViolentContent", "Spam".
std::string FlagReasonName(int number);

template <class T, class TReason>
class AbstractFlagController : public di::IInitializable, public IDisposable {
public:
    using Item = std::shared_ptr<T>;
    using Interfaces = di::Interfaces<>;
    using Inject = di::Inject<AppCommands, IAppBackendService, AppBackendUserModel, app::IAnalyticsReporter>;

    static constexpr const char* OptionsTitle = "{0}-Flag-Title";
    static constexpr const char* OptionsMessage = "{0}-Flag-Body";
    static constexpr const char* OptionsCancelButton = "{0}-Flag-Cancel-Button";
    static constexpr const char* LoginRequiredTitle = "{0}-Flag-Login-Required-Prompt-Title";
    static constexpr const char* LoginRequiredBody = "{0}-Flag-Login-Required-Prompt-Body";
    static constexpr const char* LoginRequiredContinueButton = "{0}-Flag-Login-Required-Prompt-Continue-Button";
    static constexpr const char* LoginRequiredCancelButton = "{0}-Flag-Login-Required-Prompt-Cancel-Button";
    static constexpr const char* ConfirmChoiceTitle = "{0}-Flag-Confirm-Choice-Title";
    static constexpr const char* ConfirmChoiceBody = "{0}-Flag-Confirm-Choice-Body";
    static constexpr const char* ConfirmChoiceContinueButton = "{0}-Flag-Confirm-Choice-Continue-Button";
    static constexpr const char* ConfirmChoiceCancelButton = "{0}-Flag-Confirm-Choice-Cancel-Button";
    static constexpr const char* FailedContinueButton = "{0}-Flag-Failed-Continue-Button";

    AbstractFlagController(std::shared_ptr<AppCommands> appCommands, std::shared_ptr<IAppBackendService> backendService,
                           std::shared_ptr<AppBackendUserModel> backendUser,
                           std::shared_ptr<app::IAnalyticsReporter> analytics);
    ~AbstractFlagController() override;

    void Initialize() override;
    void Dispose() override;

    // Starts a report of the item; the returned stream has already yielded and completed.
    rx::Observable<rx::Unit> OnFlag(const Item& instance);

protected:
    virtual ObservableAsyncReactiveCommand<Item>& AppCommand() const = 0;
    virtual std::string LocalizationTypeName() const = 0;
    virtual std::string AnalyticsTypeName() const = 0;
    virtual app::AnalyticsParameter GetAnalyticsParameter(const Item& instance) const = 0;
    // The translated reason texts, in sheet order.
    virtual std::vector<std::string> GetFlagReasonOptions(const Item& instance) const;
    virtual TReason GetFlagReasonValue(int index) const {
        return static_cast<TReason>(FlagReasonNumberOfSheetIndex(index));
    }
    virtual rx::Observable<rx::Unit> BackendCall(const Item& instance, TReason reason) = 0;

    // The template with "{0}" replaced by the type name, translated for alerts.
    std::string Term(std::string_view format) const { return AlertTerm(format, LocalizationTypeName()); }

    const std::shared_ptr<AppCommands> appCommands;
    const std::shared_ptr<IAppBackendService> backendService;
    const std::shared_ptr<AppBackendUserModel> backendUser;
    const std::shared_ptr<app::IAnalyticsReporter> analytics;

private:
    void Report(const std::string& step, const Item& instance);
    void StartLogin(const Item& instance);
    void OnReasonChosen(const Item& instance, const std::vector<std::string>& options, int index);
    void Send(const Item& instance, int index);
    void ShowFailure(std::exception_ptr error);

    CompositeDisposable _disposables;
    CallbackGuard _guard;
};

class SpaceFlagController final : public AbstractFlagController<SpaceCardResponse, SpaceFlagReasons> {
public:
    using AbstractFlagController::AbstractFlagController;

protected:
    ObservableAsyncReactiveCommand<Item>& AppCommand() const override { return *appCommands->FlagSpace; }
    std::string LocalizationTypeName() const override { return "Space"; }
    std::string AnalyticsTypeName() const override { return "Space"; }
    app::AnalyticsParameter GetAnalyticsParameter(const Item& instance) const override {
        return app::AnalyticsParameter::FromSpaceCard(instance);
    }
    // Sent with the e-mail of the logged-in account.
    rx::Observable<rx::Unit> BackendCall(const Item& instance, SpaceFlagReasons reason) override {
        return backendService->FlagSpace(instance->Uuid(), reason, backendUser->Email.Value());
    }
};

class UserStoryFlagController final : public AbstractFlagController<UserStoryCardResponse, UserStoryFlagReasons> {
public:
    using AbstractFlagController::AbstractFlagController;

protected:
    ObservableAsyncReactiveCommand<Item>& AppCommand() const override { return *appCommands->FlagUserStory; }
    std::string LocalizationTypeName() const override { return "UserStory"; }
    std::string AnalyticsTypeName() const override { return "UserStory"; }
    app::AnalyticsParameter GetAnalyticsParameter(const Item& instance) const override {
        return app::AnalyticsParameter::FromUserStory(instance);
    }
    rx::Observable<rx::Unit> BackendCall(const Item& instance, UserStoryFlagReasons reason) override {
        return backendService->FlagUserStory(instance->Uuid(), reason);
    }
};

class UserFlagController final : public AbstractFlagController<UserProfileResponse, UserFlagReasons> {
public:
    using AbstractFlagController::AbstractFlagController;

protected:
    ObservableAsyncReactiveCommand<Item>& AppCommand() const override { return *appCommands->FlagUser; }
    std::string LocalizationTypeName() const override { return "User"; }
    std::string AnalyticsTypeName() const override { return "User"; }
    app::AnalyticsParameter GetAnalyticsParameter(const Item& instance) const override {
        return app::AnalyticsParameter::FromUser(instance);
    }
    rx::Observable<rx::Unit> BackendCall(const Item& instance, UserFlagReasons reason) override {
        return backendService->FlagUser(instance->Uuid(), reason);
    }
};

class CompanyFlagController final : public AbstractFlagController<ICompanyInfo, CompanyFlagReasons> {
public:
    using AbstractFlagController::AbstractFlagController;

protected:
    ObservableAsyncReactiveCommand<Item>& AppCommand() const override { return *appCommands->FlagCompany; }
    std::string LocalizationTypeName() const override { return "Company"; }
    std::string AnalyticsTypeName() const override { return "Company"; }
    app::AnalyticsParameter GetAnalyticsParameter(const Item& instance) const override {
        return app::AnalyticsParameter::FromCompany(instance);
    }
    rx::Observable<rx::Unit> BackendCall(const Item& instance, CompanyFlagReasons reason) override {
        return backendService->FlagCompany(instance->Uuid(), reason);
    }
};

}  // namespace korvan
