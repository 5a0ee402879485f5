/*
 * Both classes plug into the same generic toggle, which drives them through the protected
 * overrides: observe a command, find the current record, call the backend, write the flag, and
 * report the outcome. They differ in the record they work on and in how commands fit it. User
 * commands already carry page records and are passed through, while company commands carry a wider
 * type and go through a small adapter in both directions. A successful subscribe ends in
 * OnSetSuccess, which pushes to a subject that outside code can observe.
 */
#pragma once
// The subscription of the logged-in user to a company or to another user: the flag and counters
// of the stored company page or user page. A company toggle resets the personal feeds of
// subscribed creators and subscriptions; a user subscription also counts on the logged-in user's
// own page. Both announce every successful subscribe (for the push notifications). Single, eager,
// project-level; main thread.

#include <memory>

#include "backend/controllers/AbstractBackendBooleanPropertyController.h"
#include "backend/records/CompanyPageResponse.h"
#include "backend/records/UserDetailPageResponse.h"
#include "backend/repositories/CompanyPageRepository.h"
#include "backend/repositories/UserDetailPageRepository.h"
#include "backend/service/IAppBackendService.h"
#include "platform/di/Inject.h"
#include "platform/rx/Subject.h"

namespace korvan {

// Keeps two feed buckets in step: the one it hands to the base class and _subscriptionsBucket,
// which it creates itself in Initialize. Initialize and Dispose are overridden for that second
// bucket and call the base version first.
class CompanySubscribeController final : public AbstractBackendBooleanPropertyController<CompanyPageResponse> {
public:
    // The company commands carry any company info (cards carry company summaries); this adapter
    // makes one of them a command of the company's page record: the stored page, or a new record
    // with the info's Uuid and Name (not stored by the conversion itself).
    class CompanyInfoToPageReactiveCommand {
    public:
        using Convert = std::function<std::shared_ptr<CompanyPageResponse>(const std::shared_ptr<ICompanyInfo>&)>;
        // Both arguments are taken by value and moved into place. The converter is called for each
        // execution that passes through AsObservable, so it should stay cheap and must accept a
        // null info.
        CompanyInfoToPageReactiveCommand(rx::ReactiveCommand<std::shared_ptr<ICompanyInfo>> inner, Convert convert)
            : _inner(std::move(inner)), _convert(std::move(convert)) {}

        // Every execution of the inner command, as a page record; errors and completion unchanged.
        rx::Observable<std::shared_ptr<CompanyPageResponse>> AsObservable() const;
        rx::ReadOnlyReactiveProperty<bool> CanExecute() const { return _inner.CanExecute(); }
        // A page record is itself a company info, so no conversion is needed on the way in. On the
        // way out, AsObservable converts it again, so observers may receive the stored page and
        // not the object passed here.
        bool Execute(const std::shared_ptr<CompanyPageResponse>& page) const { return _inner.Execute(page); }

    private:
        rx::ReactiveCommand<std::shared_ptr<ICompanyInfo>> _inner;
        // In this controller it is a lambda holding a raw this, so subscriptions made through it
        // must not outlive the controller.
        Convert _convert;
    };

    using Interfaces = di::Interfaces<>;
    using Inject = di::Inject<AppCommands, app::AppNavigation, AppBackendUserModel, app::IAnalyticsReporter,
                              FeedCardsBucket::Factory, IAppBackendService, CompanyPageRepository>;
    CompanySubscribeController(std::shared_ptr<AppCommands> appCommands, std::shared_ptr<app::AppNavigation> navigation,
                               std::shared_ptr<AppBackendUserModel> backendUser,
                               std::shared_ptr<app::IAnalyticsReporter> analytics,
                               std::shared_ptr<FeedCardsBucket::Factory> bucketFactory,
                               std::shared_ptr<IAppBackendService> backendService,
                               std::shared_ptr<CompanyPageRepository> companyRepo);
    // Disposes _ownDisposables as well, so the link between the two buckets ends even if Dispose
    // was not called.
    ~CompanySubscribeController() override;

    void Initialize() override;
    void Dispose() override;

    // The company's page after every successful subscribe.
    rx::Observable<std::shared_ptr<CompanyPageResponse>> OnSubscribed() const { return _onSubscribed; }

protected:
    app::AnalyticsParameter GetParameterForAnalytics(const Item& instance) const override;
    std::string InteractionNameForAnalytics() const override { return "CompanySubscribe"; }
    std::string SetInteractionNameForAnalytics() const override { return "Subscribe"; }
    std::string UnsetInteractionNameForAnalytics() const override { return "Unsubscribe"; }
    std::shared_ptr<FeedCardsBucket> GetFeedCardsBucket(FeedCardsBucket::Factory& factory) override;
    Item GetMostUpToDateInstance(const Item& instance) override;
    // Goes through the adapter because the base expects page records, while SubscribeToCompany
    // carries ICompanyInfo.
    rx::Observable<Item> ObserveSetCommand() const override { return _setCommand.AsObservable(); }
    void ExecuteSetCommand(const Item& instance) const override { _setCommand.Execute(instance); }
    rx::Observable<Item> ObserveUnsetCommand() const override { return _unsetCommand.AsObservable(); }
    void ExecuteUnsetCommand(const Item& instance) const override { _unsetCommand.Execute(instance); }
    rx::Observable<rx::Unit> SetBackendMethod(const Guid& uuid) override {
        return _backendService->SubscribeToCompany(uuid);
    }
    rx::Observable<rx::Unit> UnsetBackendMethod(const Guid& uuid) override {
        return _backendService->UnsubscribeFromCompany(uuid);
    }
    bool GetValueFromInstance(const Item& instance) const override { return instance->IsSubscribed(); }
    void SetValueOnInstance(const Item& instance, bool value) override;
    void OnLoginRequiredMessage(native::Alert& alert) override;
    bool IsTopPageRelatedToShowErrorMessage(const Item& instance, const app::AppNavigationPagePtr& topPage) override;
    void OnSetFailedErrorMessage(native::Alert& alert, std::exception_ptr exception, const Item& instance) override;
    void OnUnsetFailedErrorMessage(native::Alert& alert, std::exception_ptr exception, const Item& instance) override;
    // Runs for subscribing only; there is no counterpart for unsubscribing, so observers of
    // OnSubscribed hear nothing when a subscription ends.
    void OnSetSuccess(const Item& instance) override { _onSubscribed.OnNext(instance); }

private:
    std::shared_ptr<CompanyPageResponse> _ConvertInfoProviderToUpToDatePageResponse(
        const std::shared_ptr<ICompanyInfo>& info) const;

