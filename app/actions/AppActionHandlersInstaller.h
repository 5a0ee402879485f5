#pragma once
// Binds the app's handlers of the spots' link and question actions, created eagerly so that they
// take the runtime's handler slots at start. Expects the slots (bound by the runtime's core
// installer) and IAppBackendService in the container or a parent.

#include "platform/di/Installer.h"

namespace korvan::app {

class AppActionHandlersInstaller final : public di::Installer {
public:
    void InstallBindings() override;
};

}  // namespace korvan::app
