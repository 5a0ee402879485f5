/*
 * Walks a caller through whatever still stands between it and a usable AR session. MakeArReady
 * packs the two actions and the token into a Flow, and Run picks the next step from the session's
 * state: wait, install, explain that AR is unsupported, or go on to the camera. A wait leads back
 * into Run, a successful install leads to CameraCheck, and the camera steps finish the flow.
 * Subscriptions live in disposables_ and alert callbacks check alive_, so disposing the checker
 * stops a pending flow without calling either action.
 */
#include "app/ar/ARReadyChecker.h"

#include "app/device/DevicePermissionsManager.h"
#include "app/restricted/RestrictedContentPrompts.h"
#include "platform/ar/ArSession.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"

namespace korvan::app {

using ar::ArSession;
using ar::ArSessionState;
using restricted::PromptButton;
using restricted::ShowPrompt;

namespace {

// Each name is reported alone when its prompt is shown and with a suffix for what follows, such as
// "ARInstallSoftwarePrompt Cancel".
constexpr const char* kUnsupported = "ARUnsupportedAlert";
constexpr const char* kInstall = "ARInstallSoftwarePrompt";
constexpr const char* kCamera = "ARCameraPermissionPrompt";
constexpr const char* kCameraDenied = "ARCameraPermissionDeniedPrompt";

std::string StatusName(DevicePermissionStatus status) {
    switch (status) {
        case DevicePermissionStatus::NotDetermined: return "NotDetermined";
        case DevicePermissionStatus::Denied: return "Denied";
        case DevicePermissionStatus::Authorized: return "Authorized";
    }
    // Reached only by a value outside the named ones, which is then reported as its number.
    return std::to_string(static_cast<int>(status));
}

// Relies on the order of the enum: whatever stands at Ready or after it counts as usable, so the
// place of a new state there matters.
bool IsUsable(ArSessionState state) { return state >= ArSessionState::Ready; }

// Known does not mean usable: NeedsInstall and Installing fall under it too, and the install is
// left to MakeArReady.
ArStateKinds KindOf(ArSessionState state) {
    switch (state) {
        case ArSessionState::None:
        case ArSessionState::CheckingAvailability: return ArStateKinds::NotKnown;
        case ArSessionState::Unsupported: return ArStateKinds::Unsupported;
        default: return ArStateKinds::Known;
    }
}

}  // namespace

// Shared by all callbacks of one MakeArReady call, so the actions live as long as some prompt or
// wait can still end the flow.
struct ARReadyChecker::Flow {
    std::function<void()> onReady, onCancel;
    CancellationToken token;

