#pragma once
// Opens the QR scan page on OpenQRSearch, or first the camera permission page while the camera
// may not be used; that page asks OpenQRSearch again once the user has allowed the camera, and
// the scan page then takes its place. One app-wide instance; main thread.

#include <memory>

#include "app/commands/AppCommands.h"
#include "backend/seams/AppNavigation.h"
#include "platform/di/Inject.h"
#include "platform/rx/CompositeDisposable.h"

namespace korvan::app {

class StartQRScanController final : public IDisposable {
public:
    using Inject = di::Inject<AppCommands, AppNavigation>;
    StartQRScanController(std::shared_ptr<AppCommands> appCommands, std::shared_ptr<AppNavigation> appNavigation);
    ~StartQRScanController() override;

    void Dispose() override;

private:
    void OpenQRSearch();

    std::shared_ptr<AppCommands> appCommands_;
    std::shared_ptr<AppNavigation> appNavigation_;
    const AppNavigationPagePtr permissionPage_;
    const AppNavigationPagePtr scanPage_;
    CompositeDisposable disposables_;
};

}  // namespace korvan::app
