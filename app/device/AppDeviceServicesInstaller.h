#pragma once
// Binds the app's device services into the project container: the languages, the device
// preferences (as themselves and as the backend's device preferences), the language controller
// with the loading entry it shows during a switch, and the app's size labels in place of the
// core's plain ones. Expects the page stack and the app commands in the container.

#include "platform/di/Installer.h"

namespace korvan::app {

class AppDeviceServicesInstaller final : public di::Installer {
public:
    void InstallBindings() override;
};

}  // namespace korvan::app