    // The token is read at the moment of the call, so a cancellation made while an alert was open
    // still counts.
    void Ready() const {
        if (!token.IsCancellationRequested() && onReady) onReady();
    }
    void Cancel() const {
        if (!token.IsCancellationRequested() && onCancel) onCancel();
    }
};

ARReadyChecker::ARReadyChecker(std::shared_ptr<IAnalyticsReporter> analytics, std::shared_ptr<AppNavigation> navigation,
                               const std::shared_ptr<ARSupportedController>&)
    : analytics_(std::move(analytics)), navigation_(std::move(navigation)) {}

ArStateKinds ARReadyChecker::ArState() { return KindOf(ArSession::State()); }

DisposablePtr ARReadyChecker::WhenArStateKnown(std::function<void(ArStateKinds)> known) {
    if (const auto kind = ArState(); kind != ArStateKinds::NotKnown) {
        // Here `known` runs before the method returns, so the caller must not count on holding the
        // returned handle yet.
        if (known) known(kind);
        return Disposable::Empty();
    }
    // The state leaves the check for a decision, or for none again when the check failed.
    auto watch = std::make_shared<DisposablePtr>();
    *watch = ArSession::StateChanged().Subscribe([known, watch](ArSessionState state) {
        // None is let through on purpose: it is how a failed check shows, and KindOf turns it into
        // NotKnown.
        if (state == ArSessionState::CheckingAvailability) return;
        (*watch)->Dispose();
        // The subscription has already been dropped, so later state changes do not reach `known`.
        if (known) known(KindOf(state));
    });
    // The wait has two ways to be stopped: by disposing the checker, or through the handle
    // returned to the caller.
    AddTo(*watch, disposables_);
    // Started only after subscribing, so that a state change raised during the call is not missed.
    // When a check is already running, no second one is started.
    if (ArSession::State() == ArSessionState::None) ArSession::CheckAvailability();
    return Disposable::Create([watch] { (*watch)->Dispose(); });
}

bool ARReadyChecker::IsArReady() {
    // Only looks at the current state and shows no prompt; the camera is asked about only when the
    // session is usable.
    return IsUsable(ArSession::State()) && DevicePermissionsManager::GetCameraStatus() == DevicePermissionStatus::Authorized;
}

void ARReadyChecker::MakeArReady(std::function<void()> onReady, std::function<void()> onCancel,
                                 CancellationToken cancelToken) {
    auto flow = std::make_shared<Flow>(Flow{std::move(onReady), std::move(onCancel), std::move(cancelToken)});
    Run(flow);
}

void ARReadyChecker::Run(const std::shared_ptr<Flow>& flow) {
    // A flow may pass here more than once: starting at None it waits, and if the check then ends
    // in NeedsInstall it comes back and gets the install prompt.
    switch (ArSession::State()) {
        case ArSessionState::Ready:
        case ArSessionState::SessionInitializing:
        case ArSessionState::SessionTracking: CameraCheck(flow); return;
        case ArSessionState::NeedsInstall: InstallPrompt(flow); return;
        case ArSessionState::Unsupported: UnsupportedAlert(flow); return;
        case ArSessionState::None:
        case ArSessionState::CheckingAvailability:
        case ArSessionState::Installing: WaitForDecision(flow); return;
    }
}

void ARReadyChecker::WaitForDecision(const std::shared_ptr<Flow>& flow) {
    auto watch = std::make_shared<DisposablePtr>();
    *watch = ArSession::StateChanged().Subscribe([this, flow, watch](ArSessionState state) {
        // Unlike WhenArStateKnown, this wait also sits through Installing, because the flow needs
        // the outcome of the install and not just a known state.
        if (state == ArSessionState::CheckingAvailability || state == ArSessionState::Installing) return;
        (*watch)->Dispose();
        if (state == ArSessionState::None) {
            // Only a failed availability check goes back to none: AR cannot be made ready.
            Log::Warning("AR availability check failed; AR is not made ready");
            flow->Cancel();
            return;
        }
        // Run reads the session's state afresh instead of taking the one that was reported.
        Run(flow);
    });
    AddTo(*watch, disposables_);
    // Nobody has asked yet: ask now.
    if (ArSession::State() == ArSessionState::None) ArSession::CheckAvailability();
}

// A single button, and it ends in cancel: no step can make such a device ready.
void ARReadyChecker::UnsupportedAlert(const std::shared_ptr<Flow>& flow) {
    Report(kUnsupported);
    ShowPrompt("AR-Unsupported-Title", "AR-Unsupported-Body", PromptButton{"AR-Unsupported-Continue-Button", Guarded([this, flow] {
                   Report(std::string(kUnsupported) + " Continue");
                   flow->Cancel();
               })});
}

void ARReadyChecker::InstallPrompt(const std::shared_ptr<Flow>& flow) {
    Report(kInstall);
    ShowPrompt(
        "AR-Install-Required-Title", "AR-Install-Required-Body",
        PromptButton{"AR-Install-Required-Continue-Button",
                     Guarded([this, flow] {
                         Report(std::string(kInstall) + " Continue");
                         // Kept in disposables_, so disposing the checker ends this wait and the
                         // callback needs no alive_ check of its own.
                         AddTo(ArSession::Install()->OnCompleted([this, flow](const engine::AsyncOperation&) {
                                   // The session's state decides, not the operation's result, so a
                                   // failed install and a declined one both end in cancel.
                                   if (!IsUsable(ArSession::State())) {
                                       Report(std::string(kInstall) + " FailedOrCancelled");
                                       flow->Cancel();
                                       return;
                                   }
                                   Report(std::string(kInstall) + " Success");
                                   // The state is known to be usable here, so the flow skips Run
                                   // and goes straight to the camera.
                                   CameraCheck(flow);
                               }),
                               disposables_);
                     })},
        PromptButton{"AR-Install-Required-Cancel-Button", Guarded([this, flow] {
                         Report(std::string(kInstall) + " Cancel");
                         flow->Cancel();
                     })});
}

void ARReadyChecker::CameraCheck(const std::shared_ptr<Flow>& flow) {
    switch (DevicePermissionsManager::GetCameraStatus()) {
        // With AR usable and the camera authorised there is no wait at all: `onReady` runs inside
        // MakeArReady, before that call returns.
        case DevicePermissionStatus::Authorized: flow->Ready(); return;
        case DevicePermissionStatus::NotDetermined: CameraPermissionPrompt(flow); return;
        case DevicePermissionStatus::Denied: CameraDeniedPrompt(flow); return;
    }
}

void ARReadyChecker::CameraPermissionPrompt(const std::shared_ptr<Flow>& flow) {
    Report(kCamera);
    ShowPrompt("AR-Camera-Permission-Title", "AR-Camera-Permission-Body",
               PromptButton{"AR-Camera-Permission-Continue-Button",
                            Guarded([this, flow] {
                                Report(std::string(kCamera) + " Continue");
                                // The answer arrives with a status, which Guarded cannot pass on,
                                // so the same alive_ check is written out here.
                                DevicePermissionsManager::RequestCameraAccess([this, flow, alive = std::weak_ptr<int>(alive_)](
                                                                                  DevicePermissionStatus status) {
                                    if (alive.expired()) return;
                                    // The status name is joined to "Permission" without a space,
                                    // as in "ARCameraPermissionPrompt PermissionDenied".
                                    Report(std::string(kCamera) + " Permission" + StatusName(status));
                                    // A refusal given just now ends the flow; the prompt that
                                    // leads to the settings appears only when a flow finds the
                                    // camera already denied.
                                    if (status == DevicePermissionStatus::Authorized)
                                        flow->Ready();
                                    else
                                        flow->Cancel();
                                });
                            })},
               PromptButton{"AR-Camera-Permission-Cancel-Button", Guarded([this, flow] {
                                Report(std::string(kCamera) + " Cancel");
                                flow->Cancel();
                            })});
}

void ARReadyChecker::CameraDeniedPrompt(const std::shared_ptr<Flow>& flow) {
    Report(kCameraDenied);
    ShowPrompt(
        "AR-Camera-Permission-Denied-Title", "AR-Camera-Permission-Denied-Body",
        PromptButton{"AR-Camera-Permission-Denied-Settings-Button",
                     Guarded([this, flow] {
                         Report(std::string(kCameraDenied) + " OpenSettings");
                         // The user comes back from the settings by returning the app from the
                         // background: that return decides.
                         auto watch = std::make_shared<DisposablePtr>();
                         *watch = engine::Application::PauseChanged().Subscribe([this, flow, watch](bool paused) {
                             // Leaving the app raises this with true, which must not end the wait;
                             // only the return counts.
                             if (paused) return;
                             (*watch)->Dispose();
                             // The first return is final: a user who comes back without granting
                             // the permission has cancelled the flow.
                             if (DevicePermissionsManager::GetCameraStatus() == DevicePermissionStatus::Authorized) {
                                 Report(std::string(kCameraDenied) + " OpenSettings Success");
                                 flow->Ready();
                             } else {
                                 Report(std::string(kCameraDenied) + " OpenSettings Cancelled");
                                 flow->Cancel();
                             }
                         });
                         // The subscription is in place before the settings open, so the return
                         // cannot slip past it.
                         AddTo(*watch, disposables_);
                         DevicePermissionsManager::OpenSettings();
                     })},
        PromptButton{"AR-Camera-Permission-Denied-Cancel-Button", Guarded([this, flow] {
                         Report(std::string(kCameraDenied) + " Cancel");
                         flow->Cancel();
                     })});
}

// The action usually holds a plain `this`, which is valid only while the checker lives. The weak
// pointer is tested first, and since Dispose resets alive_, a disposed checker that still exists
// is covered as well.
std::function<void()> ARReadyChecker::Guarded(std::function<void()> action) const {
    return [alive = std::weak_ptr<int>(alive_), action = std::move(action)] {
        if (!alive.expired()) action();
    };
}

void ARReadyChecker::Report(const std::string& step) {
    // The stack may have no top page; the event is then sent with an empty page value instead of
    // being dropped.
    const auto top = navigation_->TopPage();
    analytics_->ReportEvent("ARReadyChecks",
                            {AnalyticsParameter::FromEvent(step),
                             AnalyticsParameter::FromPage(top ? std::optional<AppPages>(top->Page()) : std::nullopt)});
}

}  // namespace korvan::app
