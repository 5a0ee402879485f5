#pragma once
// Makes AR ready right before an AR scene opens: tells the user when the device has no AR, offers
// to install the platform's AR software, obtains the camera permission, each with a native alert,
// and ends by calling the caller's ready or cancel action. Every step is reported as the analytics
// event "ARReadyChecks" with the step ("Event") and the page kind on top of the stack ("Page").
//
// While the session's state is not yet decided (none, checking availability, installing) a flow
// waits for it and goes on then; in the state none it starts the availability check itself. A
// failed check ends the flow with cancel.
// Single, eager; main thread. Pending waits end when the checker is disposed.

#include <functional>
#include <memory>
#include <string>

#include "app/ar/ARSupportedController.h"
#include "backend/seams/Analytics.h"
#include "app/flows/ViewerFlowServices.h"
#include "backend/seams/AppNavigation.h"
#include "platform/di/Inject.h"
#include "platform/rx/CancellationToken.h"
#include "platform/rx/CompositeDisposable.h"

namespace korvan::app {

class ARReadyChecker final : public IArReadiness, public IDisposable {
public:
    using Inject = di::Inject<IAnalyticsReporter, AppNavigation, ARSupportedController>;
    ARReadyChecker(std::shared_ptr<IAnalyticsReporter> analytics, std::shared_ptr<AppNavigation> navigation,
                   const std::shared_ptr<ARSupportedController>& supported);
    ~ARReadyChecker() override { Dispose(); }

    // The session is ready, initialising or tracking, and the camera is authorised.
    bool IsArReady() override;

    // Either action may be empty; neither runs once `cancelToken` is cancelled (an alert already
    // shown stays, and the user's choice is still reported).
    void MakeArReady(std::function<void()> onReady, std::function<void()> onCancel,
                     CancellationToken cancelToken = CancellationToken::None()) override;

    // The session's state as the start flows tell it apart; installing counts as known.
    ArStateKinds ArState() override;
    // Answers once the state is known (at once when it is), starting the availability check when
    // none has run; NotKnown when that check fails.
    [[nodiscard]] DisposablePtr WhenArStateKnown(std::function<void(ArStateKinds)> known) override;

    void Dispose() override {
        disposables_.Dispose();
        alive_.reset();
    }

private:
    struct Flow;
    void Run(const std::shared_ptr<Flow>& flow);
    void WaitForDecision(const std::shared_ptr<Flow>& flow);
    void UnsupportedAlert(const std::shared_ptr<Flow>& flow);
    void InstallPrompt(const std::shared_ptr<Flow>& flow);
    void CameraCheck(const std::shared_ptr<Flow>& flow);
    void CameraPermissionPrompt(const std::shared_ptr<Flow>& flow);
    void CameraDeniedPrompt(const std::shared_ptr<Flow>& flow);
    void Report(const std::string& step);
    // Alert buttons and permission answers may come after the checker is gone: then they do nothing.
    std::function<void()> Guarded(std::function<void()> action) const;

    std::shared_ptr<IAnalyticsReporter> analytics_;
    std::shared_ptr<AppNavigation> navigation_;
    CompositeDisposable disposables_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace korvan::app
