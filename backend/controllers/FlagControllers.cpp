/*
 * Takes a flag from the app command through a reason sheet and a confirmation to the backend.
 * OnFlag opens the sheet for a logged-in user; OnReasonChosen asks for confirmation and Send
 * reports and sends the flag, with ShowFailure handling an error. A user who is not logged in gets
 * a login prompt instead, and a successful login executes the command again. The chosen sheet
 * index travels through these steps unchanged and becomes a reason only in Send.
 */
#include "backend/controllers/FlagControllers.h"

#include <optional>

#include "backend/seams/ShortLivedLocalizationParam.h"
#include "backend/service/BackendUtility.h"
#include "platform/native/Native.h"
#include "platform/rx/Creation.h"

namespace korvan {
namespace {

// Indexed by reason number, not by sheet position: number 0 is "Other", which the sheet lists
// last.
constexpr std::array<const char*, 6> kReasonNames = {"Other",          "ViolatesRights", "SexualContent",
                                                     "OffensiveContent", "ViolentContent", "Spam"};
// Maps a sheet position to a reason number and must keep the order of kReasonTerms. Position 0,
// the rights entry, gives 1 and so "ViolatesRights"; position 5, the last entry, gives 0 and so
// "Other".
constexpr std::array<int, 6> kReasonOfIndex = {1, 2, 3, 4, 5, 0};
// The reason terms' suffixes, in sheet order.
constexpr std::array<const char*, 6> kReasonTerms = {"{0}-Flag-Option-Violates-Rights",   "{0}-Flag-Option-Sexual-Content",
                                                     "{0}-Flag-Option-Offensive-Content", "{0}-Flag-Option-Violent-Content",
                                                     "{0}-Flag-Option-Spam",              "{0}-Flag-Option-Other"};

}  // namespace

// An index outside the sheet falls back to 0, the number of "Other".
int FlagReasonNumberOfSheetIndex(int index) {
    if (index < 0 || index >= static_cast<int>(kReasonOfIndex.size())) return 0;
    return kReasonOfIndex[static_cast<size_t>(index)];
}

// A number without a name is returned as its digits, so 9 gives "9" and the report still tells
// which value it was.
std::string FlagReasonName(int number) {
    if (number < 0 || number >= static_cast<int>(kReasonNames.size())) return std::to_string(number);
    return kReasonNames[static_cast<size_t>(number)];
}

template <class T, class TReason>
AbstractFlagController<T, TReason>::AbstractFlagController(std::shared_ptr<AppCommands> appCommands,
                                                           std::shared_ptr<IAppBackendService> backendService,
                                                           std::shared_ptr<AppBackendUserModel> backendUser,
                                                           std::shared_ptr<app::IAnalyticsReporter> analytics)
    : appCommands(std::move(appCommands)),
      backendService(std::move(backendService)),
      backendUser(std::move(backendUser)),
      analytics(std::move(analytics)) {}

template <class T, class TReason>
AbstractFlagController<T, TReason>::~AbstractFlagController() {
    Dispose();
}

template <class T, class TReason>
void AbstractFlagController<T, TReason>::Initialize() {
    AddTo(AppCommand().Subscribe([this](const Item& instance) { return OnFlag(instance); }), _disposables);
}

// Ending the guard first silences open sheets, alerts and login pages; disposing the subscriptions
// then drops the command and the requests still running.
template <class T, class TReason>
void AbstractFlagController<T, TReason>::Dispose() {
    _guard.End();
    _disposables.Dispose();
}

// The place of a text in this list is the index the sheet hands back, so the order has to match
// kReasonOfIndex.
template <class T, class TReason>
std::vector<std::string> AbstractFlagController<T, TReason>::GetFlagReasonOptions(const Item&) const {
    std::vector<std::string> options;
    for (const char* term : kReasonTerms) options.push_back(Term(term));
    return options;
}

template <class T, class TReason>
void AbstractFlagController<T, TReason>::Report(const std::string& step, const Item& instance) {
    analytics->ReportEvent("Flag" + AnalyticsTypeName(),
                           {app::AnalyticsParameter::FromEvent(step), GetAnalyticsParameter(instance)});
}

// The returned observable does not wait for the user: it yields its value once the sheet or the
// alert has been shown. A null item ends the same way, with nothing shown or reported.
template <class T, class TReason>
rx::Observable<rx::Unit> AbstractFlagController<T, TReason>::OnFlag(const Item& instance) {
    if (!instance) return rx::Return(rx::Unit{});
    auto options = GetFlagReasonOptions(instance);
    if (backendUser->IsLoggedIn.Value()) {
        Report("Options", instance);
        // The callback keeps its own copy of the texts, so the index is looked up later in the
        // same list the sheet displayed.
        native::OptionsDialog dialog(Term(OptionsTitle), _guard.Wrap([this, instance, options](int index) {
            OnReasonChosen(instance, options, index);
        }));
        dialog.SetiOSMessage(Term(OptionsMessage))
            .SetItems(options)
            .SetCancelButton(Term(OptionsCancelButton), _guard.Wrap([this, instance] { Report("OptionsCancel", instance); }));
        AnchorAtSelectedElement(dialog);
        dialog.Show();
    } else {
        Report("NotLoggedIn", instance);
        native::Alert alert;
        alert.Title = Term(LoginRequiredTitle);
        alert.Message = Term(LoginRequiredBody);
        alert.AddButton(native::AlertButtonRole::Negative, Term(LoginRequiredCancelButton));
        alert.AddButton(native::AlertButtonRole::Positive, Term(LoginRequiredContinueButton),
                        _guard.Wrap([this, instance] { StartLogin(instance); }));
        native::Native::Alerts().Show(std::move(alert));
    }
    return rx::Return(rx::Unit{});
}

// The command is executed again after a login, so the user continues with the reason sheet and
// need not pick the menu entry a second time.
template <class T, class TReason>
void AbstractFlagController<T, TReason>::StartLogin(const Item& instance) {
    Report("LoginStart", instance);
    app::LoginPageParams params;
    params.OnLoginResult = _guard.Wrap([this, instance](bool loggedIn) {
        Report(loggedIn ? "LoginSuccess" : "LoginFailed", instance);
        if (loggedIn) AppCommand().Execute(instance);
    });
    appCommands->OpenLogin.Execute(params);
}

// An index outside the options leaves the reason text empty, but the confirmation is still shown
// and the index is passed on to Send as it is.
template <class T, class TReason>
void AbstractFlagController<T, TReason>::OnReasonChosen(const Item& instance, const std::vector<std::string>& options,
                                                        int index) {
    const std::string reasonText =
        index >= 0 && index < static_cast<int>(options.size()) ? options[static_cast<size_t>(index)] : std::string();
    native::Alert alert;
    {
        // The confirmation may name the chosen reason; its texts are translated right here.
        app::ShortLivedLocalizationParam dashed("flag-reason", reasonText);
        // Both spellings carry the same text, so a translation may use either. They must be
        // created before the Term calls below and last until the inner block closes; Show comes
        // later, when the texts are already fixed.
        app::ShortLivedLocalizationParam plain("flagreason", reasonText);
        alert.Title = Term(ConfirmChoiceTitle);
        alert.Message = Term(ConfirmChoiceBody);
        alert.AddButton(native::AlertButtonRole::Negative, Term(ConfirmChoiceCancelButton),
                        _guard.Wrap([this, instance] { Report("ConfirmCancel", instance); }));
        alert.AddButton(native::AlertButtonRole::Positive, Term(ConfirmChoiceContinueButton),
                        _guard.Wrap([this, instance, index] { Send(instance, index); }));
    }
    native::Native::Alerts().Show(std::move(alert));
}

// Two events are reported before the request leaves: one with an empty step and one naming the
// reason, such as "FlagReason Spam" for number 5. Success shows nothing to the user; only an error
// has a visible result.
template <class T, class TReason>
void AbstractFlagController<T, TReason>::Send(const Item& instance, int index) {
    Report("", instance);
    const TReason reason = GetFlagReasonValue(index);
    Report("FlagReason " + FlagReasonName(static_cast<int>(reason)), instance);
    AddTo(BackendCall(instance, reason).Subscribe([](const rx::Unit&) {},
                                                  _guard.Wrap([this](std::exception_ptr error) { ShowFailure(error); })),
          _disposables);
}

// A cancellation returns before the status parameter is created, so there is nothing to release.
// Otherwise the parameter must exist while the terms are translated and is disposed once on either
// path, before Show or before the rethrow. An HTTP error picks "{0}-Flag-Failed-HttpError-Title"
// and the matching body.
template <class T, class TReason>
void AbstractFlagController<T, TReason>::ShowFailure(std::exception_ptr error) {
    if (IsCancellation(error)) return;
    auto statusParam = BackendUtility::CreateShortLivedLocalizationParamForHttpsStatusCode(error);
    native::Alert alert;
    try {
        const std::string word = FailureKindWord(error);
        alert.Title = Term("{0}-Flag-Failed-" + word + "-Title");
        alert.Message = Term("{0}-Flag-Failed-" + word + "-Body");
        alert.AddButton(native::AlertButtonRole::Positive, Term(FailedContinueButton));
    } catch (...) {
        statusParam->Dispose();
        throw;
    }
    statusParam->Dispose();
    native::Native::Alerts().Show(std::move(alert));
}

// The template bodies are in this .cpp, so a new pair of item and reason type has to be added here
// to link.
template class AbstractFlagController<SpaceCardResponse, SpaceFlagReasons>;
template class AbstractFlagController<UserStoryCardResponse, UserStoryFlagReasons>;
template class AbstractFlagController<UserProfileResponse, UserFlagReasons>;
template class AbstractFlagController<ICompanyInfo, CompanyFlagReasons>;

}  // namespace korvan
