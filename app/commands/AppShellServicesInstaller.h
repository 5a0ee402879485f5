#pragma once
// Binds the app shell's project-level services in the order they depend on each other: the debug
// console, the command hub and the user model (each also under the backend client's seam type),
// the page stack with the loading curtain of language switches, back handling, the
// restricted-content services, AR support and readiness, the loading page's model, the scene
// loader and the AR editor and heatmaps start flow, the page controller and the external pages,
// the user-story swipes, the feed refresh rules and the QR scan start, sharing and the
// shared-story report, the networking module's backend delegate and host pincode provider; in iOS
// builds also the mute switch. All single and created eagerly but for the model and the loader.
// Expects IAnalyticsReporter and IAppBackendService in the container (or a parent) and runs before
// the backend's BackendAppBackendInstaller, which then keeps this user model and binds the feed
// cards repository and the bucket factory that the start flow and the swipes read.

#include "platform/di/Installer.h"

namespace korvan::app {

class AppShellServicesInstaller final : public di::Installer {
public:
    explicit AppShellServicesInstaller(bool debugConsoleEnabled = false) : debugConsoleEnabled_(debugConsoleEnabled) {}
    void InstallBindings() override;

private:
    bool debugConsoleEnabled_;
};

}  // namespace korvan::app
