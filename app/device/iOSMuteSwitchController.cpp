/*
 * Keeps the mute state, an alert command tied to it and an analytics mirror of both. The
 * constructor subscribes the alert and the web link to their commands, then creates the detector's
 * object and feeds its reports into the state property, which in turn decides whether the alert
 * command may run. The tracker only subscribes to the controller's streams and never changes them.
 * Dispose undoes the wiring before it gives up the detector's object.
 */
#include "app/device/iOSMuteSwitchController.h"

#include "app/l10n/LocalizationUtils.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/Runtime.h"
#include "platform/native/MuteSwitchDetector.h"
#include "platform/native/Native.h"
#include "platform/rx/Operators.h"

namespace korvan::app {

iOSMuteSwitchController::iOSMuteSwitchController() {
    AddTo(notifyMuteSwitchOn_.Subscribe([this](const rx::Unit&) { ShowAlert(); }), disposables_);
    AddTo(openMoreInfoWebsite_.Subscribe([](const rx::Unit&) {
              native::Native::Urls().OpenUrl(
                  LocalizationUtils::LocalizeTermForURL("Viewer-iOS-Mute-Switch-On-More-Info-Url"));
          }),
          disposables_);

    detectorObject_ = engine::GameObject::Create(DetectorObjectName);
    // Without this a scene change would take the object away, and the detector with it.
    detectorObject_->SetKeepAcrossScenes(true);
    detectorObject_->SetHideFlags(engine::HideFlags::HideAndDontSave);
    detector_ = detectorObject_->AddComponent<native::MuteSwitchDetector>();
    // The detector reports repeats; the state changes only with a new value.
    auto last = std::make_shared<std::optional<bool>>();
    AddTo(detector_->Changed().Subscribe([this, last](bool muted) {
              // An empty optional equals neither true nor false, so the first report passes even
              // when it is false. Reports of false, false, true, true lead to SetValue(false) and
              // SetValue(true).
              if (*last == muted) return;
              *last = muted;
              muteSwitchStatus_.SetValue(muted);
          }),
          disposables_);
}

void iOSMuteSwitchController::ShowAlert() const {
    native::Alert alert;
    alert.Title = LocalizationUtils::LocalizeTermForAlert("Viewer-iOS-Mute-Switch-On-Title");
    alert.Message = LocalizationUtils::LocalizeTermForAlert("Viewer-iOS-Mute-Switch-On-Body");
    alert.AddButton(native::AlertButtonRole::Neutral,
                    LocalizationUtils::LocalizeTermForAlert("Viewer-iOS-Mute-Switch-On-Continue-Button"));
    // The command is a handle on the same command; a press after disposal does nothing.
    auto openMoreInfo = openMoreInfoWebsite_;
    alert.AddButton(native::AlertButtonRole::Positive,
                    LocalizationUtils::LocalizeTermForAlert("Viewer-iOS-Mute-Switch-On-More-Info-Button"),
                    [openMoreInfo] { openMoreInfo.Execute(); });
    native::Native::Alerts().Show(std::move(alert));
}

void iOSMuteSwitchController::Dispose() {
    // The destructor calls this again, so a second run has to do nothing.
    if (disposed_) return;
    disposed_ = true;
    disposables_.Dispose();
    notifyMuteSwitchOn_.Dispose();
    openMoreInfoWebsite_.Dispose();
    // At shutdown the engine may be gone before this controller, and then there is nothing left to
    // destroy the object with.
    if (detectorObject_ && engine::Runtime::HasCurrent())
        engine::Object::Destroy(engine::Ref<engine::Object>(detectorObject_.Get()));
    detectorObject_ = nullptr;
    detector_ = nullptr;
}

iOSMuteSwitchTracker::iOSMuteSwitchTracker(std::shared_ptr<iOSMuteSwitchController> controller,
                                           std::shared_ptr<IAnalyticsReporter> analytics)
    : controller_(std::move(controller)), analytics_(std::move(analytics)) {}

void iOSMuteSwitchTracker::Initialize() {
    // The property's first false is where it starts, not something the switch said.
    auto started = std::make_shared<bool>(false);
    auto first = std::make_shared<bool>(true);
    AddTo(controller_->MuteSwitchStatus().Subscribe([this, started, first](bool muted) {
              const bool initial = *first;
              *first = false;
              // Subscribing delivers the property's current value at once. A false there is
              // skipped and leaves started unset, so false, true, false gives "Start On" and
              // "Toggle Off". A true there is reported as "Start On" straight away.
              if (initial && !muted) return;
              Report((*started ? "Toggle " : "Start ") + std::string(muted ? "On" : "Off"));
              *started = true;
          }),
          disposables_);
    AddTo(controller_->NotifyMuteSwitchOn().Subscribe([this](const rx::Unit&) { Report("Click"); }), disposables_);
    AddTo(controller_->OpenMoreInfoWebsite().Subscribe([this](const rx::Unit&) { Report("MoreInfo"); }),
          disposables_);
}

void iOSMuteSwitchTracker::Report(const std::string& text) const {
    analytics_->ReportEvent("iOSMuteSwitch", {AnalyticsParameter::FromEvent(text)});
}

// The tracker acts only through its subscriptions, so without NonLazy it might never be made and
// nothing would be reported.
void BindiOSMuteSwitch(di::DiContainer& container) {
    container.Bind<iOSMuteSwitchController>().AsSingle().NonLazy();
    container.Bind<iOSMuteSwitchTracker>().AsSingle().NonLazy();
}

}  // namespace korvan::app
