#pragma once
// The one place that reads and changes the two restricted-content settings of the user's profile:
// the enabled flag (age confirmed, opted in) and the hidden flag (restricted content blocked, not
// even a gate offered). Answers the gate questions asked before a restricted space or story opens,
// runs the four change flows with their login, age and identity prompts, mirrors the allowed state
// into a device preference and refreshes the feeds when it changes.
//
// Single, eager, project-level. Everything runs on the main thread and returns at once; outcomes
// arrive through the callbacks. Each setting has at most one pending profile update; a new update
// of the same setting, a change of the logged-in user, or disposal cancels it without calling
// either callback.

#include <exception>
#include <functional>
#include <memory>

#include "app/commands/AppBackendUserModel.h"
#include "app/commands/AppCommands.h"
#include "backend/seams/AppNavigation.h"
#include "app/restricted/AppRestrictedContentAnalytics.h"
#include "app/restricted/AppRestrictedContentIdentityVerifier.h"
#include "backend/seams/RestrictedContentVisibility.h"
#include "backend/service/IAppBackendService.h"
#include "platform/di/Inject.h"
#include "platform/di/Lifecycle.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/SerialDisposable.h"

namespace korvan::app {

class AppRestrictedContentController final : public di::IInitializable,
                                             public IDisposable,
                                             public korvan::IRestrictedContentVisibility {
public:
    using Success = std::function<void()>;
    using Failed = std::function<void(std::exception_ptr)>;

    // The device preference that carries the allowed state across runs: 1 allowed, 0 not.
    static constexpr const char* ALLOWED_STATE_PREF_KEY = "app.settings.restrictedcontent.allowed";
    // How long StartLogin waits for the profile after a login.
    static constexpr double kProfileWaitSeconds = 10;

    using Inject = di::Inject<AppCommands, AppNavigation, AppBackendUserModel, IAppBackendService,
                              AppRestrictedContentIdentityVerifier, AppRestrictedContentAnalytics>;
    AppRestrictedContentController(std::shared_ptr<AppCommands> appCommands, std::shared_ptr<AppNavigation> appNavigation,
                                   std::shared_ptr<AppBackendUserModel> backendUser,
                                   std::shared_ptr<IAppBackendService> backendService,
                                   std::shared_ptr<AppRestrictedContentIdentityVerifier> identityVerifier,
                                   std::shared_ptr<AppRestrictedContentAnalytics> analytics);
    ~AppRestrictedContentController() override;

    // True when a restricted item must not open directly: false only for a logged-in user whose
    // settings have the enabled flag on and the hidden flag off.
    bool ShouldShowRestrictedContentGate() const;
    // True only for a logged-in user with settings whose hidden flag is on.
    bool HasUserRestrictedContentHidden() const override;
    // True only for a logged-in user with settings whose enabled flag is on; false for nobody
    // logged in, no profile, no settings, or the flag absent or false.
    bool HasUserRestrictedContentEnabled() const;

    // Opens the login page and reports whether the user is logged in afterwards, waiting up to
    // kProfileWaitSeconds behind a loading page for the profile of a fresh login.
    void StartLogin(std::function<void(bool loggedIn)> callback);

    // The change flows. Exactly one callback is called, at most once, unless the flow is
    // cancelled (see above); either may be null. A cancellation by the user arrives at `failed`
    // as an OperationCanceledException; a logged-in user without a profile as std::logic_error
    // "user profile cannot be null".
    void SetRestrictedContentEnabledOn(Success success, Failed failed);
    void SetRestrictedContentEnabledOff(Success success, Failed failed);
    void SetRestrictedContentHiddenOn(Success success, Failed failed);
    void SetRestrictedContentHiddenOff(Success success, Failed failed);

    // The notice that the account hides restricted content; empties the page stack and returns
    // to the Home section at once.
    void EnableCancelledAccountHasHiddenOn();

    void Initialize() override;
    void Dispose() override;

private:
    bool IsUserLoggedIn() const;
    bool CheckIfUserHasProfile(const Failed& failed) const;
    const UserProfileSettingsResponse* Settings() const;
    // Sends the settings; on the answer `onAnswer` then the stored profile and `success`.
    DisposablePtr SendUpdate(UserProfileSettingsResponse settings, std::function<void()> onAnswer,
                             std::function<void(std::exception_ptr)> onError, Success success, Failed failed);
    void RefreshFeedsWhenIdle();

    std::shared_ptr<AppCommands> appCommands_;
    std::shared_ptr<AppNavigation> appNavigation_;
    std::shared_ptr<AppBackendUserModel> backendUser_;
    std::shared_ptr<IAppBackendService> backendService_;
    std::shared_ptr<AppRestrictedContentIdentityVerifier> identityVerifier_;
    std::shared_ptr<AppRestrictedContentAnalytics> analytics_;
    SerialDisposable updateEnabledSetting_;
    SerialDisposable updateHiddenSetting_;
    std::shared_ptr<CompositeDisposable> disposables_ = std::make_shared<CompositeDisposable>();
    bool allowRestrictedContent_ = true;
    bool disposed_ = false;
};

}  // namespace korvan::app
