#pragma once
// The app version check: asks the backend at start (before the main scene loads) and again on a
// return to the foreground after twelve hours which app versions it still serves. An outdated app
// may go on after an optional prompt; one below the minimum stops behind a prompt that sends the
// user to the store, with touch input and back blocked, and shows again 5 s after each dismissal.
// It also carries out AppCommands.OpenAppStore for every page.
//
// One project-level instance, bound single and eager; main thread.

#include <functional>
#include <memory>

#include "app/commands/AppCommands.h"
#include "app/navigation/AppBackCommand.h"
#include "backend/records/AppVersionResponse.h"
#include "backend/service/IAppBackendService.h"
#include "platform/di/Inject.h"
#include "platform/di/Lifecycle.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/SerialDisposable.h"

namespace korvan::app {

class AppUpdateController final : public di::IInitializable, public IDisposable {
public:
    // Real seconds away from the last successful check after which a return to the foreground checks again.
    static constexpr double kRecheckSeconds = 43200.0;

    using Inject = di::Inject<AppCommands, AppBackCommandStack, IAppBackendService>;
    AppUpdateController(std::shared_ptr<AppCommands> commands, std::shared_ptr<AppBackCommandStack> backCommands,
                        std::shared_ptr<IAppBackendService> backend);
    ~AppUpdateController() override;

    void Initialize() override;
    void Dispose() override;

    // One check. `onContinue` (may be empty) runs when the app may go on: up to date, after the
    // optional prompt, or when the check failed (a platform without a store name is refused at the
    // call, which counts as a failure). Never with a required update.
    void CheckAppVersion(std::function<void()> onContinue);
    void PromptAppUpdate(AppUpdateStates state, std::function<void()> onContinue);
    void ShowUpdatePossiblePrompt(std::function<void()> onContinue);
    void ShowForcedAppUpdatePrompt();

    // "Ios" on iPhone, "Android" on Android, else empty.
    static std::string PlatformName();

private:
    void OpenStore();
    void OnResumed();
    double Now() const;

    std::shared_ptr<AppCommands> commands_;
    std::shared_ptr<AppBackCommandStack> backCommands_;
    std::shared_ptr<IAppBackendService> backend_;
    double lastCheckTime_ = 0;
    AppBackCommandPtr backBlockCommand_ = std::make_shared<AppBackCommand>([] { return true; });
    SerialDisposable appResumeSub_;
    CompositeDisposable disposables_;
    // Guards callbacks that may arrive after disposal (the alerts outlive nothing, but a request may).
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace korvan::app
