/*
 * Decides whether restricted content is gated for the current user and carries out changes to the
 * two account flags behind that decision, Enabled and Hidden. Each setter runs its checks,
 * prompts, login or identity confirmation, then sends the new flags through SendUpdate, which
 * publishes the returned profile before telling the caller. Initialize must run for the stored
 * allowed flag to be loaded and for profile changes to update it and refresh the feeds. Running
 * updates sit in one slot per flag, so that a newer or opposing change can replace them. Dispose
 * ends the subscriptions, and the disposed_ checks silence prompt and login callbacks that come
 * later.
 */
#include "app/restricted/AppRestrictedContentController.h"

#include <stdexcept>

#include "app/restricted/RestrictedContentPrompts.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/rx/CancellationToken.h"
#include "platform/rx/Combining.h"
#include "platform/rx/FrameOperators.h"
#include "platform/rx/Operators.h"
#include "platform/rx/TimeOperators.h"

namespace korvan::app {

using restricted::ButtonOrder;
using restricted::PromptButton;
using restricted::ShowPrompt;

namespace {

// Wraps a user's refusal as OperationCanceledException, so that receivers of failed can tell it
// from a real error by its type.
std::exception_ptr Cancelled(const char* message) { return std::make_exception_ptr(OperationCanceledException(message)); }

// An unset flag counts as off, so an account that has never chosen is treated as neither enabled
// nor hidden.
bool IsOn(const std::optional<bool>& flag) { return flag.value_or(false); }

// Callers may leave out either callback; invoking an empty std::function would throw
// std::bad_function_call.
void Call(const AppRestrictedContentController::Success& success) {
    if (success) success();
}
void Call(const AppRestrictedContentController::Failed& failed, std::exception_ptr error) {
    if (failed) failed(std::move(error));
}

}  // namespace

AppRestrictedContentController::AppRestrictedContentController(
    std::shared_ptr<AppCommands> appCommands, std::shared_ptr<AppNavigation> appNavigation,
    std::shared_ptr<AppBackendUserModel> backendUser, std::shared_ptr<IAppBackendService> backendService,
    std::shared_ptr<AppRestrictedContentIdentityVerifier> identityVerifier,
    std::shared_ptr<AppRestrictedContentAnalytics> analytics)
    : appCommands_(std::move(appCommands)),
      appNavigation_(std::move(appNavigation)),
      backendUser_(std::move(backendUser)),
      backendService_(std::move(backendService)),
      identityVerifier_(std::move(identityVerifier)),
      analytics_(std::move(analytics)) {}

// Covers owners that never call Dispose themselves; after an earlier call it does nothing.
AppRestrictedContentController::~AppRestrictedContentController() { Dispose(); }

bool AppRestrictedContentController::IsUserLoggedIn() const { return backendUser_->IsLoggedIn.Value(); }

// Returns null both when there is no profile and when the profile has no settings. The pointer is
// borrowed from the current profile, so fetch it again after anything that may replace the profile
// instead of storing it.
const UserProfileSettingsResponse* AppRestrictedContentController::Settings() const {
    const auto& profile = backendUser_->UserProfile.Value();
    return profile ? profile->Settings.get() : nullptr;
}

// On a missing profile this has already called failed, so the caller must just return and not
// report the failure again. It does not look at the profile's settings, which is why the setters
// still guard against a null Settings() afterwards.
bool AppRestrictedContentController::CheckIfUserHasProfile(const Failed& failed) const {
    if (backendUser_->UserProfile.Value()) return true;
    Call(failed, std::make_exception_ptr(std::logic_error("user profile cannot be null")));
    return false;
}

// Content opens without the gate only for a logged-in user whose settings have Enabled on and
// Hidden off. Hidden wins: with both flags on, the gate is still shown. Missing settings also lead
// to the gate.
bool AppRestrictedContentController::ShouldShowRestrictedContentGate() const {
    const auto* settings = Settings();
    return !IsUserLoggedIn() || !settings || IsOn(settings->RestrictedContentHidden) ||
           !IsOn(settings->RestrictedContentEnabled);
}

// Not the opposite of HasUserRestrictedContentEnabled: both return false for a logged-out user,
// for missing settings and for unset flags.
bool AppRestrictedContentController::HasUserRestrictedContentHidden() const {
    const auto* settings = Settings();
    return IsUserLoggedIn() && settings && IsOn(settings->RestrictedContentHidden);
}

bool AppRestrictedContentController::HasUserRestrictedContentEnabled() const {
    const auto* settings = Settings();
    return IsUserLoggedIn() && settings && IsOn(settings->RestrictedContentEnabled);
}

void AppRestrictedContentController::Initialize() {
    // With nothing stored the default 1 means allowed. This has to be loaded before the
    // subscription below, whose handler compares new profiles with it.
    allowRestrictedContent_ = engine::PlayerPrefs::GetInt(ALLOWED_STATE_PREF_KEY, 1) > 0;
    // Skip(1) passes over the first value, so the stored flag stands until a later profile comes
    // in.
    disposables_->Add(backendUser_->UserProfile.Skip(1).Subscribe([this](const std::shared_ptr<UserProfileResponse>& profile) {
        // Only the Hidden flag counts here, not Enabled. A null profile or one without settings
        // gives true, so losing the profile returns the flag to allowed.
        const bool allowed = profile && profile->Settings ? !IsOn(profile->Settings->RestrictedContentHidden) : true;
        // Profiles are republished after each settings update, even when nothing relevant changed;
        // this stops such repeats from refreshing the feeds. With the flag at true, a profile with
        // Hidden on gives false, stores 0 and refreshes once; the next such profile ends here.
        if (allowed == allowRestrictedContent_) return;
        allowRestrictedContent_ = allowed;
        engine::PlayerPrefs::SetInt(ALLOWED_STATE_PREF_KEY, allowed ? 1 : 0);
        engine::PlayerPrefs::Save();
        RefreshFeedsWhenIdle();
    }));
    // An update begun under the former user id should not put its answer into the profile of the
    // next one, so both slots are emptied when the id changes.
    disposables_->Add(backendUser_->UserId.Skip(1).Subscribe([this](const Guid&) {
        updateEnabledSetting_.Set(nullptr);
        updateHiddenSetting_.Set(nullptr);
    }));
}

void AppRestrictedContentController::Dispose() {
    if (disposed_) return;
    // Set before anything is torn down, so that callbacks triggered along the way already see the
    // controller as disposed.
    disposed_ = true;
    disposables_->Dispose();
    updateEnabledSetting_.Dispose();
    updateHiddenSetting_.Dispose();
}

// Waits until no refresh is running, then one more frame, before starting a new one, so a refresh
// begun with the old setting can finish first. Take(1) is essential: the refresh started here ends
// with another "not executing" signal, which would otherwise start the next refresh, and so on
// without end.
void AppRestrictedContentController::RefreshFeedsWhenIdle() {
    auto refresh = appCommands_->RefreshFeeds;
    disposables_->Add(refresh->IsExecuting()
                          .Where([](const bool& executing) { return !executing; })
                          .Take(1)
                          .DelayFrame(1)
                          .Subscribe([refresh](const bool&) { refresh->Execute(); }));
}

// Opens the login page and calls back once the result is known and, after a successful login, the
// profile has arrived or the wait has run out. A callback value of true therefore promises a login
// but not a profile; callers must still check for one.
void AppRestrictedContentController::StartLogin(std::function<void(bool loggedIn)> callback) {
    LoginPageParams params;
    params.AnalyticsPageName = std::nullopt;
    const auto top = appNavigation_->TopPage();
    // The login page takes over the menu behaviour of the page it covers, or shows the menu when
    // the stack has no top page.
    params.NavMenuBehaviour = top ? top->NavMenuBehaviour() : NavigationMenuBehaviour::Show;
    params.OnLoginResult = [this, callback = std::move(callback)](bool loggedIn) {
        if (disposed_) return;
        // A failed login needs no profile, and a profile already present needs no wait, so both
        // answer at once without the loading page.
        if (!loggedIn || backendUser_->UserProfile.Value()) {
            if (callback) callback(loggedIn);
            return;
        }
        auto loading = std::make_shared<AppNavigationPage>(AppPages::Loading, NavigationMenuBehaviour::Show);
        appNavigation_->AddToStackOrMoveToTop(loading);
        // The loading page is taken away through a disposable registered in disposables_, so
        // disposing the controller during the wait removes it as well.
        auto removeLoading = Disposable::Create([navigation = appNavigation_, loading] { navigation->RemoveFromStack(loading); });
        disposables_->Add(removeLoading);
        // The handler needs its own subscription, which exists only once Subscribe has returned.
        // The shared holder bridges that gap, and stays null if the handler runs during Subscribe
        // itself, hence the null check there.
        auto wait = std::make_shared<DisposablePtr>();
        auto profileArrived = backendUser_->UserProfile.Where([](const std::shared_ptr<UserProfileResponse>& p) { return p != nullptr; })
                                  .Take(1)
                                  .AsUnitObservable();
        *wait = profileArrived.Merge(rx::Timer(kProfileWaitSeconds).AsUnitObservable())
                    .Take(1)
                    .Subscribe([this, callback, removeLoading, wait](const rx::Unit&) {
                        disposables_->Remove(removeLoading);
                        removeLoading->Dispose();
                        if (*wait) disposables_->Remove(*wait);
                        if (callback) callback(true);
                    });
        if (!disposed_ && *wait) disposables_->Add(*wait);
    };
    appCommands_->OpenLogin.Execute(params);
}

// Shared last stage of the four setters. The callbacks onAnswer and onError carry the analytics of
// the particular flow, while success and failed belong to the outside caller. The returned
// subscription must be kept by the caller; once it is disposed, neither outcome is delivered.
DisposablePtr AppRestrictedContentController::SendUpdate(UserProfileSettingsResponse settings,
                                                         std::function<void()> onAnswer,
                                                         std::function<void(std::exception_ptr)> onError,
                                                         Success success, Failed failed) {
    return backendService_->UpdateUserProfileSettings(settings).Subscribe(
        [this, onAnswer = std::move(onAnswer), success](const std::shared_ptr<UserProfileResponse>& profile) {
            onAnswer();
            // Published before success is called, so that the caller's callback already reads the
            // new flags. Forcing the notification reaches subscribers even if the value compares
            // equal to the old one.
            backendUser_->UserProfile.SetValueAndForceNotify(profile);
            Call(success);
        },
        [onError = std::move(onError), failed](std::exception_ptr error) {
            onError(error);
            Call(failed, error);
        });
}

// Logged in, it checks the profile, then asks for the age confirmation, then sends the update.
// Logged out, it asks for a login and afterwards calls itself, so the same checks and the age
// prompt follow with the new account. An account with Enabled already on succeeds without any
// prompt.
void AppRestrictedContentController::SetRestrictedContentEnabledOn(Success success, Failed failed) {
    auto loginCancelled = [this, failed] {
        analytics_->Report_TurnEnabledOn_LoginRequiredPrompt_Cancel();
        Call(failed, Cancelled("login cancelled"));
    };
    if (IsUserLoggedIn()) {
        if (!CheckIfUserHasProfile(failed)) {
            analytics_->Report_TurnEnabledOn_MissingProfile();
            return;
        }
        // A profile without settings reads as off and goes on to the prompt.
        if (IsOn(Settings() ? Settings()->RestrictedContentEnabled : std::nullopt)) {
            analytics_->Report_TurnEnabledOn_AlreadyOn();
            Call(success);
            return;
        }
        analytics_->Report_TurnEnabledOn_VerifyAgePrompt();
        ShowPrompt("RestrictedContent-VerifyAge-Title", "RestrictedContent-VerifyAge-Body",
                   PromptButton{"RestrictedContent-VerifyAge-Continue-Button",
                                [this, success, failed] {
                                    if (disposed_) return;
                                    analytics_->Report_TurnEnabledOn_VerifyAgePrompt_Continue();
                                    analytics_->Report_TurnEnabledOn_UpdateProfile_Start();
                                    // A pending change to Hidden would compete with this one, and
                                    // its late answer could overwrite the profile published here.
                                    updateHiddenSetting_.Set(nullptr);
                                    UserProfileSettingsResponse settings;
                                    settings.RestrictedContentEnabled = true;
                                    // Both flags are sent because Hidden alone would keep the gate
                                    // up, even with Enabled on.
                                    settings.RestrictedContentHidden = false;
                                    updateEnabledSetting_.Set(SendUpdate(
                                        std::move(settings), [this] { analytics_->Report_TurnEnabledOn_UpdateProfile_Success(); },
                                        [this](std::exception_ptr e) { analytics_->Report_TurnEnabledOn_UpdateProfile_Failed(e); },
                                        success, failed));
                                }},
                   PromptButton{"RestrictedContent-VerifyAge-Cancel-Button",
                                [this, failed] {
                                    if (disposed_) return;
                                    analytics_->Report_TurnEnabledOn_VerifyAgePrompt_Cancel();
                                    // Declining the age prompt reaches the caller as a failure
                                    // holding a cancellation, the same form as a cancelled login.
                                    Call(failed, Cancelled("age verification cancelled"));
                                }},
                   ButtonOrder::PositiveFirst);
        return;
    }
    analytics_->Report_TurnEnabledOn_LoginRequiredPrompt();
    ShowPrompt("RestrictedContent-Enabled-On-LoginRequired-Title", "RestrictedContent-Enabled-On-LoginRequired-Body",
               PromptButton{"RestrictedContent-Enabled-On-LoginRequired-Continue-Button",
                            [this, success, failed, loginCancelled] {
                                if (disposed_) return;
                                analytics_->Report_TurnEnabledOn_LoginRequiredPrompt_Continue();
                                StartLogin([this, success, failed, loginCancelled](bool loggedIn) {
                                    if (!loggedIn) {
                                        analytics_->Report_TurnEnabledOn_LoginCancelled();
                                        // Leaving the login page thus reports two steps,
                                        // LoginCancelled and then the prompt's Cancel, before
                                        // failed is called.
                                        loginCancelled();
                                        return;
                                    }
                                    analytics_->Report_TurnEnabledOn_LoginSuccess();
                                    const auto* settings = Settings();
                                    // The new account may have Hidden on, which this flow must not
                                    // switch off unasked. The user is told and sent home, and the
                                    // request ends as cancelled. Missing settings pass through,
                                    // and the repeated call below deals with a profile that did
                                    // not arrive.
                                    if (settings && IsOn(settings->RestrictedContentHidden)) {
                                        EnableCancelledAccountHasHiddenOn();
                                        loginCancelled();
                                        return;
                                    }
                                    // Now logged in, the call takes the first branch and does not
                                    // ask for a login again.
                                    SetRestrictedContentEnabledOn(success, failed);
                                });
                            }},
               PromptButton{"RestrictedContent-Enabled-On-LoginRequired-Cancel-Button",
                            [this, loginCancelled] {
                                if (!disposed_) loginCancelled();
                            }},
               ButtonOrder::NegativeFirst);
}

// Needs no prompt, since it only restricts further. A logged-out user has nothing to switch off,
// so that case succeeds at once without an analytics event.
void AppRestrictedContentController::SetRestrictedContentEnabledOff(Success success, Failed failed) {
    if (!IsUserLoggedIn()) {
        Call(success);
        return;
    }
    if (!CheckIfUserHasProfile(failed)) {
        analytics_->Report_TurnEnabledOff_MissingProfile();
        return;
    }
    if (!IsOn(Settings() ? Settings()->RestrictedContentEnabled : std::nullopt)) {
        analytics_->Report_TurnEnabledOff_AlreadyOff();
        Call(success);
        return;
    }
    analytics_->Report_TurnEnabledOff_UpdateProfile_Start();
    UserProfileSettingsResponse settings;
    // Hidden is not assigned, as this change concerns Enabled alone.
    settings.RestrictedContentEnabled = false;
    updateEnabledSetting_.Set(SendUpdate(
        std::move(settings), [this] { analytics_->Report_TurnEnabledOff_UpdateProfile_Success(); },
        [this](std::exception_ptr e) { analytics_->Report_TurnEnabledOff_UpdateProfile_Failed(e); }, success, failed));
}

// Takes the login route like SetRestrictedContentEnabledOn, but without an age prompt and without
// a check for a conflicting flag in the new account.
void AppRestrictedContentController::SetRestrictedContentHiddenOn(Success success, Failed failed) {
    if (!IsUserLoggedIn()) {
        auto loginCancelled = [this, failed] {
            analytics_->Report_TurnHiddenOn_LoginRequiredPrompt_Cancel();
            Call(failed, Cancelled("login cancelled"));
        };
        analytics_->Report_TurnHiddenOn_LoginRequiredPrompt();
        ShowPrompt("RestrictedContent-Hidden-On-LoginRequired-Title", "RestrictedContent-Hidden-On-LoginRequired-Body",
                   PromptButton{"RestrictedContent-Hidden-On-LoginRequired-Continue-Button",
                                [this, success, failed, loginCancelled] {
                                    if (disposed_) return;
                                    analytics_->Report_TurnHiddenOn_LoginRequiredPrompt_Continue();
                                    StartLogin([this, success, failed, loginCancelled](bool loggedIn) {
                                        if (!loggedIn) {
                                            analytics_->Report_TurnHiddenOn_LoginCancelled();
                                            loginCancelled();
                                            return;
                                        }
                                        analytics_->Report_TurnHiddenOn_LoginSuccess();
                                        // Starts over with the logged-in account; if it already
                                        // has Hidden on, this ends in success without an update.
                                        SetRestrictedContentHiddenOn(success, failed);
                                    });
                                }},
                   PromptButton{"RestrictedContent-Hidden-On-LoginRequired-Cancel-Button",
                                [this, loginCancelled] {
                                    if (!disposed_) loginCancelled();
                                }},
                   ButtonOrder::NegativeFirst);
        return;
    }
    if (!CheckIfUserHasProfile(failed)) return;
    if (IsOn(Settings() ? Settings()->RestrictedContentHidden : std::nullopt)) {
        analytics_->Report_TurnHiddenOn_AlreadyOn();
        Call(success);
        return;
    }
    analytics_->Report_TurnHiddenOn_UpdateProfile_Start();
    // Mirror of the enabling flow: a pending Enabled update is dropped so that its answer cannot
    // undo this one, and Enabled is switched off together with turning Hidden on.
    updateEnabledSetting_.Set(nullptr);
    UserProfileSettingsResponse settings;
    settings.RestrictedContentHidden = true;
    settings.RestrictedContentEnabled = false;
    updateHiddenSetting_.Set(SendUpdate(
        std::move(settings), [this] { analytics_->Report_TurnHiddenOn_UpdateProfile_Success(); },
        [this](std::exception_ptr e) { analytics_->Report_TurnHiddenOn_UpdateProfile_Failed(e); }, success, failed));
}

// Lifting the hidden state requires the user to confirm their identity first; the update is sent
// only from the success handler of that check.
void AppRestrictedContentController::SetRestrictedContentHiddenOff(Success success, Failed failed) {
    if (!IsUserLoggedIn()) {
        Call(success);
        return;
    }
    if (!CheckIfUserHasProfile(failed)) return;
    if (!IsOn(Settings() ? Settings()->RestrictedContentHidden : std::nullopt)) {
        analytics_->Report_TurnHiddenOff_AlreadyOff();
        Call(success);
        return;
    }
    analytics_->Report_TurnHiddenOff_ConfirmAccount_Start();
    disposables_->Add(identityVerifier_->VerifyIdentity().Subscribe(
        [this, success, failed](const rx::Unit&) {
            analytics_->Report_TurnHiddenOff_ConfirmAccount_Success();
            analytics_->Report_TurnHiddenOff_UpdateProfile_Start();
            UserProfileSettingsResponse settings;
            // Enabled is not switched on here, so with that flag off the gate still appears after
            // this succeeds.
            settings.RestrictedContentHidden = false;
            updateHiddenSetting_.Set(SendUpdate(
                std::move(settings), [this] { analytics_->Report_TurnHiddenOff_UpdateProfile_Success(); },
                [this](std::exception_ptr e) { analytics_->Report_TurnHiddenOff_UpdateProfile_Failed(e); }, success,
                failed));
        },
        [this, failed](std::exception_ptr error) {
            // The analytics method separates a cancelled confirmation from a real failure, while
            // the caller gets the original error in both cases.
            analytics_->Report_TurnHiddenOff_ConfirmAccount_Failed(error);
            Call(failed, error);
        }));
}

// The prompt's button has no handler because nothing depends on the answer: clearing the stack and
// switching to the home section follow without it. The caller still has to end the request through
// loginCancelled.
void AppRestrictedContentController::EnableCancelledAccountHasHiddenOn() {
    analytics_->Report_TurnEnabledOn_CancelledAccountHasHiddenOn();
    ShowPrompt("RestrictedContent-AccountHasHiddenOn-Title", "RestrictedContent-AccountHasHiddenOn-Body",
               PromptButton{"RestrictedContent-AccountHasHiddenOn-Continue-Button", {}});
    appNavigation_->ClearStack();
    appCommands_->SetHomeSection.Execute();
}

}  // namespace korvan::app
