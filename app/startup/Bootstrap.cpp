/*
 * Sets the frame rate, sleep and log level for the run, then holds the app in the bootstrap scene
 * until the version check calls back. A timer started beside the check shows a loading page if the
 * wait grows long. The callback starts the change of scene, cancels the timer and takes the
 * loading page away a frame later.
 */
#include "app/startup/Bootstrap.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Screen.h"
#include "platform/rx/FrameOperators.h"
#include "platform/rx/TimeOperators.h"

namespace korvan::app {

std::optional<std::string> GetPlatformType() {
    switch (engine::Application::Platform()) {
        case engine::RuntimePlatform::IPhonePlayer: return "iOS";
        case engine::RuntimePlatform::Android: return "Android";
        default: return std::nullopt;
    }
}

NetworkUserDevice GetNetworkUserDevice() {
    if (!engine::Application::IsHandheld()) return NetworkUserDevice::Phone;
    const float dpi = engine::Screen::Dpi();
    const float width = static_cast<float>(engine::Screen::Width()) / dpi;
    const float height = static_cast<float>(engine::Screen::Height()) / dpi;
    // Pixels over dots per inch give inches: 1080 by 1440 at 360 is 3 by 4, a diagonal of 5, a
    // phone; 1200 by 1600 at 200 is 6 by 8, a diagonal of 10, a tablet.
    const float diagonal = std::sqrt(width * width + height * height);
    return diagonal >= 7.0f ? NetworkUserDevice::Tablet : NetworkUserDevice::Phone;
}

Bootstrap::Bootstrap(std::shared_ptr<AppNavigation> navigation, std::shared_ptr<AppUpdateController> updateController)
    : navigation_(std::move(navigation)), updateController_(std::move(updateController)) {}

void Bootstrap::Initialize() {
    engine::Application::SetTargetFrameRate(std::max(engine::Screen::RefreshRate(), 60));
    engine::Screen::SetSleepTimeout(engine::Screen::NeverSleep);
    // Only the chatter goes quiet: warnings and errors written later must still reach the log.
    Log::SetMinimumLevel(LogLevel::Warning);

    AddTo(rx::Timer(kLoadingPageSeconds, rx::Clock::Unscaled).Subscribe([this](const int64_t&) { ShowLoadingPage(); }),
          disposables_);
    updateController_->CheckAppVersion([this] { LoadNextScene(); });
}

void Bootstrap::ShowLoadingPage() {
    if (navigation_->PageStack().Count() != 0) return;
    navigation_->AddToStackOrMoveToTop(loadingPage_);
    // Any page pushed over it takes its place at once.
    auto removed = std::make_shared<bool>(false);
    AddTo(navigation_->PageStack().ObserveCountChanged(true).Subscribe([this, removed](const int& count) {
        // A count of 1 is the loading page alone. The flag is set before the removal because that
        // changes the count and can bring the callback back here.
        if (*removed || count <= 1) return;
        *removed = true;
        navigation_->RemoveFromStack(loadingPage_);
    }),
          disposables_);
}

void Bootstrap::LoadNextScene() {
    if (engine::SceneManager::GetActiveScene().BuildIndex() == kBootstrapSceneIndex)
        engine::SceneManager::LoadSceneAsync(kMainSceneIndex, engine::LoadSceneMode::Single);
    // Stops the timer too, so the loading page cannot appear after the app has moved on.
    disposables_.Clear();
    AddTo(rx::DelayFrame(1).Subscribe([this](const rx::Unit&) { navigation_->RemoveFromStack(loadingPage_); }),
          afterStart_);
}

void Bootstrap::Dispose() {
    disposables_.Dispose();
    afterStart_.Dispose();
}

}  // namespace korvan::app
