/*
 * Turns a subscribe or unsubscribe into changes of stored page records, and supplies the failure
 * and login texts around it. For companies, an incoming command value is first converted to a page
 * record, the stored one where there is one; SetValueOnInstance then changes that record and puts
 * it back into the repository. For users, the same step may touch two records, the other user's
 * page and the own page. The company controller also chains a second feed bucket to the first one,
 * which it can only do after the base class has been initialized.
 */
#include "backend/controllers/SubscribeControllers.h"

namespace korvan {
namespace {

// Shared by the four failure alerts below, so companies and users need terms for the same three
// kinds of failure.
constexpr const char* const kKindWords[3] = {"No-Internet", "HttpError", "Unknown-Error"};

}  // namespace

rx::Observable<std::shared_ptr<CompanyPageResponse>>
CompanySubscribeController::CompanyInfoToPageReactiveCommand::AsObservable() const {
    // The lambda takes a copy of _convert, so the returned observable does not depend on the
    // lifetime of this adapter. The converter itself still points to the controller that made it.
    return rx::Observable<std::shared_ptr<ICompanyInfo>>(_inner).Select(
        [convert = _convert](const std::shared_ptr<ICompanyInfo>& info) { return convert(info); });
}

// appCommands is copied into the base, not moved like the other arguments, because the two command
// adapters further down still read it. Moving it would leave them dereferencing a null pointer.
CompanySubscribeController::CompanySubscribeController(std::shared_ptr<AppCommands> appCommands,
                                                       std::shared_ptr<app::AppNavigation> navigation,
                                                       std::shared_ptr<AppBackendUserModel> backendUser,
                                                       std::shared_ptr<app::IAnalyticsReporter> analytics,
                                                       std::shared_ptr<FeedCardsBucket::Factory> bucketFactory,
                                                       std::shared_ptr<IAppBackendService> backendService,
                                                       std::shared_ptr<CompanyPageRepository> companyRepo)
    : AbstractBackendBooleanPropertyController(appCommands, std::move(navigation), std::move(backendUser),
                                               std::move(analytics), std::move(bucketFactory)),
      _backendService(std::move(backendService)),
      _companyRepo(std::move(companyRepo)),
      _setCommand(appCommands->SubscribeToCompany,
                  [this](const std::shared_ptr<ICompanyInfo>& info) {
                      // The lambda captures this and looks into _companyRepo only when a command
                      // runs, so each execution sees the page stored at that moment and not the
                      // one from construction.
                      return _ConvertInfoProviderToUpToDatePageResponse(info);
                  }),
      _unsetCommand(appCommands->UnsubscribeFromCompany,
                    [this](const std::shared_ptr<ICompanyInfo>& info) {
                        return _ConvertInfoProviderToUpToDatePageResponse(info);
                    }) {}

CompanySubscribeController::~CompanySubscribeController() { _ownDisposables.Dispose(); }

// The base comes first because _bucket is read right after it. The second bucket is not reset by
// the toggle itself: it follows each reset of the first, so subscribed creators reload and
// subscriptions are then told to reload too. Without either bucket no link is made.
void CompanySubscribeController::Initialize() {
    AbstractBackendBooleanPropertyController::Initialize();
    _subscriptionsBucket = PersonalFeedBucket(*_bucketFactory, FeedTypes::Subscriptions);
    if (_bucket && _subscriptionsBucket) {
        // Captures the bucket by shared pointer and not the controller, so the callback keeps
        // alive what it uses.
        AddTo(_bucket->Reset().Subscribe([subscriptions = _subscriptionsBucket](
                                             const std::shared_ptr<LoadFeedCardsPageResponse>&) {
            subscriptions->Reset().Execute(nullptr);
        }),
              _ownDisposables);
    }
}

void CompanySubscribeController::Dispose() {
    AbstractBackendBooleanPropertyController::Dispose();
    _ownDisposables.Dispose();
}

// A stored page wins over the info given, since it holds the flag and counters that a plain info
// lacks. A null info gives null. With nothing stored, the new record has only Uuid and Name filled
// in; it enters the repository later, when SetValueOnInstance adds it.
std::shared_ptr<CompanyPageResponse> CompanySubscribeController::_ConvertInfoProviderToUpToDatePageResponse(
    const std::shared_ptr<ICompanyInfo>& info) const {
    if (!info) return nullptr;
    std::shared_ptr<CompanyPageResponse> stored;
    if (_companyRepo->TryGet(info->Uuid(), stored)) return stored;
    auto page = std::make_shared<CompanyPageResponse>();
    page->SetUuid(info->Uuid());
    page->SetName(info->Name());
    return page;
}

app::AnalyticsParameter CompanySubscribeController::GetParameterForAnalytics(const Item& instance) const {
    return app::AnalyticsParameter::FromCompany(instance);
}

std::shared_ptr<FeedCardsBucket> CompanySubscribeController::GetFeedCardsBucket(FeedCardsBucket::Factory& factory) {
    return PersonalFeedBucket(factory, FeedTypes::SubscribedCreators);
}

CompanySubscribeController::Item CompanySubscribeController::GetMostUpToDateInstance(const Item& instance) {
    return _ConvertInfoProviderToUpToDatePageResponse(instance);
}

// The count moves only when the flag really changes, so a repeated call does no harm: with 7
// subscribers, setting true gives 8, and setting true again leaves 8. Unsetting at 0 clears the
// flag and keeps 0, so the count never goes negative here.
void CompanySubscribeController::SetValueOnInstance(const Item& instance, bool value) {
    if (instance->IsSubscribed() != value) {
        instance->SetIsSubscribed(value);
        if (value)
            instance->SetSubscribersCount(instance->SubscribersCount() + 1);
        else if (instance->SubscribersCount() > 0)
            instance->SetSubscribersCount(instance->SubscribersCount() - 1);
    }
    // Outside the condition on purpose of the storage: a record freshly made from a company info
    // is stored even when its flag already had the value.
    _companyRepo->Add(instance);
}

void CompanySubscribeController::OnLoginRequiredMessage(native::Alert& alert) {
    FillLoginPrompt(alert, "Company-Subscribe-Login-Required-Prompt-");
}

bool CompanySubscribeController::IsTopPageRelatedToShowErrorMessage(const Item& instance,
                                                                    const app::AppNavigationPagePtr& topPage) {
    // The first payload type that matches decides. A page of a different company therefore answers
    // false at once and is not tried as a space page.
    if (auto company = PayloadOf<std::shared_ptr<ICompanyInfo>>(topPage))
        return *company && (*company)->Uuid() == instance->Uuid();
    // A space page counts as related when the space belongs to the company. Both the response and
    // its company can be null, so each is tested before the Uuids are compared.
    if (auto origin = PayloadOf<app::FeedCardOrigin<SpaceCardResponse>>(topPage))
        return origin->Response && origin->Response->Company() &&
               origin->Response->Company()->Uuid() == instance->Uuid();
    return false;
}

void CompanySubscribeController::OnSetFailedErrorMessage(native::Alert& alert, std::exception_ptr exception,
                                                         const Item&) {
    FillFailureAlert(alert, exception, "Company-Subscribe-Failed-", kKindWords,
                     "Company-Subscribe-Failed-Error-Continue-Button");
}

void CompanySubscribeController::OnUnsetFailedErrorMessage(native::Alert& alert, std::exception_ptr exception,
                                                           const Item&) {
    FillFailureAlert(alert, exception, "Company-Unsubscribe-Failed-", kKindWords,
                     "Company-Unsubscribe-Failed-Error-Continue-Button");
}

UserSubscribeController::UserSubscribeController(std::shared_ptr<AppCommands> appCommands,
                                                 std::shared_ptr<app::AppNavigation> navigation,
                                                 std::shared_ptr<AppBackendUserModel> backendUser,
                                                 std::shared_ptr<app::IAnalyticsReporter> analytics,
                                                 std::shared_ptr<FeedCardsBucket::Factory> bucketFactory,
                                                 std::shared_ptr<IAppBackendService> backendService,
                                                 std::shared_ptr<UserDetailPageRepository> pageRepo)
    : AbstractBackendBooleanPropertyController(std::move(appCommands), std::move(navigation), std::move(backendUser),
                                               std::move(analytics), std::move(bucketFactory)),
      _backendService(std::move(backendService)),
      _pageRepo(std::move(pageRepo)) {}

app::AnalyticsParameter UserSubscribeController::GetParameterForAnalytics(const Item& instance) const {
    return app::AnalyticsParameter::FromUser(instance->User);
}

// The stored page is preferred, so an older copy passed in cannot replace newer counters. Unlike
// the company version, an unknown page is stored right away, and a later lookup by the same Uuid
// can find it.
UserSubscribeController::Item UserSubscribeController::GetMostUpToDateInstance(const Item& instance) {
    Item stored;
    if (_pageRepo->TryGet(instance->Uuid(), stored)) return stored;
    _pageRepo->Add(instance);
    return instance;
}

// Two counters belong to one subscription: SubscribersCount on the other user's page and
// UserSubscriptionsCount on the own page. Subscribing to a user with 4 subscribers while following
// 9 gives 5 and 10. Both stop at 0 when going down.
void UserSubscribeController::SetValueOnInstance(const Item& instance, bool value) {
    instance->IsSubscribed = value;
    if (value)
        ++instance->SubscribersCount;
    else if (instance->SubscribersCount > 0)
        --instance->SubscribersCount;
    _pageRepo->Add(instance);

    const Guid me = _backendUser->UserId.Value();
    Item own;
    // The other user's page is already stored at this point, so returning here skips only the own
    // count. That happens with an empty user id or when the own page is not in the repository; no
    // page is created just to count on it.
    if (me.IsEmpty() || !_pageRepo->TryGet(me, own)) return;
    if (value)
        ++own->UserSubscriptionsCount;
    else if (own->UserSubscriptionsCount > 0)
        --own->UserSubscriptionsCount;
    _pageRepo->Add(own);
}

void UserSubscribeController::OnLoginRequiredMessage(native::Alert& alert) {
    FillLoginPrompt(alert, "User-Subscribe-Login-Required-Prompt-");
}

bool UserSubscribeController::IsTopPageRelatedToShowErrorMessage(const Item& instance,
                                                                 const app::AppNavigationPagePtr& topPage) {
    // As with companies, the first matching payload type decides, and a null record inside it
    // counts as not related.
    if (auto page = PayloadOf<std::shared_ptr<UserDetailPageResponse>>(topPage))
        return *page && (*page)->Uuid() == instance->Uuid();
    // The app's user page carries the user's profile.
    if (auto profile = PayloadOf<std::shared_ptr<UserProfileResponse>>(topPage))
        return *profile && (*profile)->Uuid() == instance->Uuid();
    return false;
}

void UserSubscribeController::OnSetFailedErrorMessage(native::Alert& alert, std::exception_ptr exception,
                                                      const Item&) {
    FillFailureAlert(alert, exception, "User-Subscribe-Failed-", kKindWords,
                     "User-Subscribe-Failed-Error-Continue-Button");
}

void UserSubscribeController::OnUnsetFailedErrorMessage(native::Alert& alert, std::exception_ptr exception,
                                                        const Item&) {
    FillFailureAlert(alert, exception, "User-Subscribe-Remove-Failed-", kKindWords,
                     "User-Subscribe-Remove-Failed-Error-Continue-Button");
}

}  // namespace korvan
