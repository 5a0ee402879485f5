/*
 * Turns several triggers into the one command RefreshFeeds. The first frame and a change of user
 * run it directly. A long pause only sets a flag, which is combined with the current section and
 * the page count and leads to a refresh once all three allow it. The refresh stream clears the
 * flag again, whoever asked for the refresh.
 */
#include "app/feeds/AppRefreshFeedsController.h"

#include "platform/engine/Application.h"
#include "platform/engine/Runtime.h"
#include "platform/rx/Combining.h"
#include "platform/rx/FrameOperators.h"

namespace korvan::app {

namespace {

std::chrono::system_clock::time_point UtcNow() { return engine::Runtime::Current().UtcNow(); }

}  // namespace

// The pause time starts at construction, so a resume that no pause came before is measured from
// there.
AppRefreshFeedsController::AppRefreshFeedsController(std::shared_ptr<AppCommands> appCommands,
                                                     std::shared_ptr<AppNavigation> appNavigation,
                                                     std::shared_ptr<korvan::AppBackendUserModel> backendUser,
                                                     std::shared_ptr<HomePageSettings> settings)
    : appCommands_(std::move(appCommands)),
      appNavigation_(std::move(appNavigation)),
      backendUser_(std::move(backendUser)),
      settings_(settings ? std::move(settings) : std::make_shared<HomePageSettings>()),
      appPauseTime_(UtcNow()) {
    // The raw pointer stays valid because appCommands_ keeps the commands alive until after the
    // subscriptions have ended.
    auto refresh = [commands = appCommands_.get()] { commands->RefreshFeeds->Execute(); };
    disposables_.Add(rx::NextFrame().Subscribe([refresh](const rx::Unit&) { refresh(); }));
    // Skip(1) drops the user id that is delivered on subscribing; the next-frame refresh already
    // covers that user.
    disposables_.Add(backendUser_->UserId.Skip(1).Subscribe([refresh](const Guid&) { refresh(); }));
    disposables_.Add(engine::Application::PauseChanged().Subscribe([this](bool paused) { OnPauseChanged(paused); }));
    disposables_.Add(appCommands_->ObserveRefreshFeeds().Subscribe(
        [this](const rx::Unit&) { appPausedLongEnough_.SetValue(false); }));
    // Sampling once a frame lets the values settle. If Home is selected and a page is pushed in
    // the same frame, only the final page count of 1 is judged and nothing reloads.
    disposables_.Add(rx::CombineLatest(appNavigation_->CurrentSection.AsObservable(),
                                       appNavigation_->PageStack().ObserveCountChanged(true),
                                       appPausedLongEnough_.AsObservable(),
                                       [](const AppSections& section, const int& pages, const bool& pausedLongEnough) {
                                           return section == AppSections::Home && pages == 0 && pausedLongEnough;
                                       })
                         .SampleFrame(1)
                         .Where([](const bool& due) { return due; })
                         .Subscribe([refresh](const bool&) { refresh(); }));
}

AppRefreshFeedsController::~AppRefreshFeedsController() { Dispose(); }

void AppRefreshFeedsController::Dispose() { disposables_.Dispose(); }

void AppRefreshFeedsController::OnPauseChanged(bool paused) {
    if (paused) {
        appPauseTime_ = UtcNow();
        return;
    }
    // The limit is inclusive: with a threshold of 600, 600 seconds away sets the flag and 599 do
    // not. A short pause does not clear a flag set earlier, so a refresh still due stays due.
    if (UtcNow() - appPauseTime_ >= std::chrono::seconds(settings_->AppResumeRefreshThresholdInSec))
        appPausedLongEnough_.SetValue(true);
}

}  // namespace korvan::app
