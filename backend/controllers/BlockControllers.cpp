/*
 * Runs a block from the app command to the server's answer, in the same way for four item types.
 * OnBlock filters the item, then shows a confirmation or a login prompt; a successful login
 * executes the command again, so the path starts over at OnBlock. Block sends the request, and its
 * answer goes to OnBlocked or OnFailed, which both pass through RequestEnded to keep _pending and
 * the loading page in step. The derived controllers at the end supply the checks and the text
 * parameters.
 */
#include "backend/controllers/BlockControllers.h"

#include "backend/service/BackendUtility.h"
#include "platform/native/Native.h"
#include "platform/rx/Operators.h"

namespace korvan {

// Subscribing waits for Initialize: AppCommand is pure virtual here, and the derived class does
// not exist yet while this constructor runs.
template <class T>
AbstractBlockController<T>::AbstractBlockController(std::shared_ptr<AppCommands> appCommands,
                                                    std::shared_ptr<IAppBackendService> backendService,
                                                    std::shared_ptr<AppBackendUserModel> backendUser,
                                                    std::shared_ptr<app::IAnalyticsReporter> analytics,
                                                    std::shared_ptr<app::AppNavigation> navigation)
    : appCommands(std::move(appCommands)),
      backendService(std::move(backendService)),
      backendUser(std::move(backendUser)),
      analytics(std::move(analytics)),
      _navigation(std::move(navigation)) {}

template <class T>
AbstractBlockController<T>::~AbstractBlockController() {
    Dispose();
}

template <class T>
void AbstractBlockController<T>::Initialize() {
    AddTo(AppCommand().Subscribe([this](const Item& instance) { OnBlock(instance); }), _disposables);
}

// The guard ends first, so a wrapped callback set off by the steps below does nothing. _pending is
// zeroed by hand because dropped requests no longer reach RequestEnded. The guard cannot be
// revived, so a disposed controller is not reusable.
template <class T>
void AbstractBlockController<T>::Dispose() {
    _guard.End();
    _disposables.Dispose();
    _pending = 0;
    _navigation->RemoveFromStack(_loadingPage);
    _instanceForLocalizedParams = nullptr;
    for (; _registrations > 0; --_registrations) l10n::LocalizationParamsProviders::Remove(this);
}

template <class T>
std::optional<std::string> AbstractBlockController<T>::GetParameterValue(std::string_view param) const {
    if (!_instanceForLocalizedParams) return std::nullopt;
    return GetLocalizationParameterValue(_instanceForLocalizedParams, param);
}

template <class T>
void AbstractBlockController<T>::Report(const std::string& step, const Item& instance) {
    analytics->ReportEvent("Block" + AnalyticsTypeName(),
                           {app::AnalyticsParameter::FromEvent(step), GetAnalyticsParameter(instance)});
}

// The item is set and the provider registered before fill runs, because Term translates there and
// may ask GetParameterValue for the item's name. Leave undoes both after Show, and also when fill
// throws.
template <class T>
void AbstractBlockController<T>::ShowWithItemParameters(const Item& instance, native::Alert alert,
                                                        const std::function<void(native::Alert&)>& fill) {
    _instanceForLocalizedParams = instance;
    l10n::LocalizationParamsProviders::AddFirst(this);
    ++_registrations;
    struct Leave {
        AbstractBlockController* self;
        ~Leave() {
            self->_instanceForLocalizedParams = nullptr;
            // Dispose may have run in between and taken the registration out already; the count
            // keeps it from being removed twice.
            if (self->_registrations > 0) {
                l10n::LocalizationParamsProviders::Remove(self);
                --self->_registrations;
            }
        }
    } leave{this};
    fill(alert);
    native::Native::Alerts().Show(std::move(alert));
}

// Validate comes before the login check, so a refused item gets no login prompt either. Nothing is
// sent from here: the request starts in the Continue button's callback.
template <class T>
void AbstractBlockController<T>::OnBlock(const Item& instance) {
    if (!instance || !Validate(instance)) return;
    if (backendUser->IsLoggedIn.Value()) {
        Report("Prompt", instance);
        ShowWithItemParameters(instance, native::Alert(), [this, instance](native::Alert& alert) {
            alert.Title = Term("{0}-Block-Confirm-Title");
            alert.Message = Term("{0}-Block-Confirm-Body");
            alert.AddButton(native::AlertButtonRole::Negative, Term("{0}-Block-Confirm-Cancel-Button"),
                            _guard.Wrap([this, instance] { Report("PromptCancel", instance); }));
            alert.AddButton(native::AlertButtonRole::Positive, Term("{0}-Block-Confirm-Continue-Button"),
                            _guard.Wrap([this, instance] { Block(instance); }));
        });
        return;
    }
    Report("NotLoggedIn", instance);
    ShowWithItemParameters(instance, native::Alert(), [this, instance](native::Alert& alert) {
        alert.Title = Term("{0}-Block-Login-Required-Prompt-Title");
        alert.Message = Term("{0}-Block-Login-Required-Prompt-Body");
        alert.AddButton(native::AlertButtonRole::Negative, Term("{0}-Block-Login-Required-Prompt-Cancel-Button"));
        alert.AddButton(native::AlertButtonRole::Positive, Term("{0}-Block-Login-Required-Prompt-Continue-Button"),
                        _guard.Wrap([this, instance] { StartLogin(instance); }));
    });
}

// Executing the command instead of calling Block sends the item through OnBlock again, so Validate
// runs once more for the account that has just logged in and the user still has to confirm.
template <class T>
void AbstractBlockController<T>::StartLogin(const Item& instance) {
    Report("LoginStart", instance);
    app::LoginPageParams params;
    params.OnLoginResult = _guard.Wrap([this, instance](bool loggedIn) {
        Report(loggedIn ? "LoginSuccess" : "LoginFailed", instance);
        if (loggedIn) AppCommand().Execute(instance);
    });
    appCommands->OpenLogin.Execute(params);
}

// The page goes up and _pending is raised before subscribing, since an answer may arrive during
// Subscribe and RequestEnded must find both in place.
template <class T>
void AbstractBlockController<T>::Block(const Item& instance) {
    Report("PromptContinue", instance);
    Report("", instance);
    _navigation->AddToStackOrMoveToTop(_loadingPage);
    ++_pending;
    // Take(1) also completes after a value, so completion alone does not mean an empty answer. The
    // three callbacks share this flag so that one request lowers _pending only once.
    auto answered = std::make_shared<bool>(false);
    AddTo(BackendCall(instance).Take(1).Subscribe(
              _guard.Wrap([this, answered](const rx::Unit&) {
                  *answered = true;
                  OnBlocked();
              }),
              _guard.Wrap([this, instance, answered](std::exception_ptr error) {
                  *answered = true;
                  OnFailed(instance, error);
              }),
              _guard.Wrap([this, answered] {
                  // An answer without a value ends the wait all the same.
                  if (!*answered) RequestEnded();
              })),
          _disposables);
}

// With two requests waiting, the first answer takes _pending from 2 to 1 and the page moves back
// to the top; the second takes it to 0 and the page goes. The test above zero keeps the count from
// turning negative.
template <class T>
void AbstractBlockController<T>::RequestEnded() {
    if (_pending > 0) --_pending;
    if (_pending == 0)
        _navigation->RemoveFromStack(_loadingPage);
    else
        _navigation->AddToStackOrMoveToTop(_loadingPage);  // others still wait behind it
}

// RequestEnded comes last because the lines before it change the navigation: if other requests
// still wait, the loading page has to be put on top of the new state.
template <class T>
void AbstractBlockController<T>::OnBlocked() {
    appCommands->RefreshFeeds->Execute();
    _navigation->ClearStack();
    _navigation->CurrentSection.SetValue(app::AppSections::Home);
    RequestEnded();
}

// The wait ends before the alert is built, so this request no longer holds the loading page. The
// status parameter must last through the Term calls in the callback; DisposeParam releases it on
// return and on a throw alike. A space blocked without a connection gets
// "Space-Block-Failed-NoInternet-Title".
template <class T>
void AbstractBlockController<T>::OnFailed(const Item& instance, std::exception_ptr error) {
    Report("Failed", instance);
    RequestEnded();
    auto statusParam = BackendUtility::CreateShortLivedLocalizationParamForHttpsStatusCode(error);
    struct DisposeParam {
        DisposablePtr param;
        ~DisposeParam() { param->Dispose(); }
    } disposeParam{statusParam};
    ShowWithItemParameters(instance, native::Alert(), [this, error](native::Alert& alert) {
        const std::string word = FailureKindWord(error);
        alert.Title = Term("{0}-Block-Failed-" + word + "-Title");
        alert.Message = Term("{0}-Block-Failed-" + word + "-Body");
        alert.AddButton(native::AlertButtonRole::Positive, Term("{0}-Block-Failed-Continue-Button"));
    });
}

// The member bodies live in this .cpp, so a controller for a further item type needs its own line
// here, or linking fails.
template class AbstractBlockController<SpaceCardResponse>;
template class AbstractBlockController<UserStoryCardResponse>;
template class AbstractBlockController<UserProfileResponse>;
template class AbstractBlockController<ICompanyInfo>;

// A space without a company may be blocked, and so may one when the user has no known company. The
// IsEmpty test keeps two empty ids from counting as the same company.
bool SpaceBlockController::Validate(const Item& instance) const {
    if (!instance) return false;
    const Guid own = OwnCompanyOf(*backendUser);
    return !(instance->Company() && !own.IsEmpty() && instance->Company()->Uuid() == own);
}

std::optional<std::string> SpaceBlockController::GetLocalizationParameterValue(const Item& instance,
                                                                               std::string_view param) const {
    if (param == "spacetitle" || param == "space-title") return instance->Title;
    return std::nullopt;
}

bool UserStoryBlockController::Validate(const Item& instance) const {
    if (!instance) return false;
    return !(instance->User && instance->User->Uuid() == backendUser->UserId.Value());
}

bool UserBlockController::Validate(const Item& instance) const {
    return instance && instance->Uuid() != backendUser->UserId.Value();
}

std::optional<std::string> UserBlockController::GetLocalizationParameterValue(const Item& instance,
                                                                              std::string_view param) const {
    if (param == "username" || param == "user-name") return instance->Name;
    return std::nullopt;
}

bool CompanyBlockController::Validate(const Item& instance) const {
    if (!instance) return false;
    const Guid own = OwnCompanyOf(*backendUser);
    return own.IsEmpty() || instance->Uuid() != own;
}

std::optional<std::string> CompanyBlockController::GetLocalizationParameterValue(const Item& instance,
                                                                                 std::string_view param) const {
    if (param == "companyname" || param == "company-name") return instance->Name();
    return std::nullopt;
}

}  // namespace korvan
