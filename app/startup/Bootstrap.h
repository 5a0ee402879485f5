#pragma once
// Start-up: what runs once the project container and the bootstrap scene's container are built,
// and the change to the main scene when the version check lets the app go on.
//
// Bootstrap is project-level, single and eager, and initialised once; main thread.

#include <memory>
#include <optional>
#include <string>

#include "backend/seams/AppNavigation.h"
#include "app/update/AppUpdateController.h"
#include "platform/di/Inject.h"
#include "platform/di/Lifecycle.h"
#include "platform/rx/CompositeDisposable.h"

namespace korvan::app {

// How the app tells the backend and the networking what runs it.
enum class NetworkUserDevice { Unknown = 0, Phone = 1, Tablet = 2, HMD = 3, Desktop = 4 };

// "iOS" on iPhone, "Android" on Android, none elsewhere (a desktop build does not pose as a phone).
std::optional<std::string> GetPlatformType();
// Phone unless the device is a handheld with a screen diagonal of 7 inches or more.
NetworkUserDevice GetNetworkUserDevice();

class Bootstrap final : public di::IInitializable, public IDisposable {
public:
    // Seconds without any page after which the loading page shows.
    static constexpr double kLoadingPageSeconds = 3.0;
    static constexpr int kBootstrapSceneIndex = 0;
    static constexpr int kMainSceneIndex = 1;

    using Inject = di::Inject<AppNavigation, AppUpdateController>;
    Bootstrap(std::shared_ptr<AppNavigation> navigation, std::shared_ptr<AppUpdateController> updateController);

    void Initialize() override;
    void Dispose() override;

    // Loads the main scene in place of the bootstrap scene (only from the bootstrap scene), ends
    // the start-up subscriptions, and one frame later removes the start-up loading page.
    void LoadNextScene();

    // The start-up loading page's own entry.
    const AppNavigationPagePtr& LoadingPage() const { return loadingPage_; }

private:
    void ShowLoadingPage();

    std::shared_ptr<AppNavigation> navigation_;
    std::shared_ptr<AppUpdateController> updateController_;
    AppNavigationPagePtr loadingPage_ = std::make_shared<AppNavigationPage>(AppPages::Loading);
    CompositeDisposable disposables_;
    CompositeDisposable afterStart_;
};

}  // namespace korvan::app
