/*
 * Each check ends in PromptAppUpdate, which either runs the caller's continuation, hands it to the
 * optional prompt or drops it for the forced one. The prompts don't open the store themselves:
 * they execute OpenAppStore, which Initialize subscribes to OpenStore, so Initialize has to run
 * before a prompt can lead there. Callbacks that use the controller hold a copy of the alive_ flag
 * and read it before they touch this.
 */
#include "app/update/AppUpdateController.h"

#include "app/l10n/LocalizationUtils.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/native/Native.h"
#include "platform/rx/TimeOperators.h"
#include "platform/ui/EventSystem.h"

namespace korvan::app {

AppUpdateController::AppUpdateController(std::shared_ptr<AppCommands> commands,
                                         std::shared_ptr<AppBackCommandStack> backCommands,
                                         std::shared_ptr<IAppBackendService> backend)
    : commands_(std::move(commands)), backCommands_(std::move(backCommands)), backend_(std::move(backend)) {}

// Clears the flag here as well, so a callback that still holds it returns early even when Dispose
// was not called first.
AppUpdateController::~AppUpdateController() { *alive_ = false; }

double AppUpdateController::Now() const { return engine::Runtime::Current().RealtimeSinceStartup(); }

std::string AppUpdateController::PlatformName() {
    switch (engine::Application::Platform()) {
        case engine::RuntimePlatform::IPhonePlayer: return "Ios";
        case engine::RuntimePlatform::Android: return "Android";
        default: return {};
    }
}

void AppUpdateController::Initialize() {
    // The twelve hours count from here until a first check succeeds, so a return to the foreground
    // soon after start sends no request.
    lastCheckTime_ = Now();
    AddTo(commands_->OpenAppStore.Subscribe([this](const rx::Unit&) { OpenStore(); }), disposables_);
    // Kept apart from disposables_ because the forced prompt ends this subscription alone, while
    // the store command must go on working.
    appResumeSub_.Set(engine::Application::PauseChanged().Subscribe([this](bool paused) {
        if (!paused) OnResumed();
    }));
}

// The flag falls first, so a callback that runs while the subscriptions are being disposed already
// finds it false.
void AppUpdateController::Dispose() {
    *alive_ = false;
    appResumeSub_.Dispose();
    disposables_.Dispose();
    backCommands_->Remove(backBlockCommand_);
}

void AppUpdateController::OnResumed() {
    // The limit is exclusive: with a last check at 100 s, a resume at 43300 s does nothing and one
    // at 43301 s checks. The continuation is empty because the app is already running and has
    // nothing to wait for.
    if (Now() - lastCheckTime_ > kRecheckSeconds) CheckAppVersion({});
}

void AppUpdateController::CheckAppVersion(std::function<void()> onContinue) {
    // Shared by both ways a check can fail, the throw at the call and the error from the request.
    auto proceed = [onContinue] {
        if (onContinue) onContinue();
    };
    rx::Observable<AppVersionResponse> request;
    try {
        request = backend_->GetAppVersion(PlatformName());
    } catch (...) {
        // Builds for platforms without a store have no name to ask with: the backend client
        // refuses the call, and the app starts as after any other failed check.
        Log::Warning("App version check refused: {}", Log::Describe(std::current_exception()));
        proceed();
        return;
    }
    // The callbacks need their own copy of the pointer: reading the flag through this would
    // already touch a controller that may be gone.
    auto alive = alive_;
    AddTo(request.Subscribe(
              [this, alive, onContinue](const AppVersionResponse& response) {
                  if (!*alive) return;
                  // Only a response moves the time. After a failure the old time stays, so the
                  // next resume past the limit tries again.
                  lastCheckTime_ = Now();
                  PromptAppUpdate(response.GetUpdateState(), onContinue);
              },
              [alive, proceed](std::exception_ptr error) {
                  Log::Warning("App version check failed: {}", Log::Describe(error));
                  if (*alive) proceed();
              }),
          disposables_);
}

void AppUpdateController::PromptAppUpdate(AppUpdateStates state, std::function<void()> onContinue) {
    switch (state) {
        case AppUpdateStates::UpdateRequired:
            // Nothing in this class enables the event system again, since a required update offers
            // no way back into the app.
            if (auto* events = ui::EventSystem::Current()) events->SetEnabled(false);
            // One command object serves the controller's whole life, so prompting again moves the
            // same entry and Dispose can remove it.
            backCommands_->AddOrMoveToTop(backBlockCommand_);
            ShowForcedAppUpdatePrompt();
            break;
        case AppUpdateStates::UpdatePossible:
            ShowUpdatePossiblePrompt(std::move(onContinue));
            break;
        case AppUpdateStates::UpToDate:
            if (onContinue) onContinue();
            break;
    }
}

// The continuation hangs on the dismissal and not on a button, so the choice between cancel and
// store doesn't decide whether the app goes on.
void AppUpdateController::ShowUpdatePossiblePrompt(std::function<void()> onContinue) {
    native::Alert alert;
    alert.Title = LocalizationUtils::LocalizeTermForAlert("App-Update-Possible-Title");
    alert.Message = LocalizationUtils::LocalizeTermForAlert("App-Update-Possible-Body");
    // Negative first: the order iOS asks for, and the one the drawn alerts show left to right.
    alert.AddButton(native::AlertButtonRole::Negative, LocalizationUtils::LocalizeTermForAlert("App-Update-Cancel-Button"));
    // Captures the shared commands instead of this, so the handler needs no alive_ check.
    alert.AddButton(native::AlertButtonRole::Positive, LocalizationUtils::LocalizeTermForAlert("App-Update-Continue-Button"),
                    [commands = commands_] { commands->OpenAppStore.Execute(); });
    alert.OnDismissed([onContinue = std::move(onContinue)] {
        if (onContinue) onContinue();
    });
    native::Native::Alerts().Show(std::move(alert));
}

void AppUpdateController::ShowForcedAppUpdatePrompt() {
    native::Alert alert;
    alert.Title = LocalizationUtils::LocalizeTermForAlert("App-Update-Required-Title");
    alert.Message = LocalizationUtils::LocalizeTermForAlert("App-Update-Required-Body");
    alert.AddButton(native::AlertButtonRole::Positive, LocalizationUtils::LocalizeTermForAlert("App-Update-Continue-Button"));
    auto alive = alive_;
    // Keeps the forced prompt going in a loop: dismissal opens the store, a timer waits, and the
    // prompt shows again. The resume subscription ends here so that coming back from the store
    // can't start a second check and stack another prompt on the one the timer brings.
    alert.OnDismissed([this, alive] {
        if (!*alive) return;
        commands_->OpenAppStore.Execute();
        appResumeSub_.Dispose();
        const double delay = engine::Application::IsEditor() ? 10.0 : 5.0;
        // The timer runs on unscaled time, so a changed time scale doesn't stretch the wait. Being
        // in disposables_, it ends with the controller.
        AddTo(rx::Timer(delay, rx::Clock::Unscaled).Subscribe([this, alive](const int64_t&) {
            if (*alive) ShowForcedAppUpdatePrompt();
        }),
              disposables_);
    });
    native::Native::Alerts().Show(std::move(alert));
}

// The phone platforms take their store address from a localization term, so it can differ by
// language; others leave the choice to the native layer.
void AppUpdateController::OpenStore() {
    switch (engine::Application::Platform()) {
        case engine::RuntimePlatform::Android:
            native::Native::Urls().OpenUrl(LocalizationUtils::LocalizeTermForURL("App-Update-Android-Store-Url"));
            break;
        case engine::RuntimePlatform::IPhonePlayer:
            native::Native::Urls().OpenUrl(LocalizationUtils::LocalizeTermForURL("App-Update-iOS-Store-Url"));
            break;
        default:
            native::Native::Urls().OpenStore();
            break;
    }
}

}  // namespace korvan::app
