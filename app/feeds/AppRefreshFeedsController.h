#pragma once
// Decides when every feed reloads (RefreshFeeds): one frame after it is made (the first load),
// whenever the signed-in user changes, and after the app has been in the background for at least
// the Home settings' threshold, as soon as the user is on the Home section with no page open (a
// refresh by anyone else in between makes that one unnecessary). One app-wide instance; main
// thread.

#include <chrono>
#include <memory>

#include "app/commands/AppCommands.h"
#include "app/pages/HomePageSettings.h"
#include "backend/seams/AppBackendUserModel.h"
#include "backend/seams/AppNavigation.h"
#include "platform/di/Inject.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/ReactiveProperty.h"

namespace korvan::app {

class AppRefreshFeedsController final : public IDisposable {
public:
    // Without bound settings the defaults apply.
    using Inject = di::Inject<AppCommands, AppNavigation, korvan::AppBackendUserModel, di::Optional<HomePageSettings>>;
    AppRefreshFeedsController(std::shared_ptr<AppCommands> appCommands, std::shared_ptr<AppNavigation> appNavigation,
                              std::shared_ptr<korvan::AppBackendUserModel> backendUser,
                              std::shared_ptr<HomePageSettings> settings);
    ~AppRefreshFeedsController() override;

    void Dispose() override;

private:
    void OnPauseChanged(bool paused);

    std::shared_ptr<AppCommands> appCommands_;
    std::shared_ptr<AppNavigation> appNavigation_;
    std::shared_ptr<korvan::AppBackendUserModel> backendUser_;
    std::shared_ptr<HomePageSettings> settings_;
    std::chrono::system_clock::time_point appPauseTime_;
    rx::ReactiveProperty<bool> appPausedLongEnough_{false};
    CompositeDisposable disposables_;
};

}  // namespace korvan::app
