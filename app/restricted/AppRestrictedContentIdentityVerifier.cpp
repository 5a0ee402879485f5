/*
 * Confirms account ownership through a second login and shows the alerts for failed changes of the
 * restricted-content flags. VerifyIdentity opens a prompt and returns a stream; the prompt leads
 * to the login page or to a cancellation, and the outcome leaves through OnSuccess or OnError,
 * which both empty subject_. A login attempt works in two steps: the validation callback records
 * what the login proved, and the result callback, which must run after it, turns that record into
 * an outcome. A wrong account settles nothing: the same stream stays open while a further prompt
 * offers a retry. The messenger shares no state with the verifier.
 */
#include "app/restricted/AppRestrictedContentIdentityVerifier.h"

#include <stdexcept>

#include "app/l10n/LocalizationUtils.h"
#include "app/restricted/RestrictedContentPrompts.h"
#include "backend/http/NoInternetConnectionException.h"
#include "backend/http/WebRequestErrorException.h"
#include "backend/service/BackendUtility.h"
#include "platform/native/Native.h"
#include "platform/rx/CancellationToken.h"
#include "platform/rx/Errors.h"

namespace korvan::app {

using restricted::ButtonOrder;
using restricted::PromptButton;
using restricted::ShowPrompt;

AppRestrictedContentIdentityVerifier::AppRestrictedContentIdentityVerifier(
    std::shared_ptr<AppCommands> appCommands, std::shared_ptr<AppBackendUserModel> backendUser,
    std::shared_ptr<AppRestrictedContentAnalytics> analytics)
    : appCommands_(std::move(appCommands)), backendUser_(std::move(backendUser)), analytics_(std::move(analytics)) {}

rx::Observable<rx::Unit> AppRestrictedContentIdentityVerifier::VerifyIdentity() {
    // A second caller joins the running check and causes no second prompt.
    if (subject_) return *subject_;
    // The expected account is fixed before the prompt, so each retry is compared with the same id.
    userId_ = backendUser_->UserId.Value();
    subject_.emplace();
    // The local copy keeps the return value valid even if a prompt action empties subject_ first.
    auto subject = *subject_;
    ShowPrompt("RestrictedContent-Hidden-Off-ConfirmIdentity-Title", "RestrictedContent-Hidden-Off-ConfirmIdentity-Body",
               PromptButton{"RestrictedContent-Hidden-Off-ConfirmIdentity-Continue-Button", [this] { OnPromptContinue(); }},
               PromptButton{"RestrictedContent-Hidden-Off-ConfirmIdentity-Cancel-Button", [this] { OnPromptCancel(); }},
               ButtonOrder::NegativeFirst);
    return subject;
}

void AppRestrictedContentIdentityVerifier::OnPromptContinue() {
    struct Attempt {
        bool identityVerified = false;
        bool alertActive = false;
        bool profileMissing = false;
    };
    // Both callbacks of one login page share this record. A retry enters this method again and
    // gets a fresh one, so no flag carries over from an earlier attempt.
    auto attempt = std::make_shared<Attempt>();
    LoginPageParams params;
    params.PageTitle = LocalizationUtils::LocalizeTermForUI("RestrictedContent-ConfirmIdentity-LoginPage-Header");
    params.ForceLoginType = ToLoginType(backendUser_->LoginMethod.Value(), LoginPageParams::LoginTypes::EmailSignin);
    params.NavMenuBehaviour = NavigationMenuBehaviour::HideAlways;
    params.OnValidateLoginResult = [this, attempt](BackendLoginMethods, const LoginSuccessResponse& response) {
        if (!response.UserProfile) {
            // Only recorded here; the result callback reports it as an error.
            attempt->profileMissing = true;
        } else if (response.UserProfile->Uuid() == userId_) {
            attempt->identityVerified = true;
        } else {
            // Tells the result callback to stay silent, because the prompt below now decides the
            // outcome. Without the flag, the end of this login would count as a cancellation and
            // empty subject_ while the user is still choosing between retry and cancel.
            attempt->alertActive = true;
            analytics_->Report_TurnHiddenOff_ConfirmAccount_WrongAccount();
            ShowPrompt("RestrictedContent-ConfirmIdentity-WrongAccount-Title",
                       "RestrictedContent-ConfirmIdentity-WrongAccount-Body",
                       PromptButton{"RestrictedContent-ConfirmIdentity-WrongAccount-Retry-Button", [this] { OnPromptContinue(); }},
                       PromptButton{"RestrictedContent-ConfirmIdentity-WrongAccount-Cancel-Button", [this] { OnPromptCancel(); }},
                       ButtonOrder::NegativeFirst);
        }
        return false;  // the confirming login is never stored
    };
    // The bool is ignored because the validation refuses even the matching login; the recorded
    // flags decide instead. If the user leaves the page without logging in, no flag is set and the
    // last branch reports a cancellation.
    params.OnLoginResult = [this, attempt](bool) {
        if (attempt->identityVerified)
            OnSuccess();
        else if (attempt->profileMissing)
            OnError(std::make_exception_ptr(std::logic_error("the confirming login carries no user profile")));
        else if (!attempt->alertActive)
            OnError(std::make_exception_ptr(OperationCanceledException()));
    };
    appCommands_->OpenLogin.Execute(params);
}

void AppRestrictedContentIdentityVerifier::OnPromptCancel() { OnError(std::make_exception_ptr(OperationCanceledException())); }

void AppRestrictedContentIdentityVerifier::OnSuccess() {
    // The member is emptied before the subscribers are told, so one that calls VerifyIdentity from
    // its handler starts a new check instead of receiving the finished one.
    auto subject = std::move(subject_);
    // A moved-from optional still holds a value, so without the reset the check would seem to be
    // running.
    subject_.reset();
    if (!subject) return;
    subject->OnNext(rx::Unit{});
    subject->OnCompleted();
}

// Empties the member first for the same reason as OnSuccess; without a check in progress it does
// nothing.
void AppRestrictedContentIdentityVerifier::OnError(std::exception_ptr error) {
    auto subject = std::move(subject_);
    subject_.reset();
    if (subject) subject->OnError(error);
}

void AppRestrictedContentErrorMessenger::ShowEnabledOnFailed(std::exception_ptr error, std::function<void()> onDismiss) {
    // The prefix is all that differs between the four public methods. Show appends the kind of
    // failure and the text's role, giving "RestrictedContent-Enabled-On-Failed-NoInternet-Title"
    // for a missing connection.
    Show("RestrictedContent-Enabled-On-Failed", std::move(error), std::move(onDismiss));
}
void AppRestrictedContentErrorMessenger::ShowEnabledOffFailed(std::exception_ptr error, std::function<void()> onDismiss) {
    Show("RestrictedContent-Enabled-Off-Failed", std::move(error), std::move(onDismiss));
}
void AppRestrictedContentErrorMessenger::ShowHiddenOnFailed(std::exception_ptr error, std::function<void()> onDismiss) {
    Show("RestrictedContent-Hidden-On-Failed", std::move(error), std::move(onDismiss));
}
void AppRestrictedContentErrorMessenger::ShowHiddenOffFailed(std::exception_ptr error, std::function<void()> onDismiss) {
    Show("RestrictedContent-Hidden-Off-Failed", std::move(error), std::move(onDismiss));
}

namespace {
// The exact type, not a subclass.
bool IsExactlyNoInternet(const std::exception_ptr& error) {
    // Rethrowing a null exception_ptr is undefined behaviour.
    if (!error) return false;
    try {
        std::rethrow_exception(error);
    } catch (const NoInternetConnectionException& e) {
        // The handler also catches subclasses; typeid compares the dynamic type, so for those the
        // answer is false and Show goes on to its next test.
        return typeid(e) == typeid(NoInternetConnectionException);
    } catch (...) {
        return false;
    }
}
}  // namespace

void AppRestrictedContentErrorMessenger::Show(const std::string& prefix, std::exception_ptr error,
                                              std::function<void()> onDismiss) {
    // A cancellation ends here without calling onDismiss, so callers can't count on that callback
    // after every failure.
    if (rx::IsError<OperationCanceledException>(error)) return;
    native::Alert alert;
    // Tested first, so an error that would also pass the web request test gets the NoInternet
    // texts.
    if (IsExactlyNoInternet(error)) {
        alert.Title = LocalizationUtils::LocalizeTermForAlert(prefix + "-NoInternet-Title");
        alert.Message = LocalizationUtils::LocalizeTermForAlert(prefix + "-NoInternet-Body");
    } else if (rx::IsError<WebRequestErrorException>(error)) {
        // Held while the two HttpError terms are translated, then disposed on both ways out, the
        // normal one and the exception.
        auto statusCode = BackendUtility::CreateShortLivedLocalizationParamForHttpsStatusCode(error);
        try {
            alert.Title = LocalizationUtils::LocalizeTermForAlert(prefix + "-HttpError-Title");
            alert.Message = LocalizationUtils::LocalizeTermForAlert(prefix + "-HttpError-Body");
        } catch (...) {
            statusCode->Dispose();
            throw;
        }
        statusCode->Dispose();
    } else {
        alert.Title = LocalizationUtils::LocalizeTermForAlert(prefix + "-UnknownError-Title");
        alert.Message = LocalizationUtils::LocalizeTermForAlert(prefix + "-UnknownError-Body");
    }
    alert.AddButton(native::AlertButtonRole::Positive, LocalizationUtils::LocalizeTermForAlert(prefix + "-Continue-Button"));
    // The default onDismiss is empty, and calling an empty std::function would throw.
    alert.Dismissed = [onDismiss = std::move(onDismiss)] {
        if (onDismiss) onDismiss();
    };
    native::Native::Alerts().Show(std::move(alert));
}

}  // namespace korvan::app
