#pragma once
// The iPhone's hardware mute switch, which silences the app's videos: its state, the alert that
// explains it and the link to more information. A hidden object kept across scenes carries the
// platform's detector; every change it reports (repeats dropped) becomes the state. Bound only in
// iOS builds, so users take it as optional and act as if the switch were off without it. Single,
// eager; main thread.

#include <memory>
#include <string>

#include "backend/seams/Analytics.h"
#include "platform/di/Inject.h"
#include "platform/di/Lifecycle.h"
#include "platform/engine/GameObject.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/ReactiveCommand.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/rx/Unit.h"

namespace korvan::native {
class MuteSwitchDetector;
}
namespace korvan::di {
class DiContainer;
}

namespace korvan::app {

class iOSMuteSwitchController final : public IDisposable {
public:
    // The name of the hidden object that carries the detector.
    static constexpr const char* DetectorObjectName = "iOSMuteSwitchDetector";

    iOSMuteSwitchController();
    ~iOSMuteSwitchController() override { Dispose(); }

    // True while the switch is on (muted); false until the detector first says otherwise.
    rx::ReadOnlyReactiveProperty<bool> MuteSwitchStatus() const { return muteSwitchStatus_; }
    // Shows the mute-switch alert; runs only while the switch is on, and Execute tells whether it ran.
    const rx::ReactiveCommand<rx::Unit>& NotifyMuteSwitchOn() const { return notifyMuteSwitchOn_; }
    // Opens the information page of the current language.
    const rx::ReactiveCommand<rx::Unit>& OpenMoreInfoWebsite() const { return openMoreInfoWebsite_; }

    // The detector the platform reports to; null after disposal.
    engine::Ref<native::MuteSwitchDetector> Detector() const { return detector_; }

    void Dispose() override;

private:
    void ShowAlert() const;

    rx::ReactiveProperty<bool> muteSwitchStatus_{false};
    rx::ReactiveCommand<rx::Unit> notifyMuteSwitchOn_{muteSwitchStatus_};
    rx::ReactiveCommand<rx::Unit> openMoreInfoWebsite_;
    engine::Ref<engine::GameObject> detectorObject_;
    engine::Ref<native::MuteSwitchDetector> detector_;
    CompositeDisposable disposables_;
    bool disposed_ = false;
};

// Reports the switch to analytics as the event "iOSMuteSwitch": "Start On" or "Start Off" for the
// first state after start-up, "Toggle On" or "Toggle Off" for every later one, "Click" for each
// alert shown and "MoreInfo" for each opened information page. Single, eager; main thread.
class iOSMuteSwitchTracker final : public di::IInitializable, public IDisposable {
public:
    using Inject = di::Inject<iOSMuteSwitchController, IAnalyticsReporter>;
    iOSMuteSwitchTracker(std::shared_ptr<iOSMuteSwitchController> controller,
                         std::shared_ptr<IAnalyticsReporter> analytics);
    ~iOSMuteSwitchTracker() override { Dispose(); }

    void Initialize() override;
    void Dispose() override { disposables_.Dispose(); }

private:
    void Report(const std::string& text) const;

    std::shared_ptr<iOSMuteSwitchController> controller_;
    std::shared_ptr<IAnalyticsReporter> analytics_;
    CompositeDisposable disposables_;
};

// Binds the controller (as itself) and its tracker, both single and eager; iOS builds only.
void BindiOSMuteSwitch(di::DiContainer& container);

}  // namespace korvan::app