    // The fields are initialized in this order, so _companyRepo is set before the two command
    // adapters whose converters read it.
    const std::shared_ptr<IAppBackendService> _backendService;
    const std::shared_ptr<CompanyPageRepository> _companyRepo;
    const CompanyInfoToPageReactiveCommand _setCommand;
    const CompanyInfoToPageReactiveCommand _unsetCommand;
    // Null until Initialize has run, and the link to _bucket is made only if both exist.
    std::shared_ptr<FeedCardsBucket> _subscriptionsBucket;
    // Holds only the link between the two buckets, separate from the subscriptions of the base
    // class.
    CompositeDisposable _ownDisposables;
    // A subject replays nothing: an observer that subscribes late misses earlier announcements.
    rx::Subject<std::shared_ptr<CompanyPageResponse>> _onSubscribed;
};

// Needs no Initialize or Dispose of its own, since it has no second bucket and its commands
// already carry the record type the base works with.
class UserSubscribeController final : public AbstractBackendBooleanPropertyController<UserDetailPageResponse> {
public:
    using Interfaces = di::Interfaces<>;
    using Inject = di::Inject<AppCommands, app::AppNavigation, AppBackendUserModel, app::IAnalyticsReporter,
                              FeedCardsBucket::Factory, IAppBackendService, UserDetailPageRepository>;
    UserSubscribeController(std::shared_ptr<AppCommands> appCommands, std::shared_ptr<app::AppNavigation> navigation,
                            std::shared_ptr<AppBackendUserModel> backendUser,
                            std::shared_ptr<app::IAnalyticsReporter> analytics,
                            std::shared_ptr<FeedCardsBucket::Factory> bucketFactory,
                            std::shared_ptr<IAppBackendService> backendService,
                            std::shared_ptr<UserDetailPageRepository> pageRepo);

    // The subscribed user's profile after every successful subscribe.
    rx::Observable<std::shared_ptr<UserProfileResponse>> OnSubscribed() const { return _onSubscribed; }

protected:
    app::AnalyticsParameter GetParameterForAnalytics(const Item& instance) const override;
    std::string InteractionNameForAnalytics() const override { return "UserSubscribe"; }
    std::string SetInteractionNameForAnalytics() const override { return "Subscribe"; }
    std::string UnsetInteractionNameForAnalytics() const override { return "Unsubscribe"; }
    // Null means that no personal feed is tied to user subscriptions, so toggling one has no
    // bucket to reset. Returning a bucket here would be the place to add such a feed.
    std::shared_ptr<FeedCardsBucket> GetFeedCardsBucket(FeedCardsBucket::Factory&) override { return nullptr; }
    Item GetMostUpToDateInstance(const Item& instance) override;
    rx::Observable<Item> ObserveSetCommand() const override { return _appCommands->SubscribeToUser; }
    void ExecuteSetCommand(const Item& instance) const override { _appCommands->SubscribeToUser.Execute(instance); }
    rx::Observable<Item> ObserveUnsetCommand() const override { return _appCommands->UnsubscribeFromUser; }
    void ExecuteUnsetCommand(const Item& instance) const override {
        _appCommands->UnsubscribeFromUser.Execute(instance);
    }
    rx::Observable<rx::Unit> SetBackendMethod(const Guid& uuid) override { return _backendService->SubscribeToUser(uuid); }
    rx::Observable<rx::Unit> UnsetBackendMethod(const Guid& uuid) override {
        return _backendService->UnsubscribeFromUser(uuid);
    }
    // A plain field on the user page, where the company page has accessor methods. The page must
    // not be null.
    bool GetValueFromInstance(const Item& instance) const override { return instance->IsSubscribed; }
    void SetValueOnInstance(const Item& instance, bool value) override;
    void OnLoginRequiredMessage(native::Alert& alert) override;
    bool IsTopPageRelatedToShowErrorMessage(const Item& instance, const app::AppNavigationPagePtr& topPage) override;
    void OnSetFailedErrorMessage(native::Alert& alert, std::exception_ptr exception, const Item& instance) override;
    void OnUnsetFailedErrorMessage(native::Alert& alert, std::exception_ptr exception, const Item& instance) override;
    // Announces the profile inside the page and not the page itself, so observers get no counters
    // and no subscription flag from the page record.
    void OnSetSuccess(const Item& instance) override { _onSubscribed.OnNext(instance->User); }

private:
    const std::shared_ptr<IAppBackendService> _backendService;
    // Holds the pages of other users and, when loaded, the own page; SetValueOnInstance relies on
    // finding both by Uuid in this one repository.
    const std::shared_ptr<UserDetailPageRepository> _pageRepo;
    rx::Subject<std::shared_ptr<UserProfileResponse>> _onSubscribed;
};

}  // namespace korvan
