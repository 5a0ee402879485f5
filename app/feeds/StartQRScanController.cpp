/*
 * Answers each OpenQRSearch with one of two pages, chosen by the camera permission at that moment.
 * Both page entries are made once and reused, so that the navigation stack can find them again.
 */
#include "app/feeds/StartQRScanController.h"

#include "app/device/DevicePermissionsManager.h"

namespace korvan::app {

StartQRScanController::StartQRScanController(std::shared_ptr<AppCommands> appCommands,
                                             std::shared_ptr<AppNavigation> appNavigation)
    : appCommands_(std::move(appCommands)),
      appNavigation_(std::move(appNavigation)),
      permissionPage_(std::make_shared<AppNavigationPage>(AppPages::QRCameraPermission, NavigationMenuBehaviour::Show)),
      scanPage_(std::make_shared<AppNavigationPage>(AppPages::QRScan, NavigationMenuBehaviour::Show)) {
    disposables_.Add(appCommands_->OpenQRSearch.Subscribe([this](const rx::Unit&) { OpenQRSearch(); }));
}

StartQRScanController::~StartQRScanController() { Dispose(); }

void StartQRScanController::Dispose() { disposables_.Dispose(); }

void StartQRScanController::OpenQRSearch() {
    // Any status other than Authorized leads to the permission page, not just a refusal.
    if (DevicePermissionsManager::GetCameraStatus() != DevicePermissionStatus::Authorized) {
        appNavigation_->AddToStackOrMoveToTop(permissionPage_);
        return;
    }
    // Taken out first, so that leaving the scan page does not lead back to a permission already
    // given.
    appNavigation_->RemoveFromStack(permissionPage_);
    // One entry, so a second request brings the open scan page to the top rather than stacking it twice.
    appNavigation_->AddToStackOrMoveToTop(scanPage_);
}

}  // namespace korvan::app
